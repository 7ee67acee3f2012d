#include "suggest/candidate_keys.h"

#include "dict/prefix_codes.h"
#include "lookup/lookup_state.h"
#include "phonetic/symbols.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "suggest/spelling_distance.h"

namespace tolm {

namespace {

// Beginnings that are heard alike: a word typed with one may be stored with another.
constexpr const char* prefix_groups[][5] = {
    {"per", "pre", "pro", "par", nullptr},
    {"in", "en", nullptr, nullptr, nullptr},
    {"com", "con", nullptr, nullptr, nullptr},
};

// First sounds that are heard or spelled alike, in pairs.
constexpr char confusable_firsts[][2] = {
    {'s', 'k'}, {'f', 'v'}, {'t', 'd'}, {'j', 'g'}, {'b', 'p'}, {sym::ch, 'k'}, {'m', 'n'},
};

// The longest consonant code whose shorter keys are read with the look-up's own.
constexpr int short_code = 3;

// How far into the word swapped letters are looked for.
constexpr int swapped_letters = 4;

// The prefix codes by the letter their prefix begins with, each letter's in the order
// prefix_code tries them: a word is tried against its own letter's only.
struct PrefixesByLetter {
    std::int8_t start[27];  // of each letter's run in order
    std::int8_t order[prefix_count];
};

PrefixesByLetter sort_prefixes() {
    PrefixesByLetter by{};
    int n = 0;
    for (int letter = 0; letter < 26; ++letter) {
        by.start[letter] = static_cast<std::int8_t>(n);
        for (int i = 0; i < prefix_count; ++i) {
            if (prefix_texts[i][0] == 'a' + letter) by.order[n++] = static_cast<std::int8_t>(i);
        }
    }
    by.start[26] = static_cast<std::int8_t>(n);
    return by;
}

}  // namespace

void encode_prefix(char* word) {
    static const PrefixesByLetter by = sort_prefixes();
    if (has_prefix("kom", word) || has_prefix("kon", word)) word[0] = 'c';
    // No prefix begins with another byte.
    if (has_prefix("sph", word) || word[0] < 'a' || word[0] > 'z') return;
    const int letter = word[0] - 'a';
    for (int k = by.start[letter]; k < by.start[letter + 1]; ++k) {
        const int i = by.order[k];
        if (has_prefix(prefix_texts[i], word)) {
            word[0] = prefix_codes[i];
            cut_front(word + 1, static_cast<std::int16_t>(text_length(prefix_texts[i]) - 1));
            return;
        }
    }
}

namespace {

SoundKey key_of_word(const char* word) {
    char coded[word_text_size];
    copy_text(word, coded);
    encode_prefix(coded);
    return transcribe_key(coded);
}

// The key of the first three symbols of a code after one edit, written into a four-byte text.
void add_symbols(const Database& db, const char (&symbols)[4], KeySource source,
                 CandidateKeys& keys) {
    add_candidate_key(db, make_sound_key(symbols), source, keys);
}

void add_prefix_codings(const Database& db, const char* word, CandidateKeys& keys) {
    for (const auto& group : prefix_groups) {
        for (const char* typed : group) {
            if (typed == nullptr || !has_prefix(typed, word)) continue;
            const int cut = text_length(typed);
            for (const char* other : group) {
                if (other == nullptr || other == typed) continue;
                char variant[word_text_size];
                copy_text(other, variant);
                const int at = text_length(variant);
                copy_text(word + cut, variant + at, sizeof variant - static_cast<std::size_t>(at));
                add_candidate_key(db, key_of_word(variant), key_heard_alike, keys);
            }
        }
    }
}

// The keys of the first two symbols of code and of its first, as the look-up reads them.
void add_shorter_keys(const Database& db, const char* code, KeySource source, CandidateKeys& keys) {
    const int length = text_length(code);
    const char two[3] = {code[0], length > 1 ? code[1] : '\0', '\0'};
    if (length > 2) add_candidate_key(db, make_sound_key(two), source, keys);
    const char one[2] = {code[0], '\0'};
    if (length > 1) add_candidate_key(db, make_sound_key(one), source, keys);
}

void add_confusable_firsts(const Database& db, const char* code, CandidateKeys& keys) {
    char first[4] = {};
    for (int i = 0; i < 3 && code[i] != '\0'; ++i) first[i] = code[i];
    for (const auto& pair : confusable_firsts) {
        for (int side = 0; side < 2; ++side) {
            if (first[0] != pair[side]) continue;
            char edited[4];
            copy_text(first, edited);
            edited[0] = pair[1 - side];
            add_symbols(db, edited, key_heard_alike, keys);
        }
    }
}

void add_symbol_edits(const Database& db, const char* code, CandidateKeys& keys) {
    char first[4] = {};
    for (int i = 0; i < 3 && code[i] != '\0'; ++i) first[i] = code[i];
    const int length = text_length(first);
    for (int i = 0; i < length; ++i) {
        char edited[4] = {};
        for (int j = 0, k = 0; code[j] != '\0' && k < 3; ++j) {
            if (j != i) edited[k++] = code[j];
        }
        if (edited[0] != '\0') add_symbols(db, edited, key_nearby, keys);
    }
    for (int i = 0; i + 1 < length; ++i) {
        char edited[4];
        copy_text(first, edited);
        edited[i] = first[i + 1];
        edited[i + 1] = first[i];
        add_symbols(db, edited, key_nearby, keys);
    }
}

// The keys of the word with two of its first letters swapped: the slip of the keys met most,
// which can change the first sounds (teh, the).
void add_letter_swaps(const Database& db, const char* word, CandidateKeys& keys) {
    const int length = text_length(word);
    for (int i = 0; i + 1 < length && i < swapped_letters; ++i) {
        if (word[i] == word[i + 1]) continue;
        char swapped[word_text_size];
        copy_text(word, swapped);
        swapped[i] = word[i + 1];
        swapped[i + 1] = word[i];
        add_candidate_key(db, key_of_word(swapped), key_nearby, keys);
    }
}

// How far into the word a letter edit is tried: an edit further on seldom changes the first
// three sounds the key is made of.
constexpr int edit_reach = 5;

// Letters that stand for sounds alike or near, often written for each other.
constexpr const char* letters_alike[] = {"bp", "dt", "ckgq", "csxz", "fvw", "gj", "mn", "lr"};

// Whether one letter is often meant where another was typed: a key beside it, a vowel for a
// vowel, or a letter of a sound alike. Asked 26 times a place of every edited word, so made once.
struct LikelyLetters {
    bool meant[26][26];  // by the letter typed, then the letter meant
};

LikelyLetters likely_letters() {
    LikelyLetters t{};
    for (int a = 0; a < 26; ++a) {
        for (int b = 0; b < 26; ++b) {
            const char typed = static_cast<char>('a' + a);
            const char c = static_cast<char>('a' + b);
            bool likely = substitution_cost(typed, c) < edit_cost;
            for (const char* group : letters_alike) {
                bool has_typed = false;
                bool has_c = false;
                for (const char* g = group; *g != '\0'; ++g) {
                    has_typed |= *g == typed;
                    has_c |= *g == c;
                }
                likely |= has_typed && has_c;
            }
            t.meant[a][b] = likely;
        }
    }
    return t;
}

// Whether c (a to z) is a letter often meant where typed was typed.
bool likely_for(char typed, char c) {
    static const LikelyLetters table = likely_letters();
    if (typed < 'a' || typed > 'z') return substitution_cost(typed, c) < edit_cost;
    return table.meant[typed - 'a'][c - 'a'];
}

// Adds the key of edited, a word the typed one becomes by the edit guess says, or adds the guess
// to the key when another edit led there before.
void add_edited(const Database& db, const char* edited, EditGuess guess, CandidateKeys& keys) {
    const int before = keys.count;
    const int at = add_candidate_key(db, key_of_word(edited), key_edited, keys);
    if (at < 0) return;
    CandidateKey& k = keys.keys[at];
    if (at == before) {
        k.guess_count = 1;
        k.guesses[0] = guess;
        return;
    }
    // A key of another group, or one with too many ways there, has every form weighed.
    if (k.source != key_edited || k.guess_count == 0) return;
    for (int g = 0; g < k.guess_count; ++g) {
        const EditGuess& h = k.guesses[g];
        if (h.same == guess.same && h.from == guess.from && h.typed_from == guess.typed_from) {
            return;
        }
    }
    if (k.guess_count == edit_guess_capacity) {
        k.guess_count = 0;
        return;
    }
    k.guesses[k.guess_count++] = guess;
}

EditGuess guess_of(int same, int from, int typed_from) {
    return EditGuess{static_cast<std::int8_t>(same), static_cast<std::int8_t>(from),
                     static_cast<std::int8_t>(typed_from)};
}

// The keys of the word after one letter edit among its first letters: a letter left out, put
// in, put for one likely meant, or two swapped.
void add_letter_edits(const Database& db, const char* word, CandidateKeys& keys) {
    const int length = text_length(word);
    if (length + 2 > static_cast<int>(word_text_size)) return;
    const int reach = length < edit_reach ? length : edit_reach;
    char edited[word_text_size];
    for (int i = 0; i <= reach; ++i) {
        if (i < length) {
            // The letter typed there left out.
            for (int j = 0, k = 0; j <= length; ++j) {
                if (j != i) edited[k++] = word[j];
            }
            add_edited(db, edited, guess_of(i, i, i + 1), keys);
        }
        // Swapped with the next.
        if (i + 1 < length && word[i] != word[i + 1]) {
            copy_text(word, edited);
            edited[i] = word[i + 1];
            edited[i + 1] = word[i];
            add_edited(db, edited, guess_of(i, i + 2, i + 2), keys);
        }
        // Another letter for it, of those likely meant; and any letter put in before it.
        for (char c = 'a'; c <= 'z'; ++c) {
            if (i < length && c != word[i] && likely_for(word[i], c)) {
                copy_text(word, edited);
                edited[i] = c;
                add_edited(db, edited, guess_of(i, i + 1, i + 1), keys);
            }
            // A letter put in after the same letter makes the word put in before it.
            if (i > 0 && word[i - 1] == c) continue;
            for (int j = 0; j < i; ++j) edited[j] = word[j];
            edited[i] = c;
            for (int j = i; j <= length; ++j) edited[j + 1] = word[j];
            add_edited(db, edited, guess_of(i, i + 1, i), keys);
        }
    }
}

void add_index_neighbours(const Database& db, SoundKey key, CandidateKeys& keys) {
    const int count = db.dict_header.index_count;
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (db.key_index[mid].key < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // lo is the first key not below key: the key itself when present.
    const int own = lo < count && db.key_index[lo].key == key ? 1 : 0;
    if (lo - 1 >= 0) add_candidate_key(db, db.key_index[lo - 1].key, key_nearby, keys);
    if (lo + own < count) add_candidate_key(db, db.key_index[lo + own].key, key_nearby, keys);
}

}  // namespace

void clear_candidate_keys(CandidateKeys& keys) {
    keys.count = 0;
    keys.seen_count = 0;
    for (std::int16_t& place : keys.seen_place) place = seen_empty;
}

int add_candidate_key(const Database& db, SoundKey key, KeySource source, CandidateKeys& keys) {
    unsigned h = (key * 40503u) & (seen_key_capacity - 1);
    while (keys.seen_place[h] != seen_empty && keys.seen_key[h] != key) {
        h = (h + 1) & (seen_key_capacity - 1);
    }
    if (keys.seen_place[h] != seen_empty) return keys.seen_place[h];
    // Met before but not remembered: told by the list.
    if (keys.seen_count >= seen_key_most) {
        for (int i = 0; i < keys.count; ++i) {
            if (keys.keys[i].key == key) return i;
        }
    }
    std::int16_t place = seen_absent;
    const std::int16_t index =
        find_key(db, key, static_cast<std::int16_t>(db.dict_header.index_count));
    if (index >= 0) {
        if (keys.count >= candidate_key_capacity) return -1;
        place = static_cast<std::int16_t>(keys.count);
        CandidateKey& k = keys.keys[keys.count++];
        k.key = key;
        k.index = index;
        k.source = source;
        k.guess_count = 0;
    }
    if (keys.seen_count < seen_key_most) {
        keys.seen_key[h] = key;
        keys.seen_place[h] = place;
        ++keys.seen_count;
    }
    return place;
}

bool fits_edit(const CandidateKey& key, const char* letters, int checked, const char* typed,
               int typed_length) {
    if (key.guess_count == 0) return true;
    for (int g = 0; g < key.guess_count; ++g) {
        const EditGuess& guess = key.guesses[g];
        bool fits = true;
        for (int i = 0; i < guess.same && i < checked && fits; ++i) fits = letters[i] == typed[i];
        for (int i = 0; i < guess_context && fits; ++i) {
            const int at = guess.from + i;
            const int typed_at = guess.typed_from + i;
            if (at >= checked || typed_at >= typed_length) break;
            fits = letters[at] == typed[typed_at];
        }
        if (fits) return true;
    }
    return false;
}

void add_group_keys(const Database& db, const TypedCodes& typed, KeySource group,
                    CandidateKeys& keys) {
    const char* consonant = typed.consonant;
    switch (group) {
        case key_of_look_up:
            add_candidate_key(db, make_sound_key(consonant), group, keys);
            // The keys of a short word's first symbols: its sound with a consonant less. For a
            // longer word they hold words too short to be meant, but for a slip.
            if (text_length(consonant) <= short_code) add_shorter_keys(db, consonant, group, keys);
            if (typed.respelled != nullptr) {
                add_candidate_key(db, make_sound_key(typed.respelled), group, keys);
            }
            // Two letters swapped are read before any form can seem close enough to stop: a
            // swap can move the word to other first sounds, while another word one cheap slip
            // away is often near as well and would stop the reading first.
            add_letter_swaps(db, typed.word, keys);
            break;
        case key_heard_alike:
            add_prefix_codings(db, typed.word, keys);
            add_confusable_firsts(db, consonant, keys);
            break;
        case key_nearby:
            add_shorter_keys(db, consonant, group, keys);
            add_symbol_edits(db, consonant, keys);
            add_index_neighbours(db, make_sound_key(consonant), keys);
            break;
        case key_edited:
            add_letter_edits(db, typed.word, keys);
            break;
    }
}

}  // namespace tolm

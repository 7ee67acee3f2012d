#include "suggest/suggest.h"

#include <cstring>
#include <initializer_list>

#include "dict/prefix_codes.h"
#include "lookup/candidate_search.h"
#include "phonetic/respell.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "suggest/spelling_distance.h"

namespace tolm {

namespace {

// The weights of the ranking, in the units of spelling_distance (edit_cost for one edit).
constexpr int rank_cost = 1;  // for each more common entry before it under its key
constexpr int rank_cap = 8;   // ranks from here on cost the same
// For each 10 points the phonetic score is below 100, up to a most: a slip of the keys can
// sound far from the word meant, so that sound breaks ties more than it overrules spelling.
constexpr int phonetic_weight = 8;
constexpr int phonetic_cap = 16;
// The most it adds to a form one slip of the keys away: such a slip can change the sound a lot
// (hte: hit sounds nearer than the), so there the letters count for more.
constexpr int one_slip_phonetic_cap = 14;
// A form longer or shorter by more is not a candidate: from the look-up's keys, and from the
// wider neighbourhood, where a slip of the keys changes the length by one or two letters.
constexpr int look_up_length_gap = 3;
constexpr int nearby_length_gap = 2;
constexpr int heard_alike_score = 60;  // a look-up key's form sounding this alike is kept
// A form this close to the typed word makes the wider groups of keys needless: one cheap slip
// (a doubled letter, a vowel for a vowel, two letters swapped, a key beside the one meant, a
// letter not typed) or two of the cheapest.
constexpr int close_enough = 8;

// How far a form may be spelled from the typed word and still be suggested: from the look-up's
// own keys, where it sounds alike, further than from the wider neighbourhood.
int spelling_limit(int length, KeySource source) {
    return source == key_of_look_up ? edit_cost * (2 + length / 3) : edit_cost * (1 + length / 4);
}

int rank_penalty(int rank) {
    return rank_cost * (rank < rank_cap ? rank : rank_cap);
}

// For each size step of the word list (the high half of an entry's commonness level) below the
// most common words, up to a most: a word few people write is seldom the one meant, but a close
// spelling still beats a common word further off. The level's low half, WordNet's tag counts,
// orders words a size step apart no better and is not weighed. Where the levels are known they
// take the place of the rank under the key in the final ranking; in the gathering both count,
// so that a crowded key's rarer entries do not fill the pool.
constexpr int size_step_cost = 2;
constexpr int common_cap = 12;

int common_penalty(int level) {
    if (level < 0) return 0;
    const int penalty = size_step_cost * (level >> 4);
    return penalty < common_cap ? penalty : common_cap;
}

void set_codes(LookupState& state, const char* coded) {
    transcribe_word(coded, state.typed_consonant_code, state.typed_full_code);
    state.typed_vowel_weight = vowel_weight(state.typed_full_code);
}

// The form at index k of the entry scratch's form list.
const char* form_at(const EntryScratch& e, int k) {
    const char* f = e.form_list;
    for (int i = 0; i < k; ++i) f += std::strlen(f) + 1;
    return f;
}

// The prefix each code byte stands for, nullptr for other bytes: a suggestion writes out the
// prefix of every stored form it weighs.
struct PrefixByCode {
    const char* text[256];
};

PrefixByCode prefixes_by_code() {
    PrefixByCode by{};
    for (int i = 0; i < prefix_count; ++i) {
        const char*& text = by.text[static_cast<unsigned char>(prefix_codes[i])];
        if (text == nullptr) text = prefix_texts[i];
    }
    return by;
}

// A stored form's letters: the form itself, or with its prefix code written out into spare.
const char* letters_of(const char* form, char (&spare)[suggestion_text_size]) {
    static const PrefixByCode by = prefixes_by_code();
    const char* prefix =
        is_lower(form[0]) != 0 ? nullptr : by.text[static_cast<unsigned char>(form[0])];
    if (prefix == nullptr) return form;
    copy_text(prefix, spare);
    const int at = text_length(spare);
    copy_text(form + 1, spare + at, sizeof spare - static_cast<std::size_t>(at));
    return spare;
}

// Whether letters begin with the typed word's first letter, or with its first two swapped.
bool starts_alike(const char* letters, char start, char second) {
    return letters[0] == start || (letters[0] == second && letters[1] == start);
}

void find_worst(SuggestWork& w) {
    int worst = 0;
    for (int i = 1; i < w.pool_count; ++i) {
        if (w.pool[i].penalty > w.pool[worst].penalty) worst = i;
    }
    w.pool_worst = worst;
}

// The place a candidate of this penalty and letters takes in the pool, or -1 when it does not
// get in: its own earlier place when it is better now, else a free place or the worst one's.
int pool_place(const SuggestWork& w, const char* letters, int penalty) {
    for (int i = 0; i < w.pool_count; ++i) {
        if (same_text(w.pool[i].letters, letters)) return penalty < w.pool[i].penalty ? i : -1;
    }
    if (w.pool_count < suggest_pool_size) return w.pool_count;
    return penalty < w.pool[w.pool_worst].penalty ? w.pool_worst : -1;
}

// Weighs every form of the entries in the buffer's first n slots read from key.
// levels are the slots' commonness levels, or null when not known.
void weigh_slots(SuggestWork& w, const SuffixTable& table, int n, const CandidateKey& key,
                 const Byte* levels) {
    const KeySource source = key.source;
    const int length = w.spelled.length;
    const int gap_limit = source == key_of_look_up ? look_up_length_gap : nearby_length_gap;
    const int limit = spelling_limit(length, source);
    // A slip of the keys seldom changes the first letter but by swapping it with the second.
    const bool same_start = source == key_nearby;
    const char start = w.spelled.letters[0];
    const char second = w.spelled.letters[1];
    forget_rows(w.rows);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (!w.buffer.is_head(i)) continue;
        const Byte* entry = w.buffer.slot(i);
        const int ranked = rank_penalty(rank++);
        char spare[suggestion_text_size];
        if (same_start || key.guess_count > 0) {
            const char* head = letters_of(reinterpret_cast<const char*>(entry), spare);
            // The entry's forms begin as its head word does.
            if (same_start && !starts_alike(head, start, second)) continue;
            // A form may change the head word's last two letters.
            if (key.guess_count > 0 &&
                !fits_edit(key, head, text_length(head) - 2, w.spelled.letters, length)) {
                continue;
            }
        }
        const int extra = ranked + (levels != nullptr ? common_penalty(levels[i]) : 0);
        const int forms = expand_entry(w.entry, table, entry, FormDisplay::matching);
        const char* form = w.entry.form_list;
        int form_length = 0;
        for (int k = 0; k < forms; ++k, form += form_length + 1) {
            form_length = static_cast<int>(std::strlen(form));
            // A prefix code stands for at least two letters.
            if (form_length - length > gap_limit) continue;
            const char* letters = letters_of(form, spare);
            const int gap = (letters == form ? form_length : text_length(letters)) - length;
            if (gap > gap_limit || gap < -gap_limit) continue;
            if (same_start && !starts_alike(letters, start, second)) continue;
            if (key.guess_count > 0 &&
                !fits_edit(key, letters, distance_text_max, w.spelled.letters, length)) {
                continue;
            }
            int cutoff = limit;
            if (w.pool_count == suggest_pool_size) {
                const int room = w.pool[w.pool_worst].penalty - extra - 1;
                if (room < cutoff) cutoff = room;
            }
            if (cutoff < 0) continue;
            const int spelling = spelling_distance(w.spelled, letters, gap_limit, cutoff, w.rows);
            if (spelling > cutoff) continue;
            const int penalty = spelling + extra;
            const int at = pool_place(w, letters, penalty);
            if (at < 0) continue;
            if (at == w.pool_count) ++w.pool_count;
            PoolEntry& p = w.pool[at];
            std::memcpy(p.entry, entry, sizeof p.entry);
            copy_text(form, p.form);
            copy_text(letters, p.letters);
            p.form_index = static_cast<std::int16_t>(k);
            p.spelling = static_cast<std::int16_t>(spelling);
            p.rank = static_cast<std::int16_t>(rank - 1);
            p.level = static_cast<std::int16_t>(levels != nullptr ? levels[i] : -1);
            p.penalty = static_cast<std::int16_t>(penalty);
            p.source = source;
            if (w.pool_count == suggest_pool_size) find_worst(w);
        }
    }
}

// Whether the pool holds a form this close to the typed word, so that wider keys need no reading.
bool found_close(const SuggestWork& w) {
    for (int i = 0; i < w.pool_count; ++i) {
        if (w.pool[i].spelling <= close_enough) return true;
    }
    return false;
}

// The look-up's score of a pool form against the typed word, or its respelling when that sounds
// closer; 0 to 100.
int phonetic_score(SuggestWork& w, const PoolEntry& p) {
    LookupState& t = w.typed;
    transcribe_word(p.form, t.candidate_consonant_code, t.candidate_full_code);
    int best =
        score_candidate(t, tail_difference(t.typed_consonant_code, t.candidate_consonant_code));
    if (w.has_respelling) {
        LookupState& r = w.respelled;
        copy_text(t.candidate_full_code, r.candidate_full_code);
        const int again =
            score_candidate(r, tail_difference(r.typed_consonant_code, t.candidate_consonant_code));
        if (again > best) best = again;
    }
    if (best < 0) return 0;
    return best > 100 ? 100 : best;
}

// Gives each pool entry its final penalty, drops those too far from the word, and sorts the rest
// best first.
void rank_pool(SuggestWork& w, int length) {
    int kept = 0;
    for (int i = 0; i < w.pool_count; ++i) {
        PoolEntry& p = w.pool[i];
        const int sound = phonetic_score(w, p);
        const bool close = p.spelling <= spelling_limit(length, key_nearby) ||
                           (p.source == key_of_look_up && sound >= heard_alike_score);
        if (!close) continue;
        const int heard = phonetic_weight * (100 - sound) / 10;
        const int cap = p.spelling <= edit_cost ? one_slip_phonetic_cap : phonetic_cap;
        p.penalty = static_cast<std::int16_t>(
            p.spelling == 0
                ? 0
                : p.spelling + (p.level < 0 ? rank_penalty(p.rank) : common_penalty(p.level)) +
                      (heard < cap ? heard : cap));
        if (kept != i) w.pool[kept] = p;
        ++kept;
    }
    w.pool_count = kept;
    for (int i = 1; i < kept; ++i) {
        for (int j = i; j > 0; --j) {
            const PoolEntry& a = w.pool[j - 1];
            const PoolEntry& b = w.pool[j];
            const bool later = a.penalty > b.penalty || (a.penalty == b.penalty && a.rank > b.rank);
            if (!later) break;
            const PoolEntry swap = a;
            w.pool[j - 1] = b;
            w.pool[j] = swap;
        }
    }
}

std::int16_t score_of(int penalty) {
    const int score = 100 - penalty * 3 / 2;
    return static_cast<std::int16_t>(score < 0 ? 0 : score);
}

}  // namespace

int suggest(Suggester& suggester, const char* word, Suggestion* out, int capacity) {
    SuggestWork& w = suggester.work;
    w.pool_count = 0;
    char coded[word_text_size];
    copy_text(word, coded);
    prefix_code(prefix_encode, coded, sizeof coded);
    set_codes(w.typed, coded);
    w.has_respelling = respell_word(coded, w.typed.typed_consonant_code, sizeof coded) != 0;
    if (w.has_respelling) set_codes(w.respelled, coded);

    prepare_spelling(word, w.spelled);
    const TypedCodes typed{word, w.typed.typed_consonant_code,
                           w.has_respelling ? w.respelled.typed_consonant_code : nullptr};
    clear_candidate_keys(w.keys);
    int read = 0;
    for (const KeySource group : {key_of_look_up, key_heard_alike, key_nearby, key_edited}) {
        if (group != key_of_look_up && found_close(w)) break;
        add_group_keys(suggester.db, typed, group, w.keys);
        for (; read < w.keys.count; ++read) {
            const CandidateKey& key = w.keys.keys[read];
            const int n = read_slots_at(suggester.db, suggester.files, key.index, w.buffer.slot(0),
                                        static_cast<std::uint16_t>(candidate_slots));
            const bool leveled = suggester.common != nullptr &&
                                 read_levels(*suggester.common, suggester.files,
                                             suggester.db.key_index[key.index].first_slot, w.levels,
                                             static_cast<std::uint16_t>(n));
            weigh_slots(w, suggester.db.suffix_table, n, key, leveled ? w.levels : nullptr);
        }
    }
    rank_pool(w, w.spelled.length);

    const int count = w.pool_count < capacity ? w.pool_count : capacity;
    for (int i = 0; i < count; ++i) {
        const PoolEntry& p = w.pool[i];
        const int forms =
            expand_entry(w.entry, suggester.db.suffix_table, p.entry, FormDisplay::shown);
        copy_text(form_at(w.entry, 0), out[i].head);
        copy_text(form_at(w.entry, p.form_index < forms ? p.form_index : 0), out[i].form);
        out[i].score = score_of(p.penalty);
    }
    return count < 0 ? 0 : count;
}

bool is_stored(Suggester& suggester, const char* word) {
    SuggestWork& w = suggester.work;
    char coded[word_text_size];
    copy_text(word, coded);
    prefix_code(prefix_encode, coded, sizeof coded);
    set_codes(w.typed, coded);
    const int n =
        read_slots(suggester.db, suggester.files, make_sound_key(w.typed.typed_consonant_code),
                   w.buffer.slot(0), static_cast<std::uint16_t>(candidate_slots));
    for (int i = 0; i < n; ++i) {
        if (!w.buffer.is_head(i)) continue;
        const int forms = expand_entry(w.entry, suggester.db.suffix_table, w.buffer.slot(i),
                                       FormDisplay::matching);
        const char* form = w.entry.form_list;
        for (int k = 0; k < forms; ++k, form += std::strlen(form) + 1) {
            char spare[suggestion_text_size];
            if (same_text(letters_of(form, spare), word)) return true;
        }
    }
    return false;
}

}  // namespace tolm

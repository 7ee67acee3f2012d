// The sound keys a suggestion reads: those of the look-up (the typed word's key, its respelling's
// and the shorter keys of its first symbols) and a wider neighbourhood of keys a slip of spelling
// or of hearing moves the word to.
#pragma once

#include <cstdint>

#include "dict/database.h"
#include "phonetic/sound_key.h"

namespace tolm {

inline constexpr int candidate_key_capacity = 192;

// Where a key comes from, in the order they are read: the look-up's own keys; those of a word
// heard alike (another prefix coding, a confusable first sound); those a slip of the keys leads
// to (a symbol left out, two symbols or letters swapped, the keys beside in the index); and those
// of the typed word after one letter edit among its first letters, the most of them. Each group
// is read only when the ones before it found nothing close.
enum KeySource : std::int8_t {
    key_of_look_up = 0,
    key_heard_alike = 1,
    key_nearby = 2,
    key_edited = 3,
};

// A letter edit that leads from the typed word to a key. If the word meant differs from the typed
// one by that edit, it begins with the typed word's first `same` letters and, from its letter
// `from` on, goes on as the typed word does from letter `typed_from` (for the next few letters: a
// second slip further on is still met).
struct EditGuess {
    std::int8_t same;
    std::int8_t from;
    std::int8_t typed_from;
};

inline constexpr int edit_guess_capacity = 4;

struct CandidateKey {
    SoundKey key;
    std::int16_t index;  // the position of its record in the key index
    KeySource source;
    // The edits that lead to a key of the edited group, any of which a form read from it must
    // fit; none for the other groups, whose forms are all weighed.
    std::int8_t guess_count;
    EditGuess guesses[edit_guess_capacity];
};

// Keys already met for a word, hashed: hundreds of edits lead to a few dozen keys.
inline constexpr int seen_key_capacity = 1024;   // a power of two
inline constexpr int seen_key_most = 768;        // met keys remembered, the rest looked up again
inline constexpr std::int16_t seen_empty = -2;   // a free place
inline constexpr std::int16_t seen_absent = -1;  // a key the index lacks

// The keys to read, each once, only those the index holds, by source.
struct CandidateKeys {
    CandidateKey keys[candidate_key_capacity];
    int count;
    std::uint16_t seen_key[seen_key_capacity];
    std::int16_t seen_place[seen_key_capacity];  // in keys, or seen_empty or seen_absent
    int seen_count;
};

// Empties keys for another word.
void clear_candidate_keys(CandidateKeys& keys);

// Codes the word's leading prefix as prefix_code(prefix_encode, ...) does, trying only the
// prefixes of its first letter: a suggestion codes hundreds of edited words.
void encode_prefix(char* word);

// Adds key from source unless it is already there, absent from the index, or the list is full.
// Returns its place in the list (an earlier one when it was there), or -1 when it is not in it.
int add_candidate_key(const Database& db, SoundKey key, KeySource source, CandidateKeys& keys);

// Letters of the typed word after an edit that a form must have as the typed word has them.
inline constexpr int guess_context = 2;

// Whether letters (a form, or a head word when only its first `checked` letters are to be judged)
// fit one of key's edits of typed (of typed_length letters); always when key has none.
bool fits_edit(const CandidateKey& key, const char* letters, int checked, const char* typed,
               int typed_length);

// A typed word (lower-case) and the consonant codes of its first try and of its respelling
// (nullptr when it has none).
struct TypedCodes {
    const char* word;
    const char* consonant;
    const char* respelled;
};

// Adds the keys of one group: for the look-up's, the typed word's own key, the shorter keys of
// its first symbols and its respelled key; for a word heard alike, the keys of its other prefix
// codings (per/pre/pro/par, in/en, com/con) and of a confusable first sound; for a slip, the keys
// of one deletion or swap among the first three symbols or a swap of two of its first letters,
// and the keys beside its own in the index; and the keys of the word with one letter left out,
// put in, put for another or swapped with the next among its first letters.
void add_group_keys(const Database& db, const TypedCodes& typed, KeySource group,
                    CandidateKeys& keys);

}  // namespace tolm

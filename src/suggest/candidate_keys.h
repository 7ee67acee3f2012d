// The sound keys a suggestion reads: those of the look-up (the typed word's key, its respelling's
// and the shorter keys of its first symbols) and a wider neighbourhood of keys a slip of spelling
// or of hearing moves the word to.
#pragma once

#include <cstdint>

#include "dict/database.h"
#include "phonetic/sound_key.h"

namespace tolm {

inline constexpr int candidate_key_capacity = 64;

// Where a key comes from, in the order they are read: the look-up's own keys; those of a word
// heard alike (another prefix coding, a confusable first sound); those a slip of the keys leads
// to (a symbol left out, two symbols or letters swapped, the keys beside in the index); and those
// with a symbol put in among the first three, the most of them. Each group is read only when the
// ones before it found nothing close.
enum KeySource : std::int8_t {
    key_of_look_up = 0,
    key_heard_alike = 1,
    key_nearby = 2,
    key_inserted = 3,
};

struct CandidateKey {
    SoundKey key;
    KeySource source;
};

// The keys to read, each once, only those the index holds, by source.
struct CandidateKeys {
    CandidateKey keys[candidate_key_capacity];
    int count;
};

// Adds key from source unless it is already there, absent from the index, or the list is full.
void add_candidate_key(const Database& db, SoundKey key, KeySource source, CandidateKeys& keys);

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
// and the keys beside its own in the index; and the keys of one insertion among the first three
// symbols.
void add_group_keys(const Database& db, const TypedCodes& typed, KeySource group,
                    CandidateKeys& keys);

}  // namespace tolm

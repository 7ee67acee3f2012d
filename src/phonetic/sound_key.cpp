/*
 * Turns a consonant code into its dictionary key. Ranks come from tables built at compile time
 * from the two alphabets and are weighted by their place.
 */
#include "phonetic/sound_key.h"

#include "phonetic/char_ranks.h"

namespace tolm {

namespace {

constexpr CharRanks lead_rank = char_ranks(lead_alphabet);
constexpr CharRanks consonant_rank = char_ranks(consonant_alphabet);

}  // namespace

SoundKey make_sound_key(const char* code) {
    int key = 0;
    // An empty code gives key 0, and each early return keeps a short code from being read past its
    // NUL.
    if (*code == '\0') return 0;
    key += 400 * lead_rank(*code++);
    if (*code == '\0') return static_cast<SoundKey>(key);
    key += 20 * consonant_rank(*code++);
    if (*code == '\0') return static_cast<SoundKey>(key);
    key += consonant_rank(*code);
    return static_cast<SoundKey>(key);
}

}  // namespace tolm

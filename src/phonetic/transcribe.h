// Phonetic transcription: a word (after prefix coding) becomes its full code and its consonant
// code by a fixed sequence of English spelling rules. The dictionary is keyed by these codes, so
// every rule and its order are part of the file format.
#pragma once

#include <cstddef>

#include "phonetic/sound_key.h"

namespace tolm {

// Longest word the transcription works on; a longer word is cut to this length first.
inline constexpr std::size_t transcribe_word_max = 23;

// Writes the consonant code and the full code of word (unchanged) into the caller's buffers.
// Codes longer than 21 symbols are cut to 21.
void transcribe_word(const char* word, PhoneticCode& consonant_code, PhoneticCode& full_code);

// make_sound_key of word's consonant code, drawing no more of the code than the key takes: for
// the many edited words a suggestion only needs the key of.
SoundKey transcribe_key(const char* word);

}  // namespace tolm

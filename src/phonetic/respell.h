// Respelling rules for the second try of a look-up: a typed word that was not found exactly is
// rewritten once by common English misspelling rules (a missing silent letter, an unusual
// spelling of a sound, a one-letter word meaning the sound of the letter).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

// Room a respelled word needs: a typed word of 21 characters grows by at most 2 (3 with a
// leading 'x'), so 23 characters and the NUL.
inline constexpr std::size_t respell_word_size = 24;

// Rewrites word (prefix-coded, in a buffer of capacity bytes) in place by the first rule that
// fits, given the consonant code of its first transcription. Returns the change count: 0 when
// the word is unchanged, otherwise the number of changes (the one-letter table position for a
// one-letter word).
std::int16_t respell_word(char* word, const char* consonant_code, std::size_t capacity);

// When word is one letter of the one-letter table, copies its replacement over word and returns
// its 1-based table position; otherwise returns 0.
std::int16_t one_letter_word(char* word, std::size_t capacity);

}  // namespace tolm

// The words the entry line takes: a letter first, then letters, blanks, apostrophes and hyphens,
// at most 21 characters, handed to the look-up in lower case. The dictionary holds its words by
// the same rule, so that every stored word can be typed.
#pragma once

#include <cstddef>

namespace tolm {

// Longest word the entry line takes.
inline constexpr std::size_t word_max = 21;

// 1 when c may follow a word's first letter: a letter, blank, apostrophe or hyphen.
int is_word_char(char c);

// 1 when the length characters of text are shaped as a word: a letter first, then word
// characters; 0 for an empty text. The length is not held against word_max.
int has_word_shape(const char* text, std::size_t length);

// Turns the capitals A to Z of the length characters of text into lower case, as the entry line
// hands a word to the look-up.
void lower_word(char* text, std::size_t length);

}  // namespace tolm

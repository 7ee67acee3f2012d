// Words given to tolmdb on the command line, taken as the entry line takes a typed word.
#pragma once

#include <string>

namespace tolm {

// Longest word the entry line takes.
inline constexpr std::size_t typed_word_max = 21;

// Lower-cases word as the entry line does. Returns an empty text when the entry line would take
// it, otherwise the reason it would not.
std::string take_typed_word(std::string& word);

}  // namespace tolm

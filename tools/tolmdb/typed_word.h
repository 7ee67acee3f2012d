// Words given to tolmdb on the command line, taken as the entry line takes a typed word.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tolm {

// Lower-cases word as the entry line does. Returns an empty text when the entry line would take
// it, otherwise the reason it would not.
std::string take_typed_word(std::string& word);

// Calls answer for each word of words, or, when there are none, for each non-empty line of
// standard input. Returns true when every answer did.
bool for_each_input_word(const std::vector<std::string>& words,
                         const std::function<bool(const std::string&)>& answer);

}  // namespace tolm

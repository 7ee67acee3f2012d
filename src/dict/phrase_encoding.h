// The inverse of expand_phrases, for the dictionary compiler.
#pragma once

#include <string>

namespace tolm {

// Characters a gloss may not hold because they would read back as phrase codes.
bool is_phrase_code_char(char c);

// Replaces phrases by their code bytes: left to right, the longest phrase first, and a phrase
// that does not begin with a blank only where a word begins, so that scans still find words.
std::string encode_phrases(const std::string& gloss);

}  // namespace tolm

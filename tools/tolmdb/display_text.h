// How tolmdb shows stored words and phonetic codes to people and to programs.
#pragma once

#include <string>

namespace tolm {

// A word or code for people: a leading prefix code or lead symbol shown as <prefix> (for example
// "<com>it", "<kr>al"), other control bytes as \xNN.
std::string readable_text(const char* text);

// The bytes of text in lower-case hex with no separators.
std::string hex_text(const char* text);

}  // namespace tolm

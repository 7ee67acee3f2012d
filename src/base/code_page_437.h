// Code page 437, the character set of the PC's text screen, and its Unicode equivalents.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

// The character each code shows on a PC screen (code 0 shows as a blank).
extern const char32_t code_page_437[256];

// An ASCII look-alike of each code, for a terminal whose character set is not Unicode (the
// 256 characters and a NUL after them).
extern const char code_page_437_ascii[257];

// The code from 128 on that shows code_point; 0 when none does.
std::uint8_t code_page_437_of(char32_t code_point);

// Writes code_point as UTF-8 into out (room for 4 bytes); returns the number of bytes.
std::size_t encode_utf8(char32_t code_point, char* out);

}  // namespace tolm

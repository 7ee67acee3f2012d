// The program's console output over DOS (INT 21h function 02h).
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

// Sends character to the console; a line feed goes out as carriage return and line feed.
void console_put_char(Pc& pc, std::int16_t character);

// console_put_char for each character of text up to its NUL.
void console_write(Pc& pc, const char* text);

// Writes "\n ** ERROR- <path> not found." to the console.
void report_not_found(Pc& pc, const char* path);

}  // namespace tolm

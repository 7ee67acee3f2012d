// How tolmdb shows stored words and phonetic codes to people and to programs.
#pragma once

#include <string>
#include <string_view>

namespace tolm {

// A word or code for people: a leading prefix code or lead symbol shown as <prefix> (for example
// "<com>it", "<kr>al"), other control bytes as \xNN.
std::string readable_text(const char* text);

// Text from a file or typed in, safe to print on a terminal: control bytes as \xNN, bytes from
// 80h on as the characters the PC shows for them, in UTF-8. Printable ASCII is unchanged.
std::string shown_text(const std::string& text);

// The same text for a JSON string, which escapes control bytes itself: valid UTF-8, bytes from
// 80h on as the characters the PC shows for them.
std::string utf8_text(const std::string& text);

// Append shown_text(text) and utf8_text(text) to out, for output built a line at a time.
void append_shown_text(std::string& out, std::string_view text);
void append_utf8_text(std::string& out, std::string_view text);

// The bytes of text in lower-case hex with no separators.
std::string hex_text(const char* text);

}  // namespace tolm

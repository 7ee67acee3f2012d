/*
 * Checks UTF-8 sequences and decides which of them count as letters, for for_each_line_word in the
 * header. That walker calls utf8_length at each byte it reaches and asks is_line_letter only about
 * the lengths it gets back. A length of 0 makes it step over a single byte.
 */
#include "pipe_words.h"

namespace tolm {

namespace {

int is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80 ? 1 : 0;
}

}  // namespace

std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrowed against overlong forms
    unsigned char high = 0xBF;
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, so they fall through to the
    // final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + n > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (is_continuation(static_cast<unsigned char>(text[at + i])) == 0) return 0;
    }
    return n;
}

int is_line_letter(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z') ? 1 : 0;
    if (length != 2) return 0;
    // Rebuilds the code point from its two bytes. For example, C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9, which is in range.
    const unsigned code =
        ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu);
    return code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7 ? 1 : 0;
}

}  // namespace tolm

/*
 * Turns stored words, codes and typed text into output for terminals and for JSON. Bytes from 80h
 * on go through the code page 437 table into UTF-8, and control bytes become \xNN escapes where
 * that is asked for. A leading prefix code or lead symbol is shown by name in angle brackets. The
 * shown and UTF-8 forms share one appender that differs only in whether control bytes are escaped.
 */
#include "display_text.h"

#include <cstdio>

#include "base/code_page_437.h"
#include "dict/prefix_codes.h"
#include "phonetic/symbols.h"

namespace tolm {

namespace {

void append_byte(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        out += c;
        return;
    }
    char hex[5];
    // Five bytes hold the four characters of \xNN and the terminating null.
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

void append_pc_character(std::string& out, unsigned char byte) {
    char utf8[4];
    out.append(utf8, encode_utf8(code_page_437[byte], utf8));
}

const char* lead_name(char c) {
    if (c == sym::kr) return "kr";
    if (c == sym::sk) return "sk";
    // A null result means the byte has no name, and readable_text shows it as an ordinary byte.
    return prefix_of_code(c);
}

}  // namespace

std::string readable_text(const char* text) {
    std::string out;
    // Only the first byte can be a lead name. An empty text yields an empty string before that
    // byte is read.
    if (*text == '\0') return out;
    if (const char* name = lead_name(*text)) {
        out += '<';
        out += name;
        out += '>';
    } else {
        append_byte(out, *text);
    }
    for (const char* c = text + 1; *c != '\0'; ++c) append_byte(out, *c);
    return out;
}

namespace {

// Appends text with bytes from 80h on as the PC's characters in UTF-8; control bytes escaped
// when escape_controls is set.
void append_pc_text(std::string& out, std::string_view text, bool escape_controls) {
    // Printable ASCII, nearly all of a text, goes over in runs.
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F) ++plain;
    // Only the leading run is copied whole. After the first byte outside printable ASCII, every
    // remaining byte goes through the loop.
    out.append(text.substr(0, plain));
    for (const char c : text.substr(plain)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            append_pc_character(out, byte);
        } else if (escape_controls) {
            append_byte(out, c);
        } else {
            out += c;
        }
    }
}

}  // namespace

void append_shown_text(std::string& out, std::string_view text) {
    append_pc_text(out, text, true);
}

void append_utf8_text(std::string& out, std::string_view text) {
    append_pc_text(out, text, false);
}

std::string shown_text(const std::string& text) {
    std::string out;
    append_shown_text(out, text);
    return out;
}

std::string utf8_text(const std::string& text) {
    std::string out;
    append_utf8_text(out, text);
    return out;
}

std::string hex_text(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
        out += hex;
    }
    return out;
}

}  // namespace tolm

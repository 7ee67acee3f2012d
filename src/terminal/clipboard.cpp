/*
 * Builds the OSC 52 sequence that asks a terminal to put text on its clipboard, base64-encoding
 * the text three bytes at a time, and writes the whole sequence to a descriptor.
 */
#include "terminal/clipboard.h"

#include <cstdint>

#include "terminal/fd_write.h"

namespace tolm {

namespace {

const char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto byte = k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            group = group << 8 | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n*8 bits and need n+1 six-bit digits; the rest of the four are padding,
            // so a last group of one byte gives two digits and "==".
            out += k <= n ? base64_digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

}  // namespace

std::string clipboard_sequence(const std::string& text) {
    return "\x1b]52;c;" + base64(text) + "\x07";
}

bool copy_to_clipboard(int fd, const std::string& text) {
    const std::string sequence = clipboard_sequence(text);
    return write_all(fd, sequence.data(), sequence.size());
}

}  // namespace tolm

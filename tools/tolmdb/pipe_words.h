// The words of a line of text as the spelling pipe checks them.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolm {

// One word of a line: where its bytes are, and its offset in characters, as editors count them.
struct LineWord {
    std::size_t start;   // first byte
    std::size_t length;  // bytes
    std::size_t offset;  // characters before it in the line
    bool foreign;        // holds a letter outside A to Z, which no stored word has
};

// Splits text into words: runs of letters with apostrophes and hyphens inside them (between two
// letters). A letter is A to Z, a to z, or a Latin letter of UTF-8 (U+00C0 to U+024F, less the
// signs of multiplication and division). Other bytes, and bytes that are not valid UTF-8, part
// words; a valid UTF-8 sequence counts as one character of the offset, an invalid byte as one.
// Calls take(word) for each word in order.
template <typename Take>
void for_each_line_word(std::string_view text, Take&& take);

// The length of the UTF-8 sequence at text[at] when it is valid (1 for ASCII), otherwise 0.
std::size_t utf8_length(std::string_view text, std::size_t at);

// 1 when the valid sequence of length bytes at text[at] is a letter as for_each_line_word says.
int is_line_letter(std::string_view text, std::size_t at, std::size_t length);

template <typename Take>
void for_each_line_word(std::string_view text, Take&& take) {
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at < text.size()) {
        std::size_t n = utf8_length(text, at);
        if (n == 0 || is_line_letter(text, at, n) == 0) {
            at += n == 0 ? 1 : n;
            ++chars;
            continue;
        }
        LineWord word{at, 0, chars, false};
        std::size_t end = at;  // after the last letter taken
        std::size_t end_chars = chars;
        while (at < text.size()) {
            n = utf8_length(text, at);
            if (n != 0 && is_line_letter(text, at, n) != 0) {
                word.foreign |= n > 1;
                at += n;
                ++chars;
                end = at;
                end_chars = chars;
                continue;
            }
            // An apostrophe or hyphen belongs to the word only with a letter after it.
            const bool joins = text[at] == '\'' || text[at] == '-';
            if (!joins || at + 1 >= text.size()) break;
            const std::size_t next = utf8_length(text, at + 1);
            if (next == 0 || is_line_letter(text, at + 1, next) == 0) break;
            ++at;
            ++chars;
        }
        word.length = end - word.start;
        at = end;
        chars = end_chars;
        take(word);
    }
}

}  // namespace tolm

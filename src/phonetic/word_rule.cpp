#include "phonetic/word_rule.h"

#include "phonetic/text.h"

namespace tolm {

int is_word_char(char c) {
    return is_letter(c) != 0 || c == ' ' || c == '\'' || c == '-' ? 1 : 0;
}

// Checks and normalizes entry-line words. has_word_shape tests the first character with is_letter
// and the rest with is_word_char, and lower_word folds ASCII capitals in place.
int has_word_shape(const char* text, std::size_t length) {
    // Only length characters are read, so text need not be NUL-terminated.
    if (length == 0 || is_letter(text[0]) == 0) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (is_word_char(text[i]) == 0) return 0;
    }
    return 1;
}

void lower_word(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

}  // namespace tolm

#include "dict/phrase_encoding.h"

#include <cstring>

#include "dict/phrase_codes.h"
#include "phonetic/text.h"

namespace tolm {

bool is_phrase_code_char(char c) {
    return c != '\0' && char_pos(c, phrase_codes) != 0;
}

std::string encode_phrases(const std::string& gloss) {
    std::string out;
    std::size_t i = 0;
    while (i < gloss.size()) {
        int best = -1;
        std::size_t best_length = 0;
        const bool word_start = i == 0 || !is_letter(gloss[i - 1]);
        for (int p = 0; p < phrase_count; ++p) {
            const char* phrase = phrase_texts[p];
            const std::size_t length = std::strlen(phrase);
            if (phrase[0] != ' ' && !word_start) continue;
            if (length > best_length && gloss.compare(i, length, phrase) == 0) {
                best = p;
                best_length = length;
            }
        }
        if (best < 0) {
            out += gloss[i++];
        } else {
            out += phrase_codes[best];
            i += best_length;
        }
    }
    return out;
}

}  // namespace tolm

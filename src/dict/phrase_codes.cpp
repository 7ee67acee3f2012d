#include "dict/phrase_codes.h"

#include "phonetic/text.h"

namespace tolm {

const char phrase_codes[phrase_count + 1] = {
    95, 123, 125, 60, 62, 91, 93, 64, 1, 2, 4, 92, 5, 6, 11, 12, 7, 0,
};

const char* const phrase_texts[phrase_count] = {
    " with ", "without ", "the ", "small ", "large ", " and ", "relating to ", " of ",      "to ",
    " in ",   "as ",      " or ", " for ",  " by ",   " on ",  "great ",       "American ",
};

void expand_phrases(char* gloss, std::size_t capacity) {
    int count = 0;
    for (const char* c = gloss; *c != '\0'; ++c) count += char_pos(*c, phrase_codes) != 0;
    for (std::size_t i = 0; count > 0 && gloss[i] != '\0'; ++i) {
        const int at = char_pos(gloss[i], phrase_codes);
        if (at == 0) continue;
        const char* phrase = phrase_texts[at - 1];
        gloss[i] = phrase[0];
        insert_text(gloss, static_cast<std::int16_t>(i + 1), phrase + 1, capacity);
        --count;
    }
}

}  // namespace tolm

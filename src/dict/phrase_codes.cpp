#include "dict/phrase_codes.h"

#include "phonetic/char_ranks.h"
#include "phonetic/text.h"

namespace tolm {

const char* const phrase_texts[phrase_count] = {
    " with ", "without ", "the ", "small ", "large ", " and ", "relating to ", " of ",      "to ",
    " in ",   "as ",      " or ", " for ",  " by ",   " on ",  "great ",       "American ",
};

namespace {

constexpr CharRanks phrase_rank = char_ranks(phrase_codes);

}  // namespace

void expand_phrases(char* gloss, std::size_t capacity) {
    int count = 0;
    for (const char* c = gloss; *c != '\0'; ++c) count += phrase_rank(*c) != 0;
    for (std::size_t i = 0; count > 0 && gloss[i] != '\0'; ++i) {
        const int at = phrase_rank(gloss[i]);
        if (at == 0) continue;
        const char* phrase = phrase_texts[at - 1];
        gloss[i] = phrase[0];
        insert_text(gloss, static_cast<std::int16_t>(i + 1), phrase + 1, capacity);
        --count;
    }
}

}  // namespace tolm

#include "dict/phrase_codes.h"

#include <array>
#include <cstdint>

#include "phonetic/text.h"

namespace tolm {

// constexpr here, so that the table of phrase numbers below is made from it when compiling.
extern constexpr char phrase_codes[phrase_count + 1] = {
    95, 123, 125, 60, 62, 91, 93, 64, 1, 2, 4, 92, 5, 6, 11, 12, 7, 0,
};

const char* const phrase_texts[phrase_count] = {
    " with ", "without ", "the ", "small ", "large ", " and ", "relating to ", " of ",      "to ",
    " in ",   "as ",      " or ", " for ",  " by ",   " on ",  "great ",       "American ",
};

namespace {

// Each byte's phrase, 1..phrase_count, or 0 for a byte that is no phrase code: every gloss
// character is looked up, so a table by byte value rather than a search of phrase_codes.
constexpr std::array<std::uint8_t, 256> phrase_numbers = [] {
    std::array<std::uint8_t, 256> of{};
    for (int p = phrase_count - 1; p >= 0; --p) {
        of[static_cast<unsigned char>(phrase_codes[p])] = static_cast<std::uint8_t>(p + 1);
    }
    return of;
}();

int phrase_number(char c) {
    return phrase_numbers[static_cast<unsigned char>(c)];
}

}  // namespace

void expand_phrases(char* gloss, std::size_t capacity) {
    int count = 0;
    for (const char* c = gloss; *c != '\0'; ++c) count += phrase_number(*c) != 0;
    for (std::size_t i = 0; count > 0 && gloss[i] != '\0'; ++i) {
        const int at = phrase_number(gloss[i]);
        if (at == 0) continue;
        const char* phrase = phrase_texts[at - 1];
        gloss[i] = phrase[0];
        insert_text(gloss, static_cast<std::int16_t>(i + 1), phrase + 1, capacity);
        --count;
    }
}

}  // namespace tolm

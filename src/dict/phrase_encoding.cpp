#include "dict/phrase_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "dict/phrase_codes.h"
#include "phonetic/text.h"

namespace tolm {

namespace {

// The phrase code bytes as a table by byte value: every gloss character is checked.
std::array<bool, 256> phrase_code_table() {
    std::array<bool, 256> table{};
    for (const char* c = phrase_codes; *c != '\0'; ++c)
        table[static_cast<unsigned char>(*c)] = true;
    return table;
}

// The phrases that begin with each byte, in phrase order, and their lengths: a gloss byte is
// compared only with the phrases that can start there.
struct PhraseIndex {
    std::array<std::array<std::int8_t, phrase_count>, 256> starting{};
    std::array<std::int8_t, 256> count{};
    std::array<std::size_t, phrase_count> length{};

    PhraseIndex() {
        for (int p = 0; p < phrase_count; ++p) {
            const auto first = static_cast<unsigned char>(phrase_texts[p][0]);
            starting[first][static_cast<std::size_t>(count[first]++)] = static_cast<std::int8_t>(p);
            length[static_cast<std::size_t>(p)] = std::strlen(phrase_texts[p]);
        }
    }
};

}  // namespace

bool is_phrase_code_char(char c) {
    static const std::array<bool, 256> table = phrase_code_table();
    return table[static_cast<unsigned char>(c)];
}

std::string encode_phrases(const std::string& gloss) {
    static const PhraseIndex index;
    std::string out;
    out.reserve(gloss.size());
    std::size_t i = 0;
    while (i < gloss.size()) {
        const auto first = static_cast<unsigned char>(gloss[i]);
        int best = -1;
        std::size_t best_length = 0;
        const bool word_start = i == 0 || !is_letter(gloss[i - 1]);
        const std::size_t left = gloss.size() - i;
        for (int k = 0; k < index.count[first]; ++k) {
            const int p = index.starting[first][static_cast<std::size_t>(k)];
            const std::size_t length = index.length[static_cast<std::size_t>(p)];
            // Only a phrase that begins with a blank may start inside a word.
            if (first != ' ' && !word_start) continue;
            if (length > best_length && length <= left &&
                std::memcmp(gloss.data() + i, phrase_texts[p], length) == 0) {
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

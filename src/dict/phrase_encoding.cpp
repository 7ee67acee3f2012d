#include "dict/phrase_encoding.h"

#include <array>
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

// The bytes a phrase begins with, as a table by byte value: most gloss characters begin none.
std::array<bool, 256> phrase_start_table() {
    std::array<bool, 256> table{};
    for (const char* phrase : phrase_texts) table[static_cast<unsigned char>(phrase[0])] = true;
    return table;
}

// The length of each phrase, measured once.
std::array<std::size_t, phrase_count> phrase_lengths() {
    std::array<std::size_t, phrase_count> lengths{};
    for (int p = 0; p < phrase_count; ++p) lengths[p] = std::strlen(phrase_texts[p]);
    return lengths;
}

}  // namespace

bool is_phrase_code_char(char c) {
    static const std::array<bool, 256> table = phrase_code_table();
    return table[static_cast<unsigned char>(c)];
}

std::string encode_phrases(const std::string& gloss) {
    static const std::array<std::size_t, phrase_count> lengths = phrase_lengths();
    static const std::array<bool, 256> starts = phrase_start_table();
    std::string out;
    out.reserve(gloss.size());
    std::size_t i = 0;
    while (i < gloss.size()) {
        if (!starts[static_cast<unsigned char>(gloss[i])]) {
            out += gloss[i++];
            continue;
        }
        int best = -1;
        std::size_t best_length = 0;
        const bool word_start = i == 0 || !is_letter(gloss[i - 1]);
        const std::size_t left = gloss.size() - i;
        for (int p = 0; p < phrase_count; ++p) {
            const char* phrase = phrase_texts[p];
            const std::size_t length = lengths[p];
            if (phrase[0] != gloss[i]) continue;
            if (phrase[0] != ' ' && !word_start) continue;
            if (length > best_length && length <= left &&
                std::memcmp(gloss.data() + i, phrase, length) == 0) {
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

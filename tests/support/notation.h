// Test notation for stored words and phonetic codes: a leading "<prefix>" stands for the code
// byte of that prefix, and "<kr>" and "<sk>" for the two lead symbols of the transcription, the
// way tolmdb shows them ("<com>mit" is the byte 0x5B followed by "mit").
#pragma once

#include <string>

#include "dict/prefix_codes.h"
#include "phonetic/symbols.h"

namespace tolm {

inline std::string bytes(const char* notation) {
    const std::string text(notation);
    if (text.empty() || text[0] != '<') return text;
    const std::size_t end = text.find('>');
    const std::string name = text.substr(1, end - 1);
    const std::string rest = text.substr(end + 1);
    if (name == "kr") return sym::kr + rest;
    if (name == "sk") return sym::sk + rest;
    for (int i = 0; i < prefix_count; ++i) {
        if (name == prefix_texts[i]) return prefix_codes[i] + rest;
    }
    return "unknown prefix " + name;
}

}  // namespace tolm

// Phrase codes: frequent words and phrases of a gloss are stored as one code byte each.
#pragma once

#include <cstddef>

namespace tolm {

inline constexpr int phrase_count = 17;

// The phrase code bytes and, position for position, the phrases (their blanks included).
inline constexpr char phrase_codes[phrase_count + 1] = {
    95, 123, 125, 60, 62, 91, 93, 64, 1, 2, 4, 92, 5, 6, 11, 12, 7, 0,
};
extern const char* const phrase_texts[phrase_count];

// Replaces every phrase code in gloss, in place, by its phrase. A gloss that would not fit in
// capacity bytes is cut at the end.
void expand_phrases(char* gloss, std::size_t capacity);

}  // namespace tolm

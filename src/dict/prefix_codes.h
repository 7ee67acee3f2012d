// Prefix codes: a word's leading prefix is stored, and looked up, as one code byte.
#pragma once

#include <cstddef>

namespace tolm {

inline constexpr int prefix_count = 57;

// The prefixes and their code bytes. Encoding takes the first prefix in this order that begins
// the word, so a longer prefix is listed before a shorter one it starts with.
extern const char prefix_codes[prefix_count + 1];
extern const char* const prefix_texts[prefix_count];

// Mode of prefix_code.
enum PrefixMode { prefix_encode = 0, prefix_expand = 1 };

// Encodes (mode 0) the word's leading prefix as its code byte, after turning a leading "kom" or
// "kon" into "com" or "con"; or expands (mode 1) a leading code byte into its prefix. Changes word
// in place; an expansion that would not fit in capacity bytes is cut at the end.
void prefix_code(int mode, char* word, std::size_t capacity);

// The prefix a code byte stands for, or nullptr when the byte is no prefix code.
const char* prefix_of_code(char code);

}  // namespace tolm

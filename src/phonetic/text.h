// String and character primitives over NUL-terminated 8-bit text. The small ones are defined
// here, so that the loops of the transcription and the entry expansion inline them.
//
// Pure functions over caller-owned buffers: none allocates or keeps state. Searches return 1-based
// positions with 0 for absence; editing primitives take 0-based positions; predicates return 1 or
// 0. Comparisons are byte comparisons without locale. Every primitive that can lengthen a text
// takes the capacity of the destination buffer (NUL included) and never writes past it: what does
// not fit is cut from the end. The array overloads take the capacity from the array type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolm {

// Number of characters before the NUL.
inline std::int16_t text_length(const char* text) {
    return static_cast<std::int16_t>(std::strlen(text));
}

// Copies source and its NUL into destination; cuts source to capacity - 1 characters.
inline void copy_text(const char* source, char* destination, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t i = 0;
    for (; i + 1 < capacity && source[i] != '\0'; ++i) destination[i] = source[i];
    destination[i] = '\0';
}
template <std::size_t N>
void copy_text(const char* source, char (&destination)[N]) {
    copy_text(source, destination, N);
}

// 1 when a and b have the same length and characters.
inline int same_text(const char* a, const char* b) {
    return std::strcmp(a, b) == 0 ? 1 : 0;
}

// 1 when text begins with prefix (an empty prefix always matches).
inline int has_prefix(const char* prefix, const char* text) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        if (*prefix != *text) return 0;
    }
    return 1;
}

// 1 when text ends with suffix (an empty suffix always matches).
int has_suffix(const char* suffix, const char* text);

// 1-based position of the first occurrence of character in text; 0 when absent or NUL.
inline std::int16_t char_pos(char character, const char* text) {
    if (character == '\0') return 0;
    for (std::int16_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == character) return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

// 1 when every pattern character is '.' or equals the text character at its index. A pattern
// character at or beyond the end of text fails.
int match_dots(const char* pattern, const char* text);

// 1-based start of the first place in text where match_dots holds; 0 when none.
std::int16_t find_pattern(const char* pattern, const char* text);

// Inserts inserted before the character at 0-based position (position may equal the length).
// The displaced tail is kept in a 110-byte work area; a longer tail, or a result longer than
// capacity - 1, is cut at the end.
void insert_text(char* text, std::int16_t position, const char* inserted, std::size_t capacity);
template <std::size_t N>
void insert_text(char (&text)[N], std::int16_t position, const char* inserted) {
    insert_text(text, position, inserted, N);
}

// Removes the first n characters (n is clamped to 0..length).
void cut_front(char* text, std::int16_t n);

// Writes replacement over the first characters of text, stopping at the end of either; the
// length of text never changes.
void overlay_text(char* text, const char* replacement);

// Reverses text in place.
void reverse_text(char* text);

// Room number_text needs: "-32767" and the NUL.
inline constexpr std::size_t number_text_size = 7;

// Writes the decimal text of n (-32767..32767) into buffer.
void number_text(std::int16_t n, char* buffer, std::size_t capacity);
template <std::size_t N>
void number_text(std::int16_t n, char (&buffer)[N]) {
    static_assert(N >= number_text_size, "number_text needs 7 bytes");
    number_text(n, buffer, N);
}

// Letters of a without a partner in b, plus letters of b left over, plus the length difference.
// b is worked on in a 24-byte copy: only its first 23 characters take part.
std::int16_t letter_distance(const char* a, const char* b);

// 0 when a equals b; otherwise max(length a, length b) minus the index of the first difference.
inline std::int16_t tail_difference(const char* a, const char* b) {
    int i = 0;
    while (a[i] == b[i]) {
        if (a[i] == '\0') return 0;
        ++i;
    }
    int la = i;
    while (a[la] != '\0') ++la;
    int lb = i;
    while (b[lb] != '\0') ++lb;
    return static_cast<std::int16_t>((la > lb ? la : lb) - i);
}

// Plain ASCII character classes; bytes 128..255 belong to none.
inline int is_digit(char c) {
    return c >= '0' && c <= '9' ? 1 : 0;
}
inline int is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0;
}
inline int is_lower(char c) {
    return c >= 'a' && c <= 'z' ? 1 : 0;
}

}  // namespace tolm

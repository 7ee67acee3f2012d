#include "phonetic/text.h"

#include <cstring>

namespace tolm {

namespace {

// Work area sizes the callers rely on.
constexpr std::size_t insert_work_size = 110;
constexpr std::size_t distance_work_size = 24;

std::int16_t abs16(int v) {
    return static_cast<std::int16_t>(v < 0 ? -v : v);
}

}  // namespace

std::int16_t text_length(const char* text) {
    return static_cast<std::int16_t>(std::strlen(text));
}

void copy_text(const char* source, char* destination, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t i = 0;
    for (; i + 1 < capacity && source[i] != '\0'; ++i) destination[i] = source[i];
    destination[i] = '\0';
}

int same_text(const char* a, const char* b) {
    return std::strcmp(a, b) == 0 ? 1 : 0;
}

int has_prefix(const char* prefix, const char* text) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        if (*prefix != *text) return 0;
    }
    return 1;
}

int has_suffix(const char* suffix, const char* text) {
    const std::int16_t s = text_length(suffix);
    const std::int16_t t = text_length(text);
    if (s > t) return 0;
    return same_text(suffix, text + (t - s));
}

std::int16_t char_pos(char character, const char* text) {
    if (character == '\0') return 0;
    for (std::int16_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] == character) return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

int match_dots(const char* pattern, const char* text) {
    for (std::size_t i = 0; pattern[i] != '\0'; ++i) {
        if (text[i] == '\0') return 0;
        if (pattern[i] != '.' && pattern[i] != text[i]) return 0;
    }
    return 1;
}

std::int16_t find_pattern(const char* pattern, const char* text) {
    const std::int16_t p = text_length(pattern);
    const std::int16_t t = text_length(text);
    if (t < p || p < 1) return 0;
    if (t == p) return static_cast<std::int16_t>(match_dots(pattern, text));
    for (std::int16_t s = 0; s <= t - p; ++s) {
        if (match_dots(pattern, text + s)) return static_cast<std::int16_t>(s + 1);
    }
    return 0;
}

void insert_text(char* text, std::int16_t position, const char* inserted, std::size_t capacity) {
    if (capacity == 0) return;
    const std::int16_t length = text_length(text);
    if (position < 0) position = 0;
    if (position > length) position = length;

    char tail[insert_work_size];
    copy_text(text + position, tail);

    std::size_t at = static_cast<std::size_t>(position);
    for (const char* s = inserted; *s != '\0' && at + 1 < capacity; ++s) text[at++] = *s;
    for (const char* s = tail; *s != '\0' && at + 1 < capacity; ++s) text[at++] = *s;
    if (at >= capacity) at = capacity - 1;
    text[at] = '\0';
}

void cut_front(char* text, std::int16_t n) {
    const std::int16_t length = text_length(text);
    if (n <= 0) return;
    if (n > length) n = length;
    std::memmove(text, text + n, static_cast<std::size_t>(length - n) + 1);
}

void overlay_text(char* text, const char* replacement) {
    for (; *text != '\0' && *replacement != '\0'; ++text, ++replacement) *text = *replacement;
}

void reverse_text(char* text) {
    std::int16_t i = 0;
    std::int16_t j = static_cast<std::int16_t>(text_length(text) - 1);
    for (; i < j; ++i, --j) {
        const char c = text[i];
        text[i] = text[j];
        text[j] = c;
    }
}

void number_text(std::int16_t n, char* buffer, std::size_t capacity) {
    if (capacity < number_text_size) {
        if (capacity > 0) buffer[0] = '\0';
        return;
    }
    int value = n < 0 ? -static_cast<int>(n) : n;
    std::size_t i = 0;
    do {
        buffer[i++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && i + 1 < capacity);
    if (n < 0 && i + 1 < capacity) buffer[i++] = '-';
    buffer[i] = '\0';
    reverse_text(buffer);
}

std::int16_t letter_distance(const char* a, const char* b) {
    char w[distance_work_size];
    copy_text(b, w);
    int count = 0;
    for (const char* ch = a; *ch != '\0'; ++ch) {
        const std::int16_t at = char_pos(*ch, w);
        if (at != 0) {
            w[at - 1] = '.';
        } else {
            ++count;
        }
    }
    for (const char* ch = w; *ch != '\0'; ++ch) {
        if (*ch != '.') ++count;
    }
    return static_cast<std::int16_t>(count + abs16(text_length(a) - text_length(b)));
}

std::int16_t tail_difference(const char* a, const char* b) {
    std::int16_t i = 0;
    while (a[i] == b[i]) {
        if (a[i] == '\0') return 0;
        ++i;
    }
    const std::int16_t la = text_length(a);
    const std::int16_t lb = text_length(b);
    return static_cast<std::int16_t>((la > lb ? la : lb) - i);
}

int is_digit(char c) {
    return c >= '0' && c <= '9' ? 1 : 0;
}

int is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0;
}

int is_lower(char c) {
    return c >= 'a' && c <= 'z' ? 1 : 0;
}

}  // namespace tolm

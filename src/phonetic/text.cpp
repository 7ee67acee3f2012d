/*
 * Implements the longer text primitives: suffix and dot-pattern search, bounded insertion, front
 * cutting, overlay, reversal, decimal formatting and a letter-count distance. Each works in place
 * on caller buffers and uses fixed stack work areas instead of allocating.
 */
#include "phonetic/text.h"

#include <cstring>

namespace tolm {

namespace {

// Work area sizes the callers rely on.
constexpr std::size_t insert_work_size = 110;
// Holds b's work copy in letter_distance: 23 characters and the NUL.
constexpr std::size_t distance_work_size = 24;

std::int16_t abs16(int v) {
    return static_cast<std::int16_t>(v < 0 ? -v : v);
}

}  // namespace

int has_suffix(const char* suffix, const char* text) {
    const std::int16_t s = text_length(suffix);
    const std::int16_t t = text_length(text);
    if (s > t) return 0;
    return same_text(suffix, text + (t - s));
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
    // Equal lengths allow only one alignment, so a match returns 1, which is the 1-based start.
    if (t == p) return static_cast<std::int16_t>(match_dots(pattern, text));
    // Tries each start in turn: "b.d" in "abcd" fails at 0 and matches at 1, so the result is 2.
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

    // The tail is saved before the insertion overwrites it, and copy_text cuts it to 109
    // characters.
    char tail[insert_work_size];
    copy_text(text + position, tail);

    std::size_t at = static_cast<std::size_t>(position);
    // Both loops stop at capacity - 1 to leave room for the NUL: "cat" at 1 with "ha" and capacity
    // 8 gives "chaat".
    for (const char* s = inserted; *s != '\0' && at + 1 < capacity; ++s) text[at++] = *s;
    for (const char* s = tail; *s != '\0' && at + 1 < capacity; ++s) text[at++] = *s;
    if (at >= capacity) at = capacity - 1;
    text[at] = '\0';
}

void cut_front(char* text, std::int16_t n) {
    const std::int16_t length = text_length(text);
    if (n <= 0) return;
    if (n > length) n = length;
    // The ranges overlap, so memmove is used, and the + 1 moves the NUL as well.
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
    // Digits come out least significant first and the text is reversed at the end: -305 is built
    // as "503-" and becomes "-305".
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
    int m = 0;
    bool dot = false;
    // Only b's first 23 characters are copied, while lb below still counts b's full length.
    for (; m + 1 < static_cast<int>(distance_work_size) && b[m] != '\0'; ++m) {
        w[m] = b[m];
        dot |= b[m] == '.';
    }
    int lb = m;
    while (b[lb] != '\0') ++lb;
    int la = 0;
    while (a[la] != '\0') dot |= a[la++] == '.';
    int count = 0;
    if (!dot) {
        // Without a '.' in either text no mark is ever matched, so a letter finds a partner
        // exactly while b's work copy has one of its kind left: count them by kind.
        std::uint8_t left[256] = {};
        for (int j = 0; j < m; ++j) ++left[static_cast<unsigned char>(w[j])];
        int matched = 0;
        for (int i = 0; i < la; ++i) {
            std::uint8_t& n = left[static_cast<unsigned char>(a[i])];
            const int found = n != 0 ? 1 : 0;
            n = static_cast<std::uint8_t>(n - found);
            matched += found;
        }
        count = la - matched + m - matched;
    } else {
        for (int i = 0; i < la; ++i) {
            int j = 0;
            while (j < m && w[j] != a[i]) ++j;
            if (j < m) {
                w[j] = '.';
            } else {
                ++count;
            }
        }
        for (int j = 0; j < m; ++j) {
            if (w[j] != '.') ++count;
        }
    }
    // For a "cat" and b "cart", the unmatched r counts 1 and the length difference adds 1, giving
    // 2.
    return static_cast<std::int16_t>(count + abs16(la - lb));
}

}  // namespace tolm

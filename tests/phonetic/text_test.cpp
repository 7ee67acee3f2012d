/*
 * Covers the string helpers used by the phonetic code: searches that answer with 1-based positions
 * or 0, predicates that return 1 or 0, in-place editing, number formatting and two distances
 * between words. A separate case checks that editing and copying stop at the end of the buffer.
 */
#include "phonetic/text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolm {
namespace {

TEST(Text, SearchesAndPredicates) {
    // char_pos gives the 1-based place of the first match, 0 when there is none, and never finds
    // the terminator.
    EXPECT_EQ(char_pos('x', ""), 0);
    EXPECT_EQ(char_pos('b', "abcb"), 2);
    EXPECT_EQ(char_pos('\0', "abc"), 0);

    // The first argument is the prefix or suffix looked for in the second, and an empty one always
    // matches.
    EXPECT_EQ(has_prefix("", "abc"), 1);
    EXPECT_EQ(has_prefix("abc", "abc"), 1);
    EXPECT_EQ(has_prefix("abcd", "abc"), 0);
    EXPECT_EQ(has_suffix("bc", "abc"), 1);
    EXPECT_EQ(has_suffix("abcd", "bcd"), 0);
    EXPECT_EQ(has_suffix("", "abc"), 1);
    EXPECT_EQ(has_suffix("abc", "abc"), 1);

    EXPECT_EQ(same_text("", ""), 1);
    EXPECT_EQ(same_text("ab", "abc"), 0);
    EXPECT_EQ(same_text("abc", "ab"), 0);

    // Each '.' in the pattern matches any one character, and the text may run on past the pattern
    // but may not end before it.
    EXPECT_EQ(match_dots("sh.n", "shin"), 1);
    EXPECT_EQ(match_dots("sh.n", "shine"), 1);
    EXPECT_EQ(match_dots("sh.n", "sh"), 0);
    EXPECT_EQ(match_dots("sh.", "sh"), 0);  // a dot past the end fails too

    // find_pattern gives the 1-based start of the first match, and 0 for an empty pattern or one
    // longer than the text.
    EXPECT_EQ(find_pattern("", "abc"), 0);
    EXPECT_EQ(find_pattern("abcd", "abc"), 0);
    EXPECT_EQ(find_pattern("b.", "abc"), 2);
    EXPECT_EQ(find_pattern("a.c", "abc"), 1);
    EXPECT_EQ(find_pattern("c", "abc"), 3);
    EXPECT_EQ(find_pattern("x.", "abc"), 0);

    // Only ASCII letters count: '@' and '[' sit just outside 'A' to 'Z', and byte 0xE9 is refused.
    EXPECT_EQ(is_letter('A') + is_letter('z') + is_letter('@') + is_letter('['), 2);
    EXPECT_EQ(is_lower('a') + is_lower('Z'), 1);
    EXPECT_EQ(is_digit('0') + is_digit('9') + is_digit('a'), 2);
    EXPECT_EQ(is_letter(static_cast<char>(0xE9)), 0);
}

TEST(Text, Editing) {
    char t[16] = "bcd";
    // The insert position is a 0-based index, and inserting at the length appends.
    insert_text(t, 0, "a");
    EXPECT_STREQ(t, "abcd");
    insert_text(t, 4, "ef");
    EXPECT_STREQ(t, "abcdef");
    insert_text(t, 2, "XY");
    EXPECT_STREQ(t, "abXYcdef");

    cut_front(t, 2);
    EXPECT_STREQ(t, "XYcdef");
    cut_front(t, 6);
    EXPECT_STREQ(t, "");

    char o[8] = "abcdef";
    // overlay_text writes over the front of the text and never past its end, so 'xyz' over 'ab'
    // keeps two letters.
    overlay_text(o, "xy");
    EXPECT_STREQ(o, "xycdef");
    char s[8] = "ab";
    overlay_text(s, "xyz");
    EXPECT_STREQ(s, "xy");

    char r[8] = "abcd";
    reverse_text(r);
    EXPECT_STREQ(r, "dcba");
    char r3[8] = "abc";
    reverse_text(r3);
    EXPECT_STREQ(r3, "cba");
}

TEST(Text, WritesStayInsideTheBuffer) {
    char small[6] = "abc";
    // The array bounds insert_text: six bytes hold five characters and the terminator, so the last
    // 'c' is lost.
    insert_text(small, 1, "XYZ");  // "aXYZbc" needs 7 bytes
    EXPECT_STREQ(small, "aXYZb");

    char guarded[12];
    std::memset(guarded, '#', sizeof guarded);
    // Size 5 keeps four characters and the terminator, leaving guarded[5] untouched.
    copy_text("abcdefghij", guarded, 5);
    EXPECT_STREQ(guarded, "abcd");
    EXPECT_EQ(guarded[5], '#');

    // A tail longer than the 110-byte work area is cut, not overrun.
    char big[200];
    std::memset(big, 'x', 150);
    big[150] = '\0';
    insert_text(big, 0, "ab");
    // The 111 characters are the two inserted letters followed by 109 of the 150 x's.
    EXPECT_EQ(text_length(big), 111);
}

TEST(Text, NumberText) {
    struct Case {
        std::int16_t n;
        const char* text;
    };
    // Zero, a single digit, both signs and the largest magnitudes are each written with no
    // padding.
    for (const Case& c : {Case{0, "0"}, Case{-45, "-45"}, Case{600, "600"}, Case{32767, "32767"},
                          Case{-32767, "-32767"}, Case{7, "7"}}) {
        char buffer[number_text_size];
        number_text(c.n, buffer);
        EXPECT_STREQ(buffer, c.text) << c.n;
    }
}

TEST(Text, Distances) {
    struct Case {
        const char* a;
        const char* b;
        int letters;
        int tail;
    };
    const Case
        cases[] =
            {
                {"abc", "abc", 0, 0}, {"abc", "abd", 2, 1},  {"ab", "abcd", 4, 2},
                {"abc", "xbc", 2, 3}, {"cat", "cart", 2, 2}, {"", "", 0, 0},
                {"aab", "ab", 2, 2},  // the second a has no partner; length differs by one
                {"a.", "a.", 0, 0},   // a dot of b is never counted as left over
            };
    // In every row tail_difference is the longer length minus the shared leading letters: 'cat'
    // and 'cart' share 'ca', so 4 - 2 = 2.
    for (const Case& c : cases) {
        EXPECT_EQ(letter_distance(c.a, c.b), c.letters) << c.a << " / " << c.b;
        EXPECT_EQ(tail_difference(c.a, c.b), c.tail) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace tolm

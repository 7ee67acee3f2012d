/*
 * Checks that prefix_code with prefix_encode turns a word's leading letters into one code
 * character. It also checks that prefix_expand turns that character back into letters, keeping
 * within the buffer it is given.
 */
#include "dict/prefix_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "phonetic/text.h"

namespace tolm {
namespace {

TEST(PrefixCodes, EncodeAndExpand) {
    struct Case {
        const char* word;
        const char* encoded;
        const char* expanded;  // the encoded word expanded again
    };
    // Expanding does not always give back the word: "konvert" and "convert" share a code that
    // expands to the c-form.
    const Case cases[] = {
        {"chrome", "|ome", "chrome"},    {"international", "~ernational", "international"},
        {"konvert", "]vert", "convert"}, {"komit", "[it", "comit"},
        {"sphere", "sphere", "sphere"},  {"un", "}", "un"},
        {"transit", "<it", "transit"},   {"trip", ">ip", "trip"},
        {"under", "{", "under"},         {"grab", "\030b", "grab"},
        {"cat", "cat", "cat"},           {"", "", ""},
    };
    for (const Case& c : cases) {
        char word[32];
        copy_text(c.word, word);
        prefix_code(prefix_encode, word, sizeof word);
        EXPECT_STREQ(word, c.encoded) << c.word;
        prefix_code(prefix_expand, word, sizeof word);
        EXPECT_STREQ(word, c.expanded) << c.word;
    }
}

TEST(PrefixCodes, ExpandLooksOnlyAtTheFirstCharacter) {
    char word[16] = "a}b";
    prefix_code(prefix_expand, word, sizeof word);
    EXPECT_STREQ(word, "a}b");
}

TEST(PrefixCodes, ExpansionIsBoundedByTheBuffer) {
    char word[8] = "{stand";  // "understand" needs 11 bytes
    word[7] = '#';
    // With size 7, six characters and the terminator fit, giving "unders". The '#' at index 7
    // shows nothing was written past the bound.
    prefix_code(prefix_expand, word, 7);
    EXPECT_STREQ(word, "unders");
    EXPECT_EQ(word[7], '#');
}

}  // namespace
}  // namespace tolm

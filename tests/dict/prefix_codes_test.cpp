#include "dict/prefix_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phonetic/text.h"

namespace tolm {
namespace {

TEST(PrefixCodes, TableBytesInOrder) {
    const unsigned char expected[prefix_count] = {
        63, 75, 21, 20, 124, 33, 69, 70, 91,  93,  17,  18, 11, 12, 14, 65, 66, 67, 68,
        71, 72, 76, 74, 24,  44, 73, 64, 126, 35,  40,  23, 36, 37, 38, 42, 45, 58, 94,
        95, 43, 61, 22, 96,  59, 47, 60, 62,  123, 125, 83, 84, 85, 86, 87, 88, 89, 90,
    };
    ASSERT_EQ(std::strlen(prefix_codes), static_cast<std::size_t>(prefix_count));
    for (int i = 0; i < prefix_count; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(prefix_codes[i]), expected[i]) << prefix_texts[i];
    }
}

TEST(PrefixCodes, EncodeAndExpand) {
    struct Case {
        const char* word;
        const char* encoded;
        const char* expanded;  // the encoded word expanded again
    };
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
    prefix_code(prefix_expand, word, 7);
    EXPECT_STREQ(word, "unders");
    EXPECT_EQ(word[7], '#');
}

}  // namespace
}  // namespace tolm

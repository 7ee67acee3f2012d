/*
 * Checks has_word_shape, which accepts text that starts with an ASCII letter followed by letters,
 * blanks, apostrophes or hyphens, and lower_word, which lowers only 'A' to 'Z' within the length
 * it is given.
 */
#include "phonetic/word_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace tolm {
namespace {

TEST(WordRule, ShapeIsALetterThenWordCharacters) {
    const struct {
        std::string text;
        int shaped;
    } cases[] = {
        {"phone", 1},     {"New York", 1}, {"o'clock", 1},   {"add-on ", 1}, {"x", 1},
        {"", 0},          {"'tis", 0},     {" a", 0},        {"-ish", 0},    {"2nd", 0},
        {"rock&roll", 0}, {"caf\xe9", 0},  {"tab\there", 0},
    };
    for (const auto& c : cases) {
        // A trailing blank passes, but a leading apostrophe, blank, hyphen or digit refuses the
        // text, and so does a '&', byte 0xE9 or a tab anywhere in it.
        EXPECT_EQ(has_word_shape(c.text.data(), c.text.size()), c.shaped) << c.text;
    }
    // The shape says nothing of the length: the limit is the caller's to hold.
    const std::string long_word(word_max + 1, 'a');
    EXPECT_EQ(has_word_shape(long_word.data(), long_word.size()), 1);
}

TEST(WordRule, LowerCasingTouchesOnlyCapitalLetters) {
    std::string word = "McDonald's O-Z @[`{";
    lower_word(word.data(), word.size());
    EXPECT_EQ(word, "mcdonald's o-z @[`{");
    char bounded[] = "ABC";
    // Only the first two bytes are lowered, because the third lies past the given length.
    lower_word(bounded, 2);
    EXPECT_STREQ(bounded, "abC");
}

}  // namespace
}  // namespace tolm

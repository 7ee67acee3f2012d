/*
 * Checks that expand_phrases rewrites a gloss in place, turning code characters into their
 * phrases, and that it never writes beyond the size it is given.
 */
#include "dict/phrase_codes.h"

#include <gtest/gtest.h>

#include "phonetic/text.h"

namespace tolm {
namespace {

TEST(PhraseCodes, Expansion) {
    struct Case {
        const char* gloss;
        const char* expanded;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"\007", "American "},
        {"fruit@a tree", "fruit of a tree"},
        {"}act \001go[come", "the act to go and come"},
        {"]cats\\dogs", "relating to cats or dogs"},
        {"\014\014", "great great "},
        {"", ""},
    };
    for (const Case& c : cases) {
        char gloss[102];
        copy_text(c.gloss, gloss);
        expand_phrases(gloss, sizeof gloss);
        EXPECT_STREQ(gloss, c.expanded) << c.gloss;
    }
}

TEST(PhraseCodes, ExpansionIsBoundedByTheBuffer) {
    // A size of 11 leaves room for 10 characters and the terminator, so "relating t" is kept. The
    // byte at index 11 must stay '#' to show nothing was written past the bound.
    char gloss[12] = "]]";  // two "relating to " would need 25 bytes
    gloss[11] = '#';
    expand_phrases(gloss, 11);
    EXPECT_STREQ(gloss, "relating t");
    EXPECT_EQ(gloss[11], '#');
}

}  // namespace
}  // namespace tolm

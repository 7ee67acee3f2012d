#include "phonetic/sound_key.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolm {
namespace {

TEST(SoundKey, Alphabets) {
    EXPECT_EQ(std::strlen(consonant_alphabet), 18u);
    ASSERT_EQ(std::strlen(lead_alphabet), 69u);
    // Spot checks of positions the dictionary format depends on.
    EXPECT_EQ(lead_alphabet[0], 'a');
    EXPECT_EQ(lead_alphabet[4], 0x15);
    EXPECT_EQ(lead_alphabet[11], 0x29);
    EXPECT_EQ(lead_alphabet[41], 0x2D);
    EXPECT_EQ(lead_alphabet[51], 0x27);
    EXPECT_EQ(lead_alphabet[68], 'z');
}

TEST(SoundKey, Formula) {
    struct Case {
        const char* code;
        SoundKey key;
    };
    const Case cases[] = {
        {"", 0},       {"b", 1600},   {"bk", 1660},   {"bkx", 1678}, {"\025", 2000}, {"zxx", 27978},
        {"bak", 1603}, {"bzk", 1603}, {"bkxx", 1678}, {"c", 0},      {"?", 800},     {")m", 5000},
    };
    for (const Case& c : cases) EXPECT_EQ(make_sound_key(c.code), c.key) << c.code;
}

}  // namespace
}  // namespace tolm

/*
 * Pins make_sound_key on short codes: a fourth consonant changes nothing ('bkx' and 'bkxx' both
 * give 1678), and the empty code and 'c' both give 0.
 */
#include "phonetic/sound_key.h"

#include <gtest/gtest.h>

namespace tolm {
namespace {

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

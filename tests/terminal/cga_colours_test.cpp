/*
 * Checks the colour mapping in both directions for all sixteen CGA colours. CGA puts blue in bit 0
 * and red in bit 2, and ANSI puts them the other way round. The mapping swaps those two bits and
 * keeps green and the brightness bit 8.
 */
#include "terminal/cga_colours.h"

#include <gtest/gtest.h>

namespace tolm {
namespace {

TEST(CgaColours, EachCgaColourShowsAsTheAnsiColourOfTheSameName) {
    // ANSI order: black, red, green, yellow, blue, magenta, cyan, white.
    struct Case {
        const char* name;
        int cga;
        int ansi;
    };
    const Case cases[] = {
        {"black", 0, 0},         {"blue", 1, 4},
        {"green", 2, 2},         {"cyan", 3, 6},
        {"red", 4, 1},           {"magenta", 5, 5},
        {"brown", 6, 3},         {"light grey", 7, 7},
        {"dark grey", 8, 8},     {"light blue", 9, 12},
        {"light green", 10, 10}, {"light cyan", 11, 14},
        {"light red", 12, 9},    {"light magenta", 13, 13},
        {"yellow", 14, 11},      {"white", 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ansi_of_cga(c.cga), c.ansi);
        // Checking the inverse as well shows the two functions undo each other for every code from
        // 0 to 15.
        EXPECT_EQ(cga_of_ansi(c.ansi), c.cga);
    }
}

}  // namespace
}  // namespace tolm

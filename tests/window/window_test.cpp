// The window drawn on a fresh emulated PC, in every colour scheme, cell by cell.
#include <gtest/gtest.h>

#include <ostream>

#include "calls/program_data.h"
#include "calls/screen.h"
#include "pc/pc.h"
#include "support/case_names.h"
#include "window/colour_scheme.h"
#include "window/key_script.h"
#include "window/window.h"
#include "window/window_picture.h"

namespace tolm {
namespace {

struct SchemeCase {
    const char* what;
    const char* options;
    WindowColours colours;
};

// Shows a case's colour options when it fails.
void PrintTo(const SchemeCase& c, std::ostream* out) {
    *out << '"' << c.options << '"';
}

class WindowTest : public ::testing::TestWithParam<SchemeCase> {
  protected:
    WindowTest() {
        reset_pc(pc, "/nonexistent/bin");
        load_program_data(pc);
    }
    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    Pc& pc = *holder;
};

TEST_P(WindowTest, MatchesTheLayoutAndTouchesNothingOutside) {
    ColourScheme scheme = default_colour_scheme;
    for (const char* o = GetParam().options; *o != '\0'; ++o) {
        ASSERT_TRUE(apply_colour_option(scheme, *o));
    }
    // What the window is drawn over.
    for (std::uint16_t cell = 0; cell < 80 * 25; ++cell) {
        write_byte(pc, FarAddress{colour_video_segment, static_cast<std::uint16_t>(cell * 2)},
                   static_cast<std::uint8_t>('a' + cell / 80));
        write_byte(pc, FarAddress{colour_video_segment, static_cast<std::uint16_t>(cell * 2 + 1)},
                   0x07);
    }
    read_video_mode(pc);
    set_clear_attribute(pc, scheme.window_attribute);
    draw_main_window(pc, scheme);

    const Screen screen = capture(pc);
    expect_main_window(screen, GetParam().colours);
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(screen.text(row, 0, 12), std::string(12, static_cast<char>('a' + row)));
        EXPECT_EQ(screen.text(row, 67, 13), std::string(13, static_cast<char>('a' + row)));
        EXPECT_TRUE(screen.attribute_over(row, 0, 12, 0x07));
        EXPECT_TRUE(screen.attribute_over(row, 67, 13, 0x07));
    }
}

// The attributes as the colour table lists them: window, banner, text, help, scan hit, caption,
// next-word field. A later option overwrites only the bytes it sets.
INSTANTIATE_TEST_SUITE_P(
    Schemes, WindowTest,
    ::testing::Values(SchemeCase{"Default", "", {0x1A, 0x1C, 0x1A, 0x1B, 0x1E, 0x1F, 0x4E}},
                      SchemeCase{"T", "T", {0x6E, 0x6B, 0x6A, 0x6B, 0x6E, 0x6F, 0x4E}},
                      SchemeCase{"B", "B", {0x0E, 0x0C, 0x0A, 0x0B, 0x0E, 0x0F, 0x4E}},
                      SchemeCase{"R", "R", {0x4E, 0x47, 0x4A, 0x4B, 0x4E, 0x4F, 0x1E}},
                      SchemeCase{"RT", "RT", {0x6E, 0x6B, 0x6A, 0x6B, 0x6E, 0x6F, 0x1E}}),
    NamedByWhat());

TEST(ColourOption, OtherCharactersChangeNothing) {
    for (const char option : {'t', 'b', 'r', 'x', '*', '\0'}) {
        ColourScheme scheme = default_colour_scheme;
        EXPECT_FALSE(apply_colour_option(scheme, option));
        EXPECT_EQ(scheme.text_mask, 0);
        EXPECT_EQ(scheme.window_attribute, 0x1A);
    }
}

}  // namespace
}  // namespace tolm

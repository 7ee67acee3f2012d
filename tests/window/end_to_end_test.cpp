// A whole session of the real program in a real terminal: a misspelt word, its entry, browsing,
// a scan, Esc, and the terminal as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/eventually.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;

class SessionEndToEnd : public ::testing::Test {
  protected:
    SessionEndToEnd() {
        fs::create_directories(folder / "dict");
        fs::copy_file(fs::path(FIXTURE_DIR) / "small" / "tolm.dat", folder / "dict" / "tolm.dat");
    }

    // Runs the program with argument in the folder, noting the terminal's settings before and
    // after it and its exit status.
    std::string command(const std::string& argument) const {
        return "cd " + quoted(folder.string()) +
               " && printf 'before-tolm\\n' && stty -g > before; " + quoted(TOLM_PATH) + " " +
               argument + "; echo tolm-ended-$?; stty -g > after; sleep 60";
    }

    const TempFolder temp_folder{"e2e"};
    fs::path folder = temp_folder.path();
};

TEST_F(SessionEndToEnd, LookUpBrowseScanAndLeave) {
    Tmux tmux(command("C:dict"), 90, 28);
    ASSERT_TRUE(tmux.wait_for("**  TOLM  5.0  **")) << tmux.screen();
    // The window is drawn where it belongs: the main frame's top left corner at column 12.
    EXPECT_EQ(tmux.screen().find("            ╔══"), 0u) << tmux.screen();

    tmux.keys("m i s t e r y Enter");
    ASSERT_TRUE(tmux.wait_for("something that is hard to understand or explain")) << tmux.screen();
    const std::string result = tmux.screen();
    EXPECT_NE(line_with(result, "mistery").find("**"), std::string::npos) << result;
    EXPECT_NE(line_with(result, "mistery").find("mystery"), std::string::npos) << result;
    EXPECT_NE(result.find("mysteries"), std::string::npos) << result;

    tmux.keys("f o n n Enter");
    ASSERT_TRUE(tmux.wait_for("a device for talking")) << tmux.screen();
    tmux.keys("Right");
    ASSERT_TRUE(tmux.wait_for("Browse Mode")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("not a word"), std::string::npos) << tmux.screen();

    tmux.keys("Down");
    ASSERT_TRUE(tmux.wait_for("EXPLICIT SCAN")) << tmux.screen();
    tmux.keys("f o o t Enter");
    ASSERT_TRUE(tmux.wait_for("..END of FILE..")) << tmux.screen();
    const std::string scan = tmux.screen();
    EXPECT_NE(line_with(scan, "to move fast on foot").find("run"), std::string::npos) << scan;
    EXPECT_NE(line_with(scan, "to go on foot").find("walk"), std::string::npos) << scan;
    EXPECT_NE(scan.find("Awaiting Input"), std::string::npos) << scan;

    // Any key clears the hits for the next scan text; Esc then goes back to look-up mode.
    tmux.keys("x");
    ASSERT_TRUE(eventually([&] { return !tmux.shows("..END of FILE.."); })) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("This is LOOK-UP mode.")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
    ASSERT_TRUE(eventually([&] { return holds_whole_lines(folder / "after"); }));
    EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_NE(tmux.screen().find("before-tolm"), std::string::npos);
    EXPECT_EQ(read_text_file(folder / "after"), read_text_file(folder / "before"));
}

TEST_F(SessionEndToEnd, AMissingDatabaseIsNamedAndNothingIsDrawn) {
    Tmux tmux(command("C:nowhere"), 90, 28);
    ASSERT_TRUE(tmux.wait_for("tolm-ended-3")) << tmux.screen();
    ASSERT_TRUE(eventually([&] { return holds_whole_lines(folder / "after"); }));
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find(" ** ERROR- C:nowhere\\tolm.dat not found."), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("TOLM  5.0"), std::string::npos) << screen;
    EXPECT_EQ(read_text_file(folder / "after"), read_text_file(folder / "before"));
}

}  // namespace
}  // namespace tolm

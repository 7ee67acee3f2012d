// The resident copy as the host of a shell in a real terminal: typing reaches the shell, Alt+J
// opens the window over the shell's screen, Esc gives it back exactly, a second copy finds the
// first, and exit ends it all with the terminal as it was.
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

class ResidentEndToEnd : public ::testing::Test {
  protected:
    ResidentEndToEnd() {
        fs::create_directories(folder / "dict");
        fs::copy_file(fs::path(FIXTURE_DIR) / "small" / "tolm.dat", folder / "dict" / "tolm.dat");
    }

    const TempFolder temp_folder{"resident"};
    fs::path folder = temp_folder.path();
};

TEST_F(ResidentEndToEnd, HostsAShellAndPopsUpOverIt) {
    const std::string tolm = quoted(TOLM_PATH);
    Tmux tmux("cd " + quoted(folder.string()) + " && stty -g > before; SHELL=/bin/sh PS1='$ ' " +
                  tolm + " '*j' C:dict; echo host-ended-$?; stty -g > after; sleep 60",
              90, 28);
    // The shell's first prompt, so that what is typed next is not echoed ahead of it.
    ASSERT_TRUE(tmux.wait_for("TOLM is now resident.\n$")) << tmux.screen();

    tmux.keys("'echo hello-shell' Enter");
    // The shell's next prompt follows its output (capture-pane drops the blank after "$").
    ASSERT_TRUE(tmux.wait_for("\nhello-shell\n$")) << tmux.screen();
    const std::string shell_screen = tmux.screen();

    tmux.keys("M-j");
    ASSERT_TRUE(tmux.wait_for("**  TOLM  5.0  **")) << tmux.screen();
    tmux.keys("w a l k i n Enter");
    ASSERT_TRUE(tmux.wait_for("to go on foot")) << tmux.screen();

    tmux.keys("Escape");
    EXPECT_TRUE(eventually([&] { return tmux.screen() == shell_screen; }))
        << tmux.screen() << "\n---\n"
        << shell_screen;

    tmux.keys("'echo typing-goes-on' Enter");
    ASSERT_TRUE(tmux.wait_for("\ntyping-goes-on")) << tmux.screen();

    tmux.keys("'" + tolm + " *k C:dict' Enter");
    ASSERT_TRUE(tmux.wait_for("TOLM is already resident. Use <Alt>j")) << tmux.screen();

    tmux.keys("'exit 7' Enter");
    ASSERT_TRUE(tmux.wait_for("host-ended-7")) << tmux.screen();
    ASSERT_TRUE(eventually([&] { return holds_whole_lines(folder / "after"); }));
    EXPECT_EQ(read_text_file(folder / "before"), read_text_file(folder / "after"));
}

TEST_F(ResidentEndToEnd, NotFoundOutsideTheHostsShell) {
    const std::string tolm = quoted(TOLM_PATH);
    Tmux tmux("cd " + quoted(folder.string()) + " && env -u TOLM_RESIDENT " + tolm +
                  " '*k' C:nowhere; echo ended-$?; sleep 60",
              90, 28);
    // Without a resident copy the check finds nothing and the path is tried.
    ASSERT_TRUE(tmux.wait_for("ended-3")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("C:nowhere\\tolm.dat not found."), std::string::npos)
        << tmux.screen();
}

}  // namespace
}  // namespace tolm

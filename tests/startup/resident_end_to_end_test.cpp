// The resident copy as the host of a shell in a real terminal: typing reaches the shell, Alt+J
// opens the window over the shell's screen, Esc gives it back exactly, a second copy finds the
// first, and exit ends it all with the terminal as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/tmux.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;

class ResidentEndToEnd : public ::testing::Test {
  protected:
    ResidentEndToEnd() {
        char pattern[] = "/tmp/tolm-resident-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directories(folder / "dict");
        fs::copy_file(fs::path(FIXTURE_DIR) / "small" / "tolm.dat", folder / "dict" / "tolm.dat");
    }
    ~ResidentEndToEnd() override { fs::remove_all(folder); }

    fs::path folder;
};

// Waits until the screen is exactly text; false after ten seconds.
bool wait_for_screen(const Tmux& tmux, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        if (tmux.screen() == text) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(ResidentEndToEnd, HostsAShellAndPopsUpOverIt) {
    const std::string tolm = quoted(TOLM_PATH);
    Tmux tmux("cd " + quoted(folder.string()) + " && stty -g > before; SHELL=/bin/sh PS1='$ ' " +
                  tolm + " '*j' C:dict; echo host-ended-$?; stty -g > after; sleep 60",
              90, 28);
    ASSERT_TRUE(tmux.wait_for("TOLM is now resident.")) << tmux.screen();

    tmux.keys("'echo hello-shell' Enter");
    ASSERT_TRUE(tmux.wait_for("\nhello-shell")) << tmux.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string shell_screen = tmux.screen();

    tmux.keys("M-j");
    ASSERT_TRUE(tmux.wait_for("**  TOLM  5.0  **")) << tmux.screen();
    tmux.keys("w a l k i n Enter");
    ASSERT_TRUE(tmux.wait_for("to go on foot")) << tmux.screen();

    tmux.keys("Escape");
    EXPECT_TRUE(wait_for_screen(tmux, shell_screen)) << tmux.screen() << "\n---\n" << shell_screen;

    tmux.keys("'echo typing-goes-on' Enter");
    ASSERT_TRUE(tmux.wait_for("\ntyping-goes-on")) << tmux.screen();

    tmux.keys("'" + tolm + " *k C:dict' Enter");
    ASSERT_TRUE(tmux.wait_for("TOLM is already resident. Use <Alt>j")) << tmux.screen();

    tmux.keys("'exit 7' Enter");
    ASSERT_TRUE(tmux.wait_for("host-ended-7")) << tmux.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

// Taking the word out of the window in a real terminal, on the default dictionary: into the
// hosted shell's command line, and onto standard output for a command substitution.
#include <gtest/gtest.h>

#include <string>

#include "support/eventually.h"
#include "support/tmux.h"

namespace tolm {
namespace {

const std::string window_title = "**  TOLM  5.0  **";

// The screen with the first line that ends with from ending with to instead.
std::string with_line_end(std::string screen, const std::string& from, const std::string& to) {
    const std::size_t at = screen.find(from + "\n");
    if (at != std::string::npos) screen.replace(at, from.size(), to);
    return screen;
}

TEST(TakeWordEndToEnd, AResidentCopyTypesTheWordAtTheShellsCursor) {
    Tmux tmux("SHELL=/bin/sh PS1='$ ' " + quoted(TOLM_PATH) + " '*j'; sleep 60", 90, 28);
    ASSERT_TRUE(tmux.wait_for("TOLM is now resident.\n$")) << tmux.screen();
    tmux.type("echo ");
    // capture-pane leaves out the blank at the end of the line.
    ASSERT_TRUE(tmux.wait_for("\n$ echo\n")) << tmux.screen();
    const std::string before = tmux.screen();

    tmux.keys("M-j");
    ASSERT_TRUE(tmux.wait_for(window_title)) << tmux.screen();
    tmux.type("fone");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for("phone")) << tmux.screen();
    tmux.keys("Tab");
    const std::string after = with_line_end(before, "$ echo", "$ echo phone");
    EXPECT_TRUE(eventually([&] { return tmux.screen() == after; })) << tmux.screen() << "\n---\n"
                                                                    << after;
    EXPECT_EQ(tmux.display("#{cursor_x}"), std::to_string(std::string("$ echo phone").size()));

    // The shell got the word as typed keys; the next key goes to it as before.
    tmux.keys("Enter");
    EXPECT_TRUE(tmux.wait_for("$ echo phone\nphone\n$")) << tmux.screen();
}

TEST(TakeWordEndToEnd, APipedSessionWritesTheWordTakenToStandardOutput) {
    Tmux tmux("PS1='$ ' sh", 90, 28);
    ASSERT_TRUE(tmux.wait_for("$")) << tmux.screen();
    const std::string run = "w=$(" + quoted(TOLM_PATH) + "); echo \"status $? [$w]\"";

    tmux.type(run);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for(window_title)) << tmux.screen();
    tmux.type("nashun");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for("nation")) << tmux.screen();
    tmux.keys("Tab");
    EXPECT_TRUE(tmux.wait_for("status 0 [nation]")) << tmux.screen();

    // Leaving without a word: status 1 and nothing written.
    tmux.type(run);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for(window_title)) << tmux.screen();
    tmux.keys("Tab Escape");
    EXPECT_TRUE(tmux.wait_for("status 1 []")) << tmux.screen();
}

}  // namespace
}  // namespace tolm

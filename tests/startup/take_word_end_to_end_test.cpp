// Taking the word out of the window in a real terminal, on the default dictionary: into the
// hosted shell's command line, onto standard output for a command substitution, and through the
// bash and tmux bindings.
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

// With --copy the word also reaches the terminal's clipboard: tmux takes it into a buffer.
TEST(TakeWordEndToEnd, AResidentCopyTypesTheWordAtTheShellsCursor) {
    Tmux tmux("SHELL=/bin/sh PS1='$ ' " + quoted(TOLM_PATH) + " --copy '*j'; sleep 60", 90, 28);
    tmux.tmux("set -g set-clipboard on");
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
    EXPECT_EQ(tmux.tmux("show-buffer"), "phone");
}

TEST(TakeWordEndToEnd, APipedSessionWritesTheWordTakenToStandardOutput) {
    Tmux tmux("PS1='$ ' sh", 90, 28);
    ASSERT_TRUE(tmux.wait_for("$")) << tmux.screen();
    const std::string run = "w=$(" + quoted(TOLM_PATH) + " --copy); echo \"status $? [$w]\"";
    tmux.tmux("set -g set-clipboard on");

    tmux.type(run);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for(window_title)) << tmux.screen();
    tmux.type("nashun");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for("nation")) << tmux.screen();
    tmux.keys("Tab");
    EXPECT_TRUE(tmux.wait_for("status 0 [nation]")) << tmux.screen();
    EXPECT_EQ(tmux.tmux("show-buffer"), "nation");

    // Leaving without a word: status 1 and nothing written.
    tmux.type(run);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for(window_title)) << tmux.screen();
    tmux.keys("Tab Escape");
    EXPECT_TRUE(tmux.wait_for("status 1 []")) << tmux.screen();
}

// Each shell's binding, sourced into a shell without the user's configuration.
TEST(TakeWordEndToEnd, TheShellBindingsInsertTheWordAtTheCursor) {
    struct Case {
        const char* what;
        const char* shell;
        std::string set_up;
    };
    const Case cases[] = {
        {"bash", "bash --norc --noprofile",
         "PS1='$ '; source " + quoted(BINDINGS_DIR "/tolm.bash")},
        {"zsh", "zsh -f", "PS1='$ '; source " + quoted(BINDINGS_DIR "/tolm.zsh")},
        {"fish", "fish --no-config",
         "function fish_prompt; echo -n '$ '; end; source " + quoted(BINDINGS_DIR "/tolm.fish")},
    };
    for (const Case& c : cases) {
        Tmux tmux(std::string("env -u TOLM_RESIDENT ") + c.shell, 90, 28);
        tmux.type(c.set_up);
        tmux.keys("Enter");
        // The new prompt, alone on its line.
        ASSERT_TRUE(tmux.wait_for("\n$\n")) << c.what << "\n" << tmux.screen();
        tmux.type("echo ");
        ASSERT_TRUE(tmux.wait_for("\n$ echo\n")) << c.what << "\n" << tmux.screen();

        tmux.keys("M-j");
        ASSERT_TRUE(tmux.wait_for(window_title)) << c.what << "\n" << tmux.screen();
        tmux.type("sykology");
        tmux.keys("Enter");
        ASSERT_TRUE(tmux.wait_for("psychology")) << c.what << "\n" << tmux.screen();
        tmux.keys("Tab");
        EXPECT_TRUE(tmux.wait_for("\n$ echo psychology\n")) << c.what << "\n" << tmux.screen();
        EXPECT_EQ(tmux.display("#{cursor_x}"),
                  std::to_string(std::string("$ echo psychology").size()))
            << c.what;
        EXPECT_FALSE(tmux.shows(window_title)) << c.what << "\n" << tmux.screen();
    }
}

// The binding in a tmux server of its own, whose client runs in the test's terminal: the popup
// is drawn there, and the word goes to the pane that was active, not to the other one.
TEST(TakeWordEndToEnd, TheTmuxBindingTypesTheWordIntoTheActivePane) {
    Tmux inner("PS1='A$ ' sh", 100, 30);
    inner.tmux("split-window -t main " + quoted("PS1='B$ ' sh"));
    inner.tmux("select-pane -t main:0.0");
    inner.tmux("run-shell " + quoted(BINDINGS_DIR "/tolm.tmux"));
    Tmux client(
        "env -u TMUX " + std::string(TMUX_PATH) + " -L " + inner.socket() + " attach -t main", 100,
        30);
    ASSERT_TRUE(client.wait_for("A$")) << client.screen();
    ASSERT_TRUE(client.wait_for("B$")) << client.screen();

    client.keys("M-j");
    ASSERT_TRUE(client.wait_for(window_title)) << client.screen();
    client.type("nashun");
    client.keys("Enter");
    ASSERT_TRUE(client.wait_for("nation")) << client.screen();
    client.keys("Tab");
    const auto pane = [&](const char* which) {
        return inner.tmux(std::string("capture-pane -p -t main:0.") + which);
    };
    EXPECT_TRUE(eventually([&] { return pane("0").find("A$ nation") != std::string::npos; }))
        << pane("0");
    EXPECT_TRUE(eventually([&] { return !client.shows(window_title); })) << client.screen();
    EXPECT_EQ(pane("1").find("nation"), std::string::npos) << pane("1");
}

}  // namespace
}  // namespace tolm

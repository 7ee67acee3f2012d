// The real program in a real terminal: tmux runs it, send-keys types, capture-pane reads the
// screen back. The terminal must be put back however the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/eventually.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using tolm::eventually;
using tolm::holds_whole_lines;
using tolm::quoted;
using tolm::read_text_file;
using tolm::TempFolder;
using tolm::Tmux;

class EndToEnd : public ::testing::Test {
  protected:
    EndToEnd() {
        fs::create_directories(folder / "dict");
        fs::copy_file(fs::path(FIXTURE_DIR) / "small" / "tolm.dat", folder / "dict" / "tolm.dat");
    }

    // The shell command of a pane: notes the terminal's settings, runs the program on the
    // dictionary in dict (its process id goes to a file), and notes the settings again once it
    // has ended. environment (such as "env LC_ALL=C") comes before the program.
    std::string session_command(const std::string& environment = "",
                                const std::string& arguments = "C:dict") const {
        const std::string dir = quoted(folder.string());
        return "cd " + dir + " && printf 'before-tolm\\n' && stty -g > before && " + environment +
               " sh -c 'echo $$ > pid; exec \"$0\" " + arguments + "' " + quoted(TOLM_PATH) +
               "; echo tolm-ended-$?; stty -g > after; sleep 60";
    }

    const TempFolder temp_folder{"e2e"};
    fs::path folder = temp_folder.path();
};

constexpr const char* title = "**  TOLM  5.0  **";

// After the program ends, however it ends, the shell's screen, the cursor and the terminal's
// settings are as they were.
void expect_terminal_put_back(const Tmux& tmux, const fs::path& folder) {
    EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find("before-tolm"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(title), std::string::npos) << screen;
    // The settings are noted just after the line that says the program ended.
    ASSERT_TRUE(eventually([&] { return holds_whole_lines(folder / "after"); }));
    EXPECT_EQ(read_text_file(folder / "after"), read_text_file(folder / "before"));
    EXPECT_FALSE(read_text_file(folder / "before").empty());
}

TEST_F(EndToEnd, TerminalIsPutBackAfterANormalEnd) {
    Tmux tmux(session_command(), 100, 30);
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    EXPECT_EQ(tmux.display("#{alternate_on}"), "1");
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
    expect_terminal_put_back(tmux, folder);
}

TEST_F(EndToEnd, TerminalIsPutBackWhenASignalEndsTheProgram) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        Tmux tmux(session_command(), 100, 30);
        ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
        const pid_t program = std::stoi(read_text_file(folder / "pid"));
        ASSERT_GT(program, 0);
        ASSERT_EQ(kill(program, signal_number), 0);
        // The signal still ends the program, with the status it gives.
        ASSERT_TRUE(tmux.wait_for("tolm-ended-" + std::to_string(128 + signal_number)))
            << tmux.screen();
        expect_terminal_put_back(tmux, folder);
        fs::remove(folder / "after");
    }
}

TEST_F(EndToEnd, ASmallTerminalGetsAMessageAndTheScreenOnceItGrows) {
    Tmux tmux(session_command(), 60, 20);
    ASSERT_TRUE(tmux.wait_for("TOLM needs a terminal")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("This one: 60x20"), std::string::npos) << tmux.screen();
    tmux.tmux("resize-window -t main -x 100 -y 30");
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("needs a terminal"), std::string::npos) << tmux.screen();
    tmux.keys("Escape");
    EXPECT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
}

// Under a locale whose character set is not UTF-8 the window is drawn in ASCII alone.
TEST_F(EndToEnd, ANonUtf8LocaleGetsAsciiFrames) {
    Tmux tmux(session_command("env LC_ALL=C"), 100, 30);
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    const std::string screen = tmux.screen();
    for (const char byte : screen) {
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80u) << screen;
    }
    EXPECT_NE(screen.find("+======"), std::string::npos) << screen;
    tmux.keys("Escape");
    EXPECT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
}

// A terminal that cannot move its cursor gets a message and status 4, and no screen; a resident
// copy does not say first that it is resident.
TEST_F(EndToEnd, ADumbTerminalIsRefusedWithTheNotATerminalStatus) {
    for (const std::string arguments : {"C:dict", "C:dict *j"}) {
        SCOPED_TRACE(arguments);
        Tmux tmux(session_command("env TERM=dumb", arguments), 100, 30);
        ASSERT_TRUE(tmux.wait_for("tolm-ended-4")) << tmux.screen();
        EXPECT_TRUE(tmux.shows("tolm: the terminal (TERM=dumb) cannot move its cursor"))
            << tmux.screen();
        EXPECT_FALSE(tmux.shows("resident")) << tmux.screen();
        EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
        expect_terminal_put_back(tmux, folder);
    }
}

// A resident copy whose shell cannot be run says so, and not first that it is resident.
TEST_F(EndToEnd, AShellThatCannotBeRunIsRefusedBeforeGoingResident) {
    Tmux tmux(session_command("env SHELL=/nonexistent/sh", "C:dict *j"), 100, 30);
    ASSERT_TRUE(tmux.wait_for("tolm-ended-4")) << tmux.screen();
    EXPECT_TRUE(tmux.shows("tolm: the shell /nonexistent/sh cannot be run")) << tmux.screen();
    EXPECT_FALSE(tmux.shows("resident")) << tmux.screen();
    expect_terminal_put_back(tmux, folder);
}

// -d takes an ordinary path, blanks and all, and -w looks its word up as the window opens.
TEST_F(EndToEnd, OptionsOpenAFolderWithBlanksAndLookAWordUp) {
    fs::create_directories(folder / "my dicts");
    fs::copy_file(folder / "dict" / "tolm.dat", folder / "my dicts" / "tolm.dat");
    Tmux tmux(session_command("", "-d \"my dicts\" -w fone"), 100, 30);
    // Only the small fixture holds this entry; the look-up shows it in place of the title.
    ASSERT_TRUE(tmux.wait_for("not a word")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
    expect_terminal_put_back(tmux, folder);
}

// Help, the version and a bad command line are answered without a terminal.
TEST(CommandLineEndToEnd, AnsweredWithoutATerminal) {
    struct Case {
        const char* arguments;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"--help", 0, "Usage: tolm"},
        {"-V", 0, "dictionary format version"},
        {"--bogus", 64, "--bogus"},
        {"-w", 64, "--word"},
        {"--colours X", 64, "X not in"},
        {"-d /nonexistent/tolm-dicts", 3, "tolm: /nonexistent/tolm-dicts: no such directory"},
        // What the user typed is quoted with its control bytes escaped.
        {"-d \"$(printf '/x\\033[2J')\"", 3, "tolm: /x\\x1b[2J: no such directory"},
        {"\"--bogus$(printf '\\033c')\"", 64, "--bogus\\x1bc"},
        {"\"$(printf 'a\\033]0;t\\007')\" C:nowhere", 3, "'a\\x1b]0;t\\x07' is not a directory"},
    };
    for (const Case& c : cases) {
        const std::string out = tolm::run_command(quoted(TOLM_PATH) + " " + c.arguments +
                                                  " </dev/null 2>&1; echo \"status=$?\"");
        EXPECT_NE(out.find(c.said), std::string::npos) << c.arguments << "\n" << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << c.arguments << "\n" << out;
        EXPECT_NE(out.find("status=" + std::to_string(c.status) + "\n"), std::string::npos)
            << c.arguments << "\n"
            << out;
    }
}

}  // namespace

// The real program in a real terminal: tmux runs it, send-keys types, capture-pane reads the
// screen back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each single quote inside the text is closed, escaped and reopened, so it's becomes 'it'\''s' and
// the shell passes it as one word.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Runs a shell command and gives its standard output.
std::string run(const std::string& command) {
    std::string output;
    // popen runs the command through the shell, a failed start gives an empty string, and the exit
    // status from pclose is not looked at.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string read_file(const fs::path& path) {
    // A missing or unreadable file gives an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tmux server of its own running one shell command in a window of the given size.
class Tmux {
  public:
    Tmux(const std::string& command, int columns, int rows) {
        static int sessions = 0;
        // The socket name joins the process id with a counter, so each Tmux gets its own server,
        // apart from other runs and from earlier sessions in the same process.
        socket_ = "tolm-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        // -d starts the session detached, and -x and -y set the window size the program sees.
        tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " " + quoted(command));
    }
    // kill-server ends the server and the pane's command with it.
    ~Tmux() { tmux("kill-server"); }

    std::string tmux(const std::string& arguments) const {
        // -f /dev/null keeps any user tmux configuration out, and 2>&1 folds tmux errors into the
        // returned text.
        return run(std::string(TMUX_PATH) + " -L " + socket_ + " -f /dev/null " + arguments +
                   " 2>&1");
    }
    // capture-pane -p prints the visible pane as plain text lines.
    std::string screen() const { return tmux("capture-pane -p -t main"); }
    void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
    std::string display(const std::string& format) const {
        std::string out = tmux("display-message -p -t main " + quoted(format));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // True once the screen shows text; false after ten seconds without it.
    bool wait_for(const std::string& text) const {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The screen is polled every 50 ms until the text appears or the deadline passes.
        while (std::chrono::steady_clock::now() < give_up) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string socket_;
};

class EndToEnd : public ::testing::Test {
  protected:
    EndToEnd() {
        char pattern[] = "/tmp/tolm-e2e-XXXXXX";
        // mkdtemp replaces the X's in pattern in place and creates the folder, so each test gets
        // its own.
        folder = mkdtemp(pattern);
    }
    // remove_all takes the pid, before and after files with the folder.
    ~EndToEnd() override { fs::remove_all(folder); }

    // The shell command of a pane: notes the terminal's settings, runs the program (whose
    // process id goes to a file), and notes the settings again once it has ended.
    std::string session_command() const {
        const std::string dir = quoted(folder.string());
        // The inner sh writes its own pid and then execs the program, so the pid file holds the
        // program's pid for kill to reach, and $0 there is the quoted program path. The ';' runs
        // the rest whatever the status, echo shows that status, and sleep 60 keeps the pane open
        // so its screen can still be read.
        return "cd " + dir + " && printf 'before-tolm\\n' && stty -g > before && " +
               "sh -c 'echo $$ > pid; exec \"$0\"' " + quoted(TOLM_PATH) +
               "; echo tolm-ended-$?; stty -g > after; sleep 60";
    }

    fs::path folder;
};

constexpr const char* title = "TOLM keyboard and screen check";

TEST_F(EndToEnd, TypedKeysShowTheirBiosCodesAndEscEnds) {
    Tmux tmux(session_command(), 100, 30);
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    std::istringstream lines(tmux.screen());
    std::string line;
    // After rows 0 to 3 are read, line holds the fourth screen row, where the box's top edge must
    // start after ten blanks.
    for (int row = 0; row <= 3; ++row) std::getline(lines, line);
    EXPECT_EQ(line.rfind(std::string(10, ' ') + "╔══", 0), 0u) << line;

    struct Case {
        const char* key;
        const char* shown;
    };
    // The keys are tmux send-keys names, and each shown line is the exact text the program must
    // print for that key, such as code 106 for 'j' and shift flags 02 for 'J'.
    const Case cases[] = {
        {"j", "Key word 246A  shift flags 00  key code 106"},
        {"J", "Key word 244A  shift flags 02  key code  74"},
        {"M-j", "Key word 2400  shift flags 08  key code 255"},
        {"M-1", "Key word 7800  shift flags 08  key code 255"},
        {"C-a", "Key word 1E01  shift flags 04  key code   1"},
        {"Enter", "Key word 1C0D  shift flags 00  key code  13"},
        {"BSpace", "Key word 0E08  shift flags 00  key code   8"},
        {"Tab", "Key word 0F09  shift flags 00  key code   9"},
        {"Up", "Key word 4800  shift flags 00  key code  30"},
        {"Down", "Key word 5000  shift flags 00  key code  31"},
        {"Left", "Key word 4B00  shift flags 00  key code  29"},
        {"Right", "Key word 4D00  shift flags 00  key code  28"},
        {"Home", "Key word 4700  shift flags 00  key code 200"},
        {"End", "Key word 4F00  shift flags 00  key code 201"},
        {"PPage", "Key word 4900  shift flags 00  key code 202"},
        {"NPage", "Key word 5100  shift flags 00  key code 203"},
        {"IC", "Key word 5200  shift flags 00  key code 206"},
        {"DC", "Key word 5300  shift flags 00  key code 207"},
        {"C-Left", "Key word 7300  shift flags 04  key code 209"},
        {"C-Right", "Key word 7400  shift flags 04  key code 208"},
        {"F1", "Key word 3B00  shift flags 00  key code 210"},
        {"F10", "Key word 4400  shift flags 00  key code 219"},
    };
    for (const Case& c : cases) {
        // Each key is sent and waited for in turn, so its line must appear before the next key
        // goes out.
        tmux.keys(c.key);
        EXPECT_TRUE(tmux.wait_for(c.shown)) << c.key << "\n" << tmux.screen();
    }
    tmux.keys("Escape");
    // Escape ends the program normally, and the shell reports that as status 0.
    EXPECT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
}

// After the program ends, however it ends, the shell's screen, the cursor and the terminal's
// settings are as they were.
void expect_terminal_put_back(const Tmux& tmux, const fs::path& folder) {
    // alternate_on 0 means the program has left the alternate screen, and cursor_flag 1 means the
    // cursor is visible again.
    EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
    const std::string screen = tmux.screen();
    // The marker printed before the program is on screen again and the title is gone, so the
    // shell's own screen came back.
    EXPECT_NE(screen.find("before-tolm"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(title), std::string::npos) << screen;
    ASSERT_TRUE(fs::exists(folder / "after"));
    // The stty -g output taken after the run must equal the one taken before it.
    EXPECT_EQ(read_file(folder / "after"), read_file(folder / "before"));
    // A non-empty before file keeps two empty reads from passing as equal.
    EXPECT_FALSE(read_file(folder / "before").empty());
}

TEST_F(EndToEnd, TerminalIsPutBackAfterANormalEnd) {
    Tmux tmux(session_command(), 100, 30);
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    // While the program runs, the pane is on the alternate screen.
    EXPECT_EQ(tmux.display("#{alternate_on}"), "1");
    // Sends 'a' and then Escape, so an ordinary key goes through before the one that ends the
    // program.
    tmux.keys("a Escape");
    ASSERT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
    expect_terminal_put_back(tmux, folder);
}

TEST_F(EndToEnd, TerminalIsPutBackWhenASignalEndsTheProgram) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        Tmux tmux(session_command(), 100, 30);
        ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
        // The inner sh wrote the pid file just before exec, so it holds the program's own process
        // id.
        const pid_t program = std::stoi(read_file(folder / "pid"));
        ASSERT_GT(program, 0);
        // The shell reports a program ended by a signal as 128 plus the signal number, and the
        // next check waits for that.
        ASSERT_EQ(kill(program, signal_number), 0);
        // The signal still ends the program, with the status it gives.
        ASSERT_TRUE(tmux.wait_for("tolm-ended-" + std::to_string(128 + signal_number)))
            << tmux.screen();
        expect_terminal_put_back(tmux, folder);
        // Each round starts a new session in the same folder, so removing after makes the next
        // round's exists check rest on that round's own write.
        fs::remove(folder / "after");
    }
}

TEST_F(EndToEnd, ASmallTerminalGetsAMessageAndTheScreenOnceItGrows) {
    // 60 by 20 is below the size the program asks for, so it shows its message with the size it
    // found.
    Tmux tmux(session_command(), 60, 20);
    ASSERT_TRUE(tmux.wait_for("TOLM needs a terminal")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("This one: 60x20"), std::string::npos) << tmux.screen();
    // Growing the window to 100 by 30 must bring up the normal screen and clear the message
    // without a restart.
    tmux.tmux("resize-window -t main -x 100 -y 30");
    ASSERT_TRUE(tmux.wait_for(title)) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("needs a terminal"), std::string::npos) << tmux.screen();
    tmux.keys("Escape");
    EXPECT_TRUE(tmux.wait_for("tolm-ended-0")) << tmux.screen();
}

}  // namespace

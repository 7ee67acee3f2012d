// The resident host in a real terminal: tmux runs the host (with the test hook in INT 16h and
// /bin/sh as the shell), send-keys types, capture-pane reads the screen back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
using tolm::run_command;
using tolm::TempFolder;
using tolm::Tmux;
using tolm::write_file;

// capture-pane drops blanks at the end of a line.
constexpr const char* prompt = "sh$";
constexpr const char* window_marker = "TEST WINDOW";

class ShellHost : public ::testing::Test {
  protected:
    // The pane notes the terminal's settings, runs the host (whose process id goes to a file)
    // with /bin/sh as the shell and the resident link's folder in the test's folder, and notes
    // the settings again once the host has ended.
    std::string pane_command() const {
        return "cd " + quoted(folder.string()) +
               " && printf 'before-host\\n' && stty -g > before && " +
               "env SHELL=/bin/sh ENV= PS1='sh$ ' XDG_RUNTIME_DIR=" + quoted(folder.string()) +
               " " + "sh -c 'echo $$ > pid; exec \"$0\"' " + quoted(HOST_PROGRAM) +
               "; echo host-ended-$?; stty -g > after; sleep 60";
    }

    // Starts the host in a 100x30 pane and waits for the shell's prompt.
    std::unique_ptr<Tmux> start_host() const {
        auto tmux = std::make_unique<Tmux>(pane_command(), 100, 30);
        EXPECT_TRUE(tmux->wait_for(prompt)) << tmux->screen();
        return tmux;
    }

    // After the host has ended, the terminal is as it was before, and the resident copy's
    // socket is gone.
    void expect_terminal_put_back(const Tmux& tmux) const {
        EXPECT_TRUE(fs::is_empty(folder / "tolm"));
        EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
        ASSERT_TRUE(eventually([&] { return holds_whole_lines(folder / "after"); }));
        EXPECT_FALSE(read_text_file(folder / "before").empty());
        EXPECT_EQ(read_text_file(folder / "after"), read_text_file(folder / "before"));
    }

    const TempFolder temp_folder{"host"};
    fs::path folder = temp_folder.path();
};

TEST_F(ShellHost, TypedTextReachesTheShellAndItsOutputTheTerminal) {
    auto tmux = start_host();
    tmux->type("echo sum-$((40+2))");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("sum-42")) << tmux->screen();
    // Colours pass unchanged.
    tmux->type("printf '\\033[1;31mred\\033[0m\\n'");
    tmux->keys("Enter");
    EXPECT_TRUE(eventually([&] {
        return tmux->styled_screen().find("\x1b[1m\x1b[31mred") != std::string::npos;
    })) << tmux->styled_screen();
}

TEST_F(ShellHost, HotKeyOpensTheWindowOverTheShellAndEscPutsTheScreenBackExactly) {
    auto tmux = start_host();
    tmux->type("printf '\\033[32mgreen\\033[0m \\033[7mreverse\\033[0m plain\\n'");
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("reverse plain")) << tmux->screen();
    tmux->type("partial");
    ASSERT_TRUE(tmux->wait_for("sh$ partial")) << tmux->screen();
    const std::string before = tmux->styled_screen();
    const std::string cursor_before = tmux->display("#{cursor_x},#{cursor_y}");
    // The shell's screen starts below the greeting, which is part of it.
    EXPECT_EQ(before.rfind("test host ready\n", 0), 0u) << before;

    tmux->keys("M-j");
    ASSERT_TRUE(tmux->wait_for(window_marker)) << tmux->screen();
    // The window is drawn over the shell's screen, which shows around it.
    EXPECT_TRUE(tmux->shows("test host ready\nsh$ printf")) << tmux->screen();
    // Keys typed while it is up go to the window, not to the shell.
    tmux->type("abc");
    EXPECT_TRUE(tmux->wait_for("typed: abc")) << tmux->screen();

    tmux->keys("Escape");
    ASSERT_TRUE(eventually([&] { return !tmux->shows(window_marker); })) << tmux->screen();
    EXPECT_TRUE(eventually([&] { return tmux->styled_screen() == before; }))
        << "before:\n"
        << before << "after:\n"
        << tmux->styled_screen();
    EXPECT_EQ(tmux->display("#{cursor_x},#{cursor_y}"), cursor_before);

    // The key typed after the window closed reaches the shell, and so does the rest.
    tmux->type("-rest");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("partial-rest: not found")) << tmux->screen();
    EXPECT_FALSE(tmux->shows("abc")) << tmux->screen();
}

TEST_F(ShellHost, ShellOutputWhileTheWindowIsUpAppearsWhenItCloses) {
    auto tmux = start_host();
    // The shell waits for a file, then prints and notes that it did.
    tmux->type("while [ ! -e go ]; do sleep 0.1; done; echo late-$((6*7)); touch done");
    tmux->keys("Enter");
    tmux->keys("M-j");
    ASSERT_TRUE(tmux->wait_for(window_marker)) << tmux->screen();
    write_file(folder / "go", "\n");
    ASSERT_TRUE(eventually([&] { return fs::exists(folder / "done"); }));
    EXPECT_FALSE(tmux->shows("late-42")) << tmux->screen();
    EXPECT_TRUE(tmux->shows(window_marker)) << tmux->screen();

    tmux->keys("Escape");
    EXPECT_TRUE(tmux->wait_for("late-42")) << tmux->screen();
    EXPECT_FALSE(tmux->shows(window_marker)) << tmux->screen();
}

TEST_F(ShellHost, InputReachesTheShellByteForByte) {
    auto tmux = start_host();
    tmux->type("od -An -tx1 -v > typed.hex");
    tmux->keys("Enter");
    // Characters in and outside code page 437, Alt keys that are not the hot key (Alt+Shift+J
    // and Alt+K), a plain j, and a sequence the decoder does not know.
    tmux->type("é✓日本");
    tmux->keys("M-J M-k j");
    tmux->tmux("send-keys -t main -H 1b 5b 39 39 7e");
    tmux->keys("Enter C-d");
    ASSERT_TRUE(eventually([&] { return fs::exists(folder / "typed.hex"); }));
    std::string hex;
    EXPECT_TRUE(eventually([&] {
        hex.clear();
        std::istringstream words(read_text_file(folder / "typed.hex"));
        std::string word;
        while (words >> word) hex += word + " ";
        return hex.find("0a") != std::string::npos;
    }));
    EXPECT_EQ(hex, "c3 a9 e2 9c 93 e6 97 a5 e6 9c ac 1b 4a 1b 6b 6a 1b 5b 39 39 7e 0a ");
}

TEST_F(ShellHost, ResizeReachesTheShell) {
    auto tmux = start_host();
    tmux->tmux("resize-window -t main -x 90 -y 40");
    ASSERT_TRUE(eventually([&] { return tmux->display("#{pane_height}") == "40"; }));
    tmux->type("stty size");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("40 90")) << tmux->screen();
    // The window still opens and closes at the new size.
    tmux->keys("M-j");
    ASSERT_TRUE(tmux->wait_for(window_marker)) << tmux->screen();
    tmux->keys("Escape");
    EXPECT_TRUE(eventually([&] { return !tmux->shows(window_marker); })) << tmux->screen();
    EXPECT_TRUE(tmux->shows("40 90")) << tmux->screen();
}

TEST_F(ShellHost, ExitEndsTheHostWithTheShellsStatusAndTheTerminalPutBack) {
    auto tmux = start_host();
    tmux->type("exit 3");
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("host-ended-3")) << tmux->screen();
    expect_terminal_put_back(*tmux);
}

TEST_F(ShellHost, ASignalEndsTheHostWithTheTerminalPutBack) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        auto tmux = start_host();
        const pid_t host = std::stoi(read_text_file(folder / "pid"));
        ASSERT_GT(host, 0);
        // With the window up, so that there is something to put back.
        tmux->keys("M-j");
        ASSERT_TRUE(tmux->wait_for(window_marker)) << tmux->screen();
        ASSERT_EQ(kill(host, signal_number), 0);
        ASSERT_TRUE(tmux->wait_for("host-ended-" + std::to_string(128 + signal_number)))
            << tmux->screen();
        expect_terminal_put_back(*tmux);
        fs::remove(folder / "after");
    }
}

// Reads the terminal's side of a pseudo-terminal into seen until it holds text; false when it
// does not within twenty seconds or the other side is gone.
bool read_until(int master, std::string& seen, const std::string& text) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 50) <= 0) continue;
        char bytes[4096];
        const ssize_t got = read(master, bytes, sizeof bytes);
        if (got <= 0) return false;
        seen.append(bytes, static_cast<std::size_t>(got));
    }
    return true;
}

TEST_F(ShellHost, ATerminalThatHangsUpUnderTheWindowEndsTheHostAsAHangUp) {
    int master = -1;
    int terminal = -1;
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, &size), 0);
    const std::string runtime = "XDG_RUNTIME_DIR=" + folder.string();
    const pid_t host = fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        // A session of its own without a controlling terminal: the hang-up comes as the end of
        // its input, not as a signal.
        setsid();
        dup2(terminal, STDIN_FILENO);
        dup2(terminal, STDOUT_FILENO);
        dup2(terminal, STDERR_FILENO);
        close(master);
        close(terminal);
        char* const environment[] = {const_cast<char*>("SHELL=/bin/sh"), const_cast<char*>("ENV="),
                                     const_cast<char*>("PS1=sh$ "),
                                     const_cast<char*>(runtime.c_str()), nullptr};
        execle(HOST_PROGRAM, HOST_PROGRAM, static_cast<char*>(nullptr), environment);
        _exit(126);
    }
    close(terminal);
    std::string seen;
    ASSERT_TRUE(read_until(master, seen, prompt)) << seen;
    ASSERT_EQ(write(master, "\x1bj", 2), 2);
    ASSERT_TRUE(read_until(master, seen, window_marker)) << seen;
    // The socket is there while the host runs.
    EXPECT_FALSE(fs::is_empty(folder / "tolm"));

    close(master);
    int status = 0;
    ASSERT_TRUE(eventually([&] { return waitpid(host, &status, WNOHANG) == host; }));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    EXPECT_TRUE(fs::is_empty(folder / "tolm"));
}

TEST_F(ShellHost, InstallationCheckFindsTheResidentCopyOnlyFromInsideItsShell) {
    auto tmux = start_host();
    tmux->type(std::string(HOST_PROGRAM) + " check");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("resident j, others kept")) << tmux->screen();
    EXPECT_FALSE(tmux->shows("not resident")) << tmux->screen();

    // Anywhere else, even while the host runs, the check finds nothing.
    EXPECT_EQ(run_command("env -u TOLM_RESIDENT " + quoted(HOST_PROGRAM) + " check"),
              "not resident, others kept\n");
}

// The resident copy's socket, once the host has made it.
fs::path resident_socket(const fs::path& folder) {
    fs::path found;
    eventually([&] {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder / "tolm", ignored)) {
            found = entry.path();
        }
        return !found.empty();
    });
    return found;
}

// A same-user process that keeps connecting to the socket and sending nothing, a crowd of such
// connections held open at once, holds neither the shell's output nor the installation check up.
TEST_F(ShellHost, ConnectionsThatSendNothingHoldTheHostUpNot) {
    auto tmux = start_host();
    const fs::path socket_path = resident_socket(folder);
    ASSERT_FALSE(socket_path.empty());
    std::atomic<bool> stop{false};
    std::thread crowd([&] {
        std::deque<int> open;
        while (!stop) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                open.push_back(fd);
            } else {
                close(fd);
            }
            while (open.size() > 20) {
                close(open.front());
                open.pop_front();
            }
            pollfd none{-1, 0, 0};
            poll(&none, 1, 5);
        }
        for (const int fd : open) close(fd);
    });
    tmux->type("echo still-$((6*7))");
    tmux->keys("Enter");
    const bool relayed = tmux->wait_for("still-42");
    stop = true;
    crowd.join();
    EXPECT_TRUE(relayed) << tmux->screen();
    tmux->type(std::string(HOST_PROGRAM) + " check");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("resident j, others kept")) << tmux->screen();
}

// A folder for the socket that another user could have made first gives way to a private one;
// the warning stays in sight below the greeting, and a copy in the shell still finds this one.
TEST_F(ShellHost, APreparedSocketFolderGivesWayToAPrivateOneWithAWarningInSight) {
    ASSERT_EQ(mkdir((folder / "tolm").c_str(), 0755), 0);
    chmod((folder / "tolm").c_str(), 0755);
    auto tmux = start_host();
    const std::string screen = tmux->screen();
    const std::string warning = "test host ready\ntolm: " + (folder / "tolm").string() +
                                " is not a folder of this user alone";
    EXPECT_EQ(screen.rfind(warning, 0), 0u) << screen;
    tmux->type(std::string(HOST_PROGRAM) + " check");
    tmux->keys("Enter");
    EXPECT_TRUE(tmux->wait_for("resident j, others kept")) << tmux->screen();
    tmux->type("exit 5");
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("host-ended-5")) << tmux->screen();
    // Only the prepared folder is left.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("tolm", 0) == 0) {
            left.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{"tolm"});
}

// Resizes in quick succession while the window is up, the window closed among them: the
// shell's screen ends up repainted clean, with no piece of the window left.
TEST_F(ShellHost, AResizeRaceUnderTheWindowEndsInACleanShellScreen) {
    auto tmux = start_host();
    tmux->type("echo shell-$((6*7))");
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("shell-42")) << tmux->screen();
    tmux->keys("M-j");
    ASSERT_TRUE(tmux->wait_for(window_marker)) << tmux->screen();
    tmux->tmux("resize-window -t main -x 81 -y 24");
    tmux->tmux("resize-window -t main -x 1 -y 1");
    tmux->keys("Escape");
    tmux->tmux("resize-window -t main -x 250 -y 90");
    tmux->tmux("resize-window -t main -x 120 -y 40");
    ASSERT_TRUE(eventually([&] { return tmux->display("#{pane_width}") == "120"; }));
    // The shell's own lines are back, and nothing of the window is left among them. When the
    // host saw the one-column size (a loaded machine lets it), the lines were cut to the model's
    // two columns, as a terminal of that size cuts them: "sh" is what is sure to stay.
    EXPECT_TRUE(eventually([&] {
        const std::string screen = tmux->screen();
        return screen.find("sh") != std::string::npos && screen.find("TEST") == std::string::npos &&
               screen.find("typed:") == std::string::npos &&
               screen.find("Esc closes") == std::string::npos;
    })) << tmux->screen();
}

}  // namespace

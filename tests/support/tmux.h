// A real terminal for end-to-end tests: a tmux server of its own runs one shell command, send-keys
// types, capture-pane reads the screen back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "support/eventually.h"
#include "support/files.h"

namespace tolm {

inline std::string quoted(const std::string& text) {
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
inline std::string run_command(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// The line of the screen that holds text, or an empty text.
inline std::string line_with(const std::string& screen, const std::string& text) {
    std::istringstream lines(screen);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(text) != std::string::npos) return line;
    }
    return "";
}

class Tmux {
  public:
    Tmux(const std::string& command, int columns, int rows) {
        static int sessions = 0;
        socket_ = "tolm-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " " + quoted(command));
    }
    ~Tmux() { tmux("kill-server"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    std::string tmux(const std::string& arguments) const {
        return run_command(std::string(TMUX_PATH) + " -L " + socket_ + " -f /dev/null " +
                           arguments + " 2>&1");
    }
    std::string screen() const { return tmux("capture-pane -p -t main"); }
    // The screen with its colours and attributes as escape sequences.
    std::string styled_screen() const { return tmux("capture-pane -p -e -t main"); }
    void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
    // Types text literally, whatever key names it holds.
    void type(const std::string& text) const { tmux("send-keys -t main -l -- " + quoted(text)); }
    std::string display(const std::string& format) const {
        std::string out = tmux("display-message -p -t main " + quoted(format));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // The server's socket name, for a client of its own (tmux -L NAME attach).
    const std::string& socket() const { return socket_; }

    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

    // True once the screen shows text; false when the wait's deadline passes without it.
    bool wait_for(const std::string& text) const {
        return eventually([&] { return shows(text); });
    }

  private:
    std::string socket_;
};

}  // namespace tolm

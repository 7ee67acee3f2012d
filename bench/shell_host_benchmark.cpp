// What relaying the shell costs: 50 MB of output (text lines with colours and some non-ASCII
// characters) passed by `cat` through the resident host, against the same `cat` writing straight
// to the terminal. The terminal is a pseudo-terminal whose other side a thread drains as fast as
// it can. Each way runs a few times; the best times and their ratio are reported.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "host/shell_host.h"
#include "pc/pc.h"

namespace {

constexpr std::size_t output_size = 50'000'000;
constexpr int runs = 3;

using Clock = std::chrono::steady_clock;

// Writes output_size bytes of lines like a colourful listing would give.
std::string make_output_file() {
    char path[] = "/tmp/tolm-relay-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    const std::string lines[] = {
        "drwxr-xr-x  2 user user  4096 Jan  1 12:00 \x1b[1;34mfolder\x1b[0m\n",
        "-rw-r--r--  1 user user 12345 Jan  1 12:00 plain-file.txt\n",
        "-rwxr-xr-x  1 user user 67890 Jan  1 12:00 \x1b[1;32mprogram\x1b[0m\n",
        "caf\xc3\xa9 na\xc3\xafve \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac and some more plain text "
        "here\n",
    };
    std::string block;
    while (block.size() < 1 << 20) {
        for (const std::string& line : lines) block += line;
    }
    std::size_t written = 0;
    while (written < output_size) {
        const std::size_t count = std::min(block.size(), output_size - written);
        if (write(fd, block.data(), count) != static_cast<ssize_t>(count)) break;
        written += count;
    }
    close(fd);
    return path;
}

// The terminal: a pseudo-terminal whose master side is read and thrown away.
struct DrainedTerminal {
    int master = -1;
    int slave = -1;
    std::atomic<std::size_t> received{0};
    std::atomic<bool> stop{false};
    std::thread drainer;

    bool open(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
        drainer = std::thread([this] {
            char buffer[1 << 16];
            while (!stop) {
                pollfd readable{master, POLLIN, 0};
                if (poll(&readable, 1, 50) <= 0) continue;
                const ssize_t got = read(master, buffer, sizeof buffer);
                if (got > 0) received += static_cast<std::size_t>(got);
            }
        });
        return true;
    }
    ~DrainedTerminal() {
        stop = true;
        if (drainer.joinable()) drainer.join();
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    // Waits until at least count bytes have come out since start.
    void wait_for(std::size_t start, std::size_t count) const {
        while (received - start < count)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
};

// Both ways write to the terminal in its ordinary mode, as `cat` in a shell does (line feeds go
// out as CR LF); the host makes its own terminal raw and gives the shell's terminal that mode.
double straight(DrainedTerminal& terminal, const std::string& file) {
    const std::size_t start = terminal.received;
    const auto begin = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(terminal.slave, STDOUT_FILENO);
        execlp("cat", "cat", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(child, nullptr, 0);
    terminal.wait_for(start, output_size);
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

double through_host(DrainedTerminal& terminal, const std::string& file, tolm::Pc& pc) {
    const std::size_t start = terminal.received;
    const char* const command[] = {"cat", file.c_str(), nullptr};
    tolm::ShellHostOptions options;
    options.input_fd = terminal.slave;
    options.output_fd = terminal.slave;
    options.command = command;
    options.offer_resident_link = false;
    const auto begin = Clock::now();
    int status = 0;
    const tolm::Status hosted = tolm::run_shell_host(pc, options, status);
    if (!hosted.ok) std::fprintf(stderr, "the host cannot start: %s\n", hosted.message);
    terminal.wait_for(start, output_size);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (hosted.ok && status != 0) std::fprintf(stderr, "the host ended with status %d\n", status);
    return seconds;
}

// Runs both ways a few times in a terminal of rows x columns and prints the best times.
bool compare(const std::string& file, tolm::Pc& pc, int rows, int columns) {
    DrainedTerminal terminal;
    if (!terminal.open(rows, columns)) {
        std::fputs("cannot open a pseudo-terminal\n", stderr);
        return false;
    }
    double best_straight = 0;
    double best_host = 0;
    for (int run = 0; run < runs; ++run) {
        const double a = straight(terminal, file);
        const double b = through_host(terminal, file, pc);
        if (run == 0 || a < best_straight) best_straight = a;
        if (run == 0 || b < best_host) best_host = b;
    }
    const double megabytes = static_cast<double>(output_size) / 1e6;
    std::printf("terminal of %d x %d:\n", columns, rows);
    std::printf("  straight to the terminal:   %7.3f s  %6.0f MB/s\n", best_straight,
                megabytes / best_straight);
    std::printf("  through the resident host:  %7.3f s  %6.0f MB/s\n", best_host,
                megabytes / best_host);
    std::printf("  ratio host / straight:      %7.1f\n", best_host / best_straight);
    return true;
}

}  // namespace

int main() {
    const std::string file = make_output_file();
    if (file.empty()) {
        std::fputs("cannot write the output file\n", stderr);
        return 1;
    }
    auto pc = std::make_unique<tolm::Pc>();
    tolm::reset_pc(*pc, "/nonexistent/bin");
    std::printf("50 MB of shell output (best of %d runs)\n", runs);
    const bool done = compare(file, *pc, 24, 80) && compare(file, *pc, 50, 160);
    std::remove(file.c_str());
    return done ? 0 : 1;
}

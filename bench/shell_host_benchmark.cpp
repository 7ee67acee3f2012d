// What relaying the shell through the resident host costs, against a bare pseudo-terminal.
//
// The terminal is a pseudo-terminal whose master side a thread drains as fast as it can (the
// same reader loop for every way measured), with a stand-in for the resident copy's keyboard
// hook in the PC, as a resident copy has.
//
// - Output: `cat` of 50 MB (text lines with colours and some non-ASCII characters) through the
//   hosted shell, against the same `cat` writing straight to the terminal. The runs alternate;
//   the medians of their wall times and their ratio are reported, with the relaying thread's CPU
//   time and how often it waited or was taken off the processor.
// - The model: the CPU time the model of the shell's screen takes for the same output on its
//   own, in the blocks the relay gives it.
// - Keystrokes: single bytes typed one at a time into a program that reads and discards them
//   (the terminal echoes each), each waited for until its echo is out. The CPU time of the
//   host's thread per key is reported against that of a bare relay, a thread that only passes
//   the bytes between the terminal and the program's pseudo-terminal; the difference is what the
//   host spends beyond passing the byte on.
// - Esc: the hook's window opened with Alt+J, then a lone Esc; the time from writing the Esc to
//   the shell's screen coming back on the terminal, for the default wait and for 50 ms.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/shell_host.h"
#include "host/shell_screen.h"
#include "host/test_hook.h"
#include "pc/pc.h"

namespace {

constexpr std::size_t output_size = 50'000'000;
constexpr int output_runs = 5;
constexpr int keystrokes = 3000;
constexpr int keystroke_runs = 5;
// A line is ended every so many keys, so that the program's line never fills.
constexpr int keys_a_line = 64;
constexpr int escape_runs = 15;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The CPU time a thread has used, in seconds.
double thread_cpu_seconds(pthread_t thread) {
    clockid_t clock{};
    if (pthread_getcpuclockid(thread, &clock) != 0) return 0;
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// The CPU time the calling thread has used so far, in and out of the kernel, and how often it
// gave the processor up: waiting (voluntary) or taken off it (involuntary).
struct CpuTime {
    double user = 0;
    double system = 0;
    double waits = 0;
    double preemptions = 0;
};

double seconds_of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

CpuTime own_cpu_time() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return CpuTime{seconds_of(usage.ru_utime), seconds_of(usage.ru_stime),
                   static_cast<double>(usage.ru_nvcsw), static_cast<double>(usage.ru_nivcsw)};
}

CpuTime cpu_since(const CpuTime& before) {
    const CpuTime now = own_cpu_time();
    return CpuTime{now.user - before.user, now.system - before.system, now.waits - before.waits,
                   now.preemptions - before.preemptions};
}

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

// The terminal: a pseudo-terminal whose master side is read and thrown away; the last bytes
// read are kept so that a window's marker can be looked for.
struct DrainedTerminal {
    int master = -1;
    int slave = -1;
    termios ordinary{};
    std::atomic<std::size_t> received{0};
    std::atomic<bool> stop{false};
    // Guards tail; told of every read.
    std::mutex tail_lock;
    std::condition_variable read_done;
    std::string tail;
    std::thread drainer;

    bool open(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
        tcgetattr(slave, &ordinary);
        drainer = std::thread([this] {
            char buffer[1 << 16];
            while (!stop) {
                pollfd readable{master, POLLIN, 0};
                if (poll(&readable, 1, 50) <= 0) continue;
                const ssize_t got = read(master, buffer, sizeof buffer);
                if (got <= 0) continue;
                {
                    const std::lock_guard<std::mutex> hold(tail_lock);
                    tail.append(buffer, static_cast<std::size_t>(got));
                    if (tail.size() > 8192) tail.erase(0, tail.size() - 4096);
                    received += static_cast<std::size_t>(got);
                }
                read_done.notify_all();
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
    // Waits (asleep, so that the ways measured have the processors) until at least count bytes
    // have come out since start; false after ten seconds.
    bool wait_for(std::size_t start, std::size_t count) {
        std::unique_lock<std::mutex> hold(tail_lock);
        return read_done.wait_for(hold, std::chrono::seconds(10),
                                  [&] { return received - start >= count; });
    }
    // Waits until text has come out since the tail was cleared; false after ten seconds.
    bool wait_for_text(const char* text) {
        std::unique_lock<std::mutex> hold(tail_lock);
        return read_done.wait_for(hold, std::chrono::seconds(10),
                                  [&] { return tail.find(text) != std::string::npos; });
    }
    // Waits until nothing more has come out for 20 ms.
    void settle() const {
        std::size_t seen = received;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (received == seen) return;
            seen = received;
        }
    }
    void clear_tail() {
        const std::lock_guard<std::mutex> hold(tail_lock);
        tail.clear();
    }
    void type(const char* bytes, std::size_t count) const {
        if (write(master, bytes, count) != static_cast<ssize_t>(count)) {
            std::fputs("cannot type into the terminal\n", stderr);
        }
    }
};

// The resident host with the hook, on its own thread, hosting command.
struct HostThread {
    std::unique_ptr<tolm::Pc> pc = std::make_unique<tolm::Pc>();
    tolm::TestHook hook{};
    std::thread thread;
    // The CPU time the host's thread used in all.
    CpuTime cpu;

    void start(DrainedTerminal& terminal, const char* const* command, int escape_wait_ms) {
        tolm::reset_pc(*pc, "/nonexistent/bin");
        tolm::install_test_hook(*pc, hook);
        thread = std::thread([this, &terminal, command, escape_wait_ms] {
            tolm::ShellHostOptions options;
            options.input_fd = terminal.slave;
            options.output_fd = terminal.slave;
            options.command = command;
            options.offer_resident_link = false;
            options.escape_wait_ms = escape_wait_ms;
            int status = 0;
            const CpuTime cpu_before = own_cpu_time();
            const tolm::Status hosted = tolm::run_shell_host(*pc, options, status);
            if (!hosted.ok) std::fprintf(stderr, "the host cannot start: %s\n", hosted.message);
            if (hosted.ok && status != 0) std::fprintf(stderr, "the host ended with %d\n", status);
            cpu = cpu_since(cpu_before);
        });
    }
    void join() {
        if (thread.joinable()) thread.join();
    }
};

// Writes all count bytes unless the descriptor fails.
bool write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A bare relay: the terminal raw, the program on a pseudo-terminal of its own in the
// terminal's ordinary mode, the bytes passed both ways (as the host reads and writes them) and
// nothing else.
struct BareRelay {
    DrainedTerminal* terminal = nullptr;
    int program_master = -1;
    pid_t child = -1;
    std::thread thread;
    // The CPU time the relaying thread used in all.
    CpuTime cpu;

    void start(DrainedTerminal& drained, const char* const* command) {
        terminal = &drained;
        termios raw = drained.ordinary;
        cfmakeraw(&raw);
        tcsetattr(drained.slave, TCSANOW, &raw);
        winsize size{};
        ioctl(drained.slave, TIOCGWINSZ, &size);
        child = forkpty(&program_master, nullptr, &drained.ordinary, &size);
        if (child == 0) {
            execvp(command[0], const_cast<char* const*>(command));
            _exit(127);
        }
        fcntl(program_master, F_SETFL, fcntl(program_master, F_GETFL) | O_NONBLOCK);
        thread = std::thread([this] {
            const CpuTime before = own_cpu_time();
            relay();
            cpu = cpu_since(before);
        });
    }
    void relay() {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            pollfd watched[2] = {{terminal->slave, POLLIN, 0}, {program_master, POLLIN, 0}};
            if (poll(watched, 2, 50) <= 0) continue;
            if ((watched[0].revents & POLLIN) != 0) {
                const ssize_t got = read(terminal->slave, buffer.data(), buffer.size());
                if (got > 0 &&
                    write(program_master, buffer.data(), static_cast<std::size_t>(got)) < 0) {
                    return;
                }
            }
            if ((watched[1].revents & (POLLIN | POLLHUP)) != 0) {
                // As much as is there, up to a chunk, read and written as the host does it.
                std::size_t length = 0;
                bool ended = false;
                while (length < buffer.size()) {
                    const ssize_t got =
                        read(program_master, buffer.data() + length, buffer.size() - length);
                    if (got < 0 && errno == EINTR) continue;
                    if (got < 0 && errno == EAGAIN) break;
                    if (got <= 0) {
                        ended = true;
                        break;
                    }
                    length += static_cast<std::size_t>(got);
                }
                if (!write_all(terminal->slave, buffer.data(), length) || ended) return;
            }
        }
    }
    // Waits for the program to end and puts the terminal back.
    void finish() {
        waitpid(child, nullptr, 0);
        thread.join();
        close(program_master);
        tcsetattr(terminal->slave, TCSANOW, &terminal->ordinary);
    }
};

// --- Output -------------------------------------------------------------------------------------

// Both ways write to the terminal in its ordinary mode, as `cat` in a shell does (line feeds go
// out as CR LF); the host makes its own terminal raw and gives the shell's terminal that mode.
double cat_straight(DrainedTerminal& terminal, const std::string& file) {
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
    return seconds_since(begin);
}

// The wall time, and the CPU time of the relaying thread.
struct RelayedRun {
    double seconds;
    CpuTime cpu;
};

RelayedRun cat_through_host(DrainedTerminal& terminal, const std::string& file) {
    const std::size_t start = terminal.received;
    const char* const command[] = {"cat", file.c_str(), nullptr};
    const auto begin = Clock::now();
    HostThread host;
    host.start(terminal, command, tolm::default_escape_wait_ms);
    host.join();
    terminal.wait_for(start, output_size);
    return RelayedRun{seconds_since(begin), host.cpu};
}

RelayedRun cat_through_bare_relay(DrainedTerminal& terminal, const std::string& file) {
    const std::size_t start = terminal.received;
    const char* const command[] = {"cat", file.c_str(), nullptr};
    const auto begin = Clock::now();
    BareRelay relay;
    relay.start(terminal, command);
    relay.finish();
    terminal.wait_for(start, output_size);
    return RelayedRun{seconds_since(begin), relay.cpu};
}

// The medians of runs.
struct RelayedMedians {
    double seconds;
    double user;
    double system;
    double waits;
    double preemptions;
};

RelayedMedians medians(const std::vector<RelayedRun>& runs) {
    std::vector<double> seconds;
    std::vector<double> user;
    std::vector<double> system;
    std::vector<double> waits;
    std::vector<double> preemptions;
    for (const RelayedRun& run : runs) {
        seconds.push_back(run.seconds);
        user.push_back(run.cpu.user);
        system.push_back(run.cpu.system);
        waits.push_back(run.cpu.waits);
        preemptions.push_back(run.cpu.preemptions);
    }
    return RelayedMedians{median(seconds), median(user), median(system), median(waits),
                          median(preemptions)};
}

bool compare_output(const std::string& file, int rows, int columns) {
    DrainedTerminal terminal;
    if (!terminal.open(rows, columns)) return false;
    std::vector<double> straight;
    std::vector<RelayedRun> relayed;
    std::vector<RelayedRun> hosted;
    for (int run = 0; run < output_runs; ++run) {
        straight.push_back(cat_straight(terminal, file));
        relayed.push_back(cat_through_bare_relay(terminal, file));
        hosted.push_back(cat_through_host(terminal, file));
    }
    const double megabytes = static_cast<double>(output_size) / 1e6;
    const double bare = median(straight);
    std::printf(
        "cat of 50 MB, terminal of %d x %d (wall time and the relaying thread's CPU, "
        "medians of %d alternating runs):\n",
        columns, rows, output_runs);
    std::printf("  bare pseudo-terminal:       %7.3f s  %5.0f MB/s\n", bare, megabytes / bare);
    const struct {
        const char* way;
        RelayedMedians run;
    } ways[] = {{"through a bare relay:     ", medians(relayed)},
                {"through the resident host:", medians(hosted)}};
    for (const auto& way : ways) {
        std::printf(
            "  %s  %7.3f s  %5.0f MB/s  ratio to bare %.2f  CPU user %.3f s system %.3f s  "
            "switches: waiting %.0f, preempted %.0f\n",
            way.way, way.run.seconds, megabytes / way.run.seconds, way.run.seconds / bare,
            way.run.user, way.run.system, way.run.waits, way.run.preemptions);
    }
    return true;
}

// --- The model alone ---------------------------------------------------------------------------

// The CPU time the model of the shell's screen takes for the same output as `cat` gives (line
// feeds as CR LF), in blocks of the relay's backlog, with no terminal and no other thread: the
// share of the host's CPU that stays the same however busy the machine is.
void measure_model(const std::string& file) {
    constexpr std::size_t block = 1 << 20;
    std::string output;
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (in == nullptr) return;
        char buffer[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            for (std::size_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') output += '\r';
                output += buffer[i];
            }
        }
        std::fclose(in);
    }
    std::printf(
        "the model taking the output of cat of 50 MB in blocks of 1 MB (CPU, median of %d):\n",
        output_runs);
    for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{50, 160}}) {
        std::vector<double> seconds;
        for (int run = 0; run < output_runs; ++run) {
            auto model = std::make_unique<tolm::ShellScreen>();
            if (!tolm::open_shell_screen(*model, rows, columns)) return;
            const CpuTime before = own_cpu_time();
            for (std::size_t at = 0; at < output.size(); at += block) {
                tolm::feed_shell_screen(*model, output.data() + at,
                                        std::min(block, output.size() - at));
            }
            const CpuTime used = cpu_since(before);
            seconds.push_back(used.user + used.system);
            tolm::close_shell_screen(*model);
        }
        std::printf("  %3d x %-3d  %7.3f s\n", columns, rows, median(seconds));
    }
}

// --- Keystrokes ---------------------------------------------------------------------------------

// Types keystrokes single bytes, each once the one before has echoed, and returns the CPU time
// thread used meanwhile per key (microseconds).
double type_keys(DrainedTerminal& terminal, pthread_t thread) {
    const double cpu_before = thread_cpu_seconds(thread);
    for (int key = 1; key <= keystrokes; ++key) {
        const std::size_t start = terminal.received;
        terminal.type(key % keys_a_line == 0 ? "\r" : "a", 1);
        if (!terminal.wait_for(start, 1)) {
            std::fputs("a key typed did not echo\n", stderr);
            return 0;
        }
    }
    return (thread_cpu_seconds(thread) - cpu_before) * 1e6 / keystrokes;
}

// The program typed into: it says it is ready and takes every line typed.
const char* const reader_command[] = {"sh", "-c", "printf ready; exec cat >/dev/null", nullptr};

double host_per_key(DrainedTerminal& terminal) {
    HostThread host;
    terminal.clear_tail();
    host.start(terminal, reader_command, tolm::default_escape_wait_ms);
    if (!terminal.wait_for_text("ready")) return 0;
    const double per_key = type_keys(terminal, host.thread.native_handle());
    terminal.type("\r\x04", 2);
    host.join();
    return per_key;
}

double bare_per_key(DrainedTerminal& terminal) {
    terminal.clear_tail();
    BareRelay relay;
    relay.start(terminal, reader_command);
    double per_key = 0;
    if (terminal.wait_for_text("ready"))
        per_key = type_keys(terminal, relay.thread.native_handle());
    terminal.type("\r\x04", 2);
    relay.finish();
    return per_key;
}

bool compare_keys() {
    DrainedTerminal terminal;
    if (!terminal.open(25, 80)) return false;
    std::vector<double> host;
    std::vector<double> bare;
    for (int run = 0; run < keystroke_runs; ++run) {
        bare.push_back(bare_per_key(terminal));
        host.push_back(host_per_key(terminal));
    }
    const double a = median(bare);
    const double b = median(host);
    std::printf(
        "%d keystrokes, each echoed, terminal of 80 x 25 (CPU of the relaying thread, "
        "medians of %d alternating runs):\n",
        keystrokes, keystroke_runs);
    std::printf("  bare relay:                 %7.2f us a key\n", a);
    std::printf("  resident host:              %7.2f us a key\n", b);
    std::printf("  host beyond passing it on:  %7.2f us a key\n", b - a);
    return true;
}

// --- Esc ----------------------------------------------------------------------------------------

// Opens the hook's window and closes it with a lone Esc, escape_runs times; returns the median
// time from the Esc written to the first bytes of the shell's screen coming back (milliseconds),
// and the longest in longest.
double escape_close_ms(int escape_wait_ms, double& longest) {
    DrainedTerminal terminal;
    if (!terminal.open(25, 80)) return 0;
    HostThread host;
    host.start(terminal, reader_command, escape_wait_ms);
    if (!terminal.wait_for_text("ready")) return 0;
    std::vector<double> times;
    for (int run = 0; run < escape_runs; ++run) {
        terminal.clear_tail();
        terminal.type("\x1bj", 2);
        if (!terminal.wait_for_text(tolm::test_window_marker)) {
            std::fputs("the window did not open\n", stderr);
            break;
        }
        terminal.settle();
        const std::size_t start = terminal.received;
        const auto begin = Clock::now();
        terminal.type("\x1b", 1);
        if (!terminal.wait_for(start, 1)) break;
        times.push_back(seconds_since(begin) * 1e3);
        // The hook answers the read the hot key interrupted with the next key: one for the
        // program, then its echo.
        terminal.settle();
        terminal.clear_tail();
        terminal.type("x", 1);
        if (!terminal.wait_for_text("x")) break;
    }
    terminal.type("\r\x04", 2);
    host.join();
    if (times.empty()) return 0;
    longest = *std::max_element(times.begin(), times.end());
    return median(times);
}

void measure_escape() {
    std::printf(
        "Esc closing the window (Esc written to the shell's screen coming back, %d runs):\n",
        escape_runs);
    for (const int wait : {tolm::default_escape_wait_ms, 50}) {
        double longest = 0;
        const double typical = escape_close_ms(wait, longest);
        std::printf("  wait %2d ms:  median %6.2f ms, longest %6.2f ms\n", wait, typical, longest);
    }
}

// Whether the part named was asked for: all of them when none is named.
bool asked_for(int argc, char** argv, const char* part) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], part) == 0) return true;
    }
    return false;
}

}  // namespace

// Usage: shell_host_benchmark [output] [keys] [esc]   (all three when none is named)
int main(int argc, char** argv) {
    if (asked_for(argc, argv, "output")) {
        const std::string file = make_output_file();
        if (file.empty()) {
            std::fputs("cannot write the output file\n", stderr);
            return 1;
        }
        const bool done = compare_output(file, 24, 80) && compare_output(file, 50, 160);
        measure_model(file);
        std::remove(file.c_str());
        if (!done) return 1;
    }
    if (asked_for(argc, argv, "keys") && !compare_keys()) return 1;
    if (asked_for(argc, argv, "esc")) measure_escape();
    return 0;
}

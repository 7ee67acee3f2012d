/*
 * Lets the terminal stand in for the emulated PC's screen and keyboard. It switches the terminal
 * to raw mode, passes typed bytes through the key decoder into the PC's key queue, and puts the
 * terminal back on close, exit, fatal signals and suspend. open_terminal fills one file-wide
 * restore state that the handlers and an atexit hook read, then hooks terminal_feed into the
 * keyboard. The resize and continue handlers only write to a self-pipe that wakes the poll, so the
 * renderer learns the new size outside the handler.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/pc.h"

namespace tolm {

namespace {

// Polls look at the terminal at most this often; keys typed meanwhile wait in the terminal.
constexpr std::int64_t poll_interval_ms = 10;

constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Each of these gets on_fatal_signal, so the terminal is put back before the signal's default
// action ends the process.
constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// Signal handlers get no context, so what they need to put the terminal back is kept here, for
// the one open terminal.
struct RestoreState {
    // Set only once the rest is filled in, and cleared before restoring, so the terminal is put
    // back at most once however many handlers and the exit hook run.
    volatile std::sig_atomic_t active;
    int input_fd;
    int output_fd;
    termios saved_mode;
    termios raw_mode;
    int wake_read;
    int wake_write;
};

RestoreState restore_state{0, -1, -1, {}, {}, -1, -1};

struct sigaction previous_fatal[sizeof fatal_signals / sizeof fatal_signals[0]];
struct sigaction previous_resize;
struct sigaction previous_suspend;
// atexit cannot be undone, so the hook is registered once per process and does nothing while
// active is 0.
bool exit_hook_registered = false;

// Retries partial writes and writes cut short by a signal; on any other error or a zero-byte write
// it stops, so a terminal that is gone cannot make it spin.
void write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Both are safe in a signal handler.
void put_terminal_back() {
    write_all(restore_state.output_fd, leave_sequence, sizeof leave_sequence - 1);
    tcsetattr(restore_state.input_fd, TCSADRAIN, &restore_state.saved_mode);
}

void take_terminal() {
    tcsetattr(restore_state.input_fd, TCSADRAIN, &restore_state.raw_mode);
    write_all(restore_state.output_fd, enter_sequence, sizeof enter_sequence - 1);
}

// errno is kept because the handlers that call this can interrupt code about to read it; the pipe
// is non-blocking, so a full pipe fails the write instead of stalling the handler.
void wake() {
    const char byte = 0;
    const int saved_errno = errno;
    if (write(restore_state.wake_write, &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
    errno = saved_errno;
}

void on_fatal_signal(int number) {
    if (restore_state.active != 0) {
        restore_state.active = 0;
        put_terminal_back();
    }
    // Blocked until this handler returns, then it ends the process as it would have.
    signal(number, SIG_DFL);
    raise(number);
}

void on_resize(int) {
    wake();
}

// SIGTSTP is blocked while its handler runs, so it is set to its default and unblocked before
// raise, which stops the process here; once continued, the handler is reinstalled, the terminal
// taken again and the size read anew.
void on_suspend(int) {
    const int saved_errno = errno;
    put_terminal_back();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction self {};
    sigaction(SIGTSTP, &stop, &self);
    sigset_t suspend_set;
    sigemptyset(&suspend_set);
    sigaddset(&suspend_set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &suspend_set, nullptr);
    raise(SIGTSTP);
    // Continued.
    sigaction(SIGTSTP, &self, nullptr);
    take_terminal();
    wake();
    errno = saved_errno;
}

void put_back_at_exit() {
    if (restore_state.active != 0) {
        restore_state.active = 0;
        put_terminal_back();
    }
}

// The fatal handlers get no flags; the resize and suspend handlers get SA_RESTART so a resize or a
// stop does not make a blocking read fail with EINTR.
void install_signal_handlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    for (std::size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i) {
        sigaction(fatal_signals[i], &action, &previous_fatal[i]);
    }
    action.sa_handler = on_resize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &previous_resize);
    action.sa_handler = on_suspend;
    sigaction(SIGTSTP, &action, &previous_suspend);
}

void restore_signal_handlers() {
    for (std::size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; ++i) {
        sigaction(fatal_signals[i], &previous_fatal[i], nullptr);
    }
    sigaction(SIGWINCH, &previous_resize, nullptr);
    sigaction(SIGTSTP, &previous_suspend, nullptr);
}

termios raw_mode_of(const termios& mode) {
    termios raw = mode;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Signals stay on, so Ctrl+C ends the program; Ctrl+\ is a key as on a PC.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    return raw;
}

std::int64_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Monotonic, so wall-clock changes cannot stretch the escape wait; 5 s and 250000000 ns give
    // 5250.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void terminal_size(int fd, int& rows, int& columns) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = 0;
        columns = 0;
    }
}

void write_to_terminal(const char* bytes, std::size_t count, void* context) {
    write_all(static_cast<Terminal*>(context)->output_fd, bytes, count);
}

// Moves decoded keys into the key queue while it has room. An incomplete sequence that has
// waited long enough is taken as it stands (a lone Esc is the Esc key).
void collect_keys(Terminal& terminal) {
    Pc& pc = *terminal.pc;
    while (queued_keys(pc) < key_queue_capacity) {
        KeyStroke key{};
        const DecodeResult result = next_key(terminal.decoder, key);
        if (result == DecodeResult::key) {
            push_key(pc, key);
            terminal.incomplete_since = -1;
            continue;
        }
        if (result == DecodeResult::none) {
            terminal.incomplete_since = -1;
            return;
        }
        const std::int64_t now = now_ms();
        // incomplete_since is -1 while no sequence is pending; with a 10 ms wait and one first
        // seen at 1000, calls at 1005 return and one at 1010 flushes it.
        if (terminal.incomplete_since < 0) terminal.incomplete_since = now;
        if (now - terminal.incomplete_since < key_decoder_wait_ms(terminal.decoder)) return;
        terminal.incomplete_since = -1;
        if (!flush_key(terminal.decoder, key)) return;
        push_key(pc, key);
    }
}

// The terminal is gone: there is no one left to type a key.
[[noreturn]] void end_of_input() {
    put_back_at_exit();
    std::exit(EXIT_FAILURE);
}

void read_input(Terminal& terminal) {
    char bytes[256];
    // Reads no more than the decoder can take, so no byte read is dropped; with no room the bytes
    // wait in the terminal.
    std::size_t room = key_decoder_room(terminal.decoder);
    if (room == 0) return;
    if (room > sizeof bytes) room = sizeof bytes;
    const ssize_t got = read(terminal.input_fd, bytes, room);
    // A signal or no data yet: try again on the next poll; end of file or any other error means
    // the terminal is gone.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) end_of_input();
    feed_key_decoder(terminal.decoder, bytes, static_cast<std::size_t>(got));
}

void handle_wake(Terminal& terminal) {
    char bytes[64];
    // Drains the non-blocking pipe so several wake-ups count as one and poll stops reporting it.
    while (read(restore_state.wake_read, bytes, sizeof bytes) > 0) {
    }
    int rows = 0;
    int columns = 0;
    terminal_size(terminal.output_fd, rows, columns);
    resize_renderer(terminal.renderer, rows, columns);
}

// Waits up to timeout_ms (-1: for ever) for input or a wake-up and handles what came.
void wait_for_input(Terminal& terminal, int timeout_ms) {
    pollfd watched[2] = {{terminal.input_fd, POLLIN, 0}, {restore_state.wake_read, POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return;
    if ((watched[1].revents & POLLIN) != 0) handle_wake(terminal);
    if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(terminal);
}

void terminal_feed(Pc& pc, bool wait, void* context) {
    Terminal& terminal = *static_cast<Terminal*>(context);
    // Polling: at most once per poll_interval_ms it paints, reads without blocking and queues
    // keys; waiting returns only once a key is queued.
    if (!wait) {
        const std::int64_t now = now_ms();
        if (now - terminal.last_poll < poll_interval_ms) return;
        terminal.last_poll = now;
        paint(terminal.renderer, pc);
        wait_for_input(terminal, 0);
        collect_keys(terminal);
        return;
    }
    for (;;) {
        collect_keys(terminal);
        if (queued_keys(pc) > 0) return;
        paint(terminal.renderer, pc);
        int timeout = -1;
        // Blocks only until the pending sequence's wait is over so it can be flushed: first seen
        // at 1000 with a 10 ms wait, at 1004 the timeout is 6.
        if (terminal.incomplete_since >= 0) {
            const std::int64_t left =
                terminal.incomplete_since + key_decoder_wait_ms(terminal.decoder) - now_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        wait_for_input(terminal, timeout);
    }
}

}  // namespace

bool open_terminal(Terminal& terminal, Pc& pc, int input_fd, int output_fd) {
    // Only one terminal at a time, as the restore state and the handlers are shared.
    if (restore_state.active != 0) return false;
    if (isatty(input_fd) == 0 || isatty(output_fd) == 0) return false;
    termios saved{};
    if (tcgetattr(input_fd, &saved) != 0) return false;
    if (!open_key_decoder(terminal.decoder, std::getenv("TERM"))) return false;
    int wake_pipe[2];
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        close_key_decoder(terminal.decoder);
        return false;
    }
    terminal.pc = &pc;
    terminal.input_fd = input_fd;
    terminal.output_fd = output_fd;
    terminal.incomplete_since = -1;
    terminal.last_poll = 0;

    // The state is complete and the handlers installed before active is set, so a signal at any
    // point finds either nothing to restore or all it needs.
    restore_state.input_fd = input_fd;
    restore_state.output_fd = output_fd;
    restore_state.saved_mode = saved;
    restore_state.raw_mode = raw_mode_of(saved);
    restore_state.wake_read = wake_pipe[0];
    restore_state.wake_write = wake_pipe[1];
    if (!exit_hook_registered) {
        std::atexit(put_back_at_exit);
        exit_hook_registered = true;
    }
    install_signal_handlers();
    restore_state.active = 1;
    take_terminal();

    int rows = 0;
    int columns = 0;
    terminal_size(output_fd, rows, columns);
    start_renderer(terminal.renderer, write_to_terminal, &terminal, rows, columns);
    pc.keyboard.feed = terminal_feed;
    pc.keyboard.feed_context = &terminal;
    return true;
}

void close_terminal(Terminal& terminal) {
    if (terminal.pc != nullptr && terminal.pc->keyboard.feed_context == &terminal) {
        terminal.pc->keyboard.feed = nullptr;
        terminal.pc->keyboard.feed_context = nullptr;
    }
    put_back_at_exit();
    restore_signal_handlers();
    close(restore_state.wake_read);
    close(restore_state.wake_write);
    restore_state.wake_read = -1;
    restore_state.wake_write = -1;
    close_key_decoder(terminal.decoder);
    terminal.pc = nullptr;
}

}  // namespace tolm

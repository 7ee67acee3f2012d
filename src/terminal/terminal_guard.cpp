/*
 * Holds one terminal in raw mode and puts back its saved settings and leave sequence on release,
 * at exit, and from the handlers for fatal signals and stops. hold_terminal fills the file-scope
 * HeldTerminal record, registers an exit hook once, installs the handlers, and only then marks the
 * terminal active and switches its mode. put_back_for_good clears active before restoring, so
 * whichever of release, exit or a fatal signal comes later finds nothing to do. The resize and
 * continue handlers write a byte to a non-blocking pipe whose read end the caller polls;
 * take_terminal_wakeups drains it and reports the continued flag. release_terminal closes that
 * pipe and reinstalls the earlier handlers.
 */
#include "terminal/terminal_guard.h"

#include <sys/ioctl.h>
#include <time.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "terminal/fd_write.h"

namespace tolm {

namespace {

// Each of these gets on_fatal_signal; previous_fatal keeps the action it replaced at the same
// index.
constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr std::size_t fatal_signal_count = sizeof fatal_signals / sizeof fatal_signals[0];

// Signal handlers get no context, so what they need to put the terminal back is kept here, for
// the one held terminal.
struct HeldTerminal {
    // Nonzero from the end of hold_terminal until the terminal is put back for good; handlers read
    // and write it, hence sig_atomic_t.
    volatile std::sig_atomic_t active;
    // Set by on_suspend once the process has continued, cleared by take_terminal_wakeups.
    volatile std::sig_atomic_t continued;
    int input_fd;
    int output_fd;
    termios saved_mode;
    termios raw_mode;
    const char* enter_sequence;
    const char* leave_sequence;
    void (*on_release)();
    // -1 while no pipe is open; release_terminal uses it to tell whether anything is held.
    int wake_read;
    int wake_write;
};

// Empty sequences rather than null, so strlen in put_terminal_back never sees null.
HeldTerminal held{0, 0, -1, -1, {}, {}, "", "", nullptr, -1, -1};

struct sigaction previous_fatal[fatal_signal_count];
struct sigaction previous_resize;
struct sigaction previous_suspend;
// atexit cannot be undone, so the hook is added only once over repeated holds; after a release it
// finds active 0 and does nothing.
bool exit_hook_registered = false;

// Both are safe in a signal handler.
void put_terminal_back() {
    write_all(held.output_fd, held.leave_sequence, std::strlen(held.leave_sequence));
    // TCSADRAIN changes the mode only after the bytes already written have been sent.
    tcsetattr(held.input_fd, TCSADRAIN, &held.saved_mode);
}

void take_terminal() {
    tcsetattr(held.input_fd, TCSADRAIN, &held.raw_mode);
    write_all(held.output_fd, held.enter_sequence, std::strlen(held.enter_sequence));
}

// Puts the terminal back for good; safe in a signal handler.
void put_back_for_good() {
    if (held.active == 0) return;
    // Cleared first, so that the exit hook or another signal arriving later does not restore
    // again.
    held.active = 0;
    put_terminal_back();
    if (held.on_release != nullptr) held.on_release();
}

void wake() {
    const char byte = 0;
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int saved_errno = errno;
    // The pipe is non-blocking, so a full pipe makes write fail at once instead of stopping the
    // handler; the result is ignored.
    if (write(held.wake_write, &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
    errno = saved_errno;
}

void on_fatal_signal(int number) {
    put_back_for_good();
    // Blocked until this handler returns, then it ends the process as it would have.
    signal(number, SIG_DFL);
    raise(number);
}

void on_resize(int) {
    wake();
}

void on_suspend(int) {
    const int saved_errno = errno;
    // Without SA_NODEFER, SIGTSTP stays blocked while this handler runs, so it is unblocked below,
    // or the raise would stay pending until the handler returns. The default action is installed
    // so that the raise stops the process, and self keeps this handler so that it can be
    // reinstalled after the continue.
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
    // The process stops here until SIGCONT.
    raise(SIGTSTP);
    // Continued.
    sigaction(SIGTSTP, &self, nullptr);
    take_terminal();
    // Flagged before the wake-up, so the poll loop that sees the byte also sees the flag.
    held.continued = 1;
    wake();
    errno = saved_errno;
}

void install_signal_handlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    for (std::size_t i = 0; i < fatal_signal_count; ++i) {
        sigaction(fatal_signals[i], &action, &previous_fatal[i]);
    }
    action.sa_handler = on_resize;
    // Reads interrupted by a resize or a stop are restarted instead of failing with EINTR; the
    // same flags carry over to SIGTSTP. The fatal handlers above have flags 0.
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &previous_resize);
    action.sa_handler = on_suspend;
    sigaction(SIGTSTP, &action, &previous_suspend);
}

void restore_signal_handlers() {
    for (std::size_t i = 0; i < fatal_signal_count; ++i) {
        sigaction(fatal_signals[i], &previous_fatal[i], nullptr);
    }
    sigaction(SIGWINCH, &previous_resize, nullptr);
    sigaction(SIGTSTP, &previous_suspend, nullptr);
}

// Turns off input translation (CR to NL, flow control), output processing, echo and line editing;
// with keyboard_signals false also ISIG, so Ctrl+C and Ctrl+Z come in as bytes.
termios raw_mode_of(const termios& mode, bool keyboard_signals) {
    termios raw = mode;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    if (!keyboard_signals) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read blocks until at least one byte has come, with no timeout.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // With signals on, Ctrl+C still ends the program; Ctrl+\ is a key as on a PC.
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    return raw;
}

void put_back_at_exit() {
    put_back_for_good();
}

}  // namespace

Status hold_terminal(int input_fd, int output_fd, const TerminalHold& hold) {
    if (held.active != 0) return failure("cannot take over the terminal: it is held already");
    if (isatty(input_fd) == 0 || isatty(output_fd) == 0) {
        return failure("cannot take over the terminal: input and output are not a terminal");
    }
    termios saved{};
    if (tcgetattr(input_fd, &saved) != 0) {
        return failure("cannot take over the terminal: %s", std::strerror(errno));
    }
    int wake_pipe[2];
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return failure("cannot take over the terminal: %s", std::strerror(errno));
    }

    held.input_fd = input_fd;
    held.output_fd = output_fd;
    held.saved_mode = saved;
    held.raw_mode = raw_mode_of(saved, hold.keyboard_signals);
    // Null sequences become "" so the handlers can always strlen them.
    held.enter_sequence = hold.enter_sequence != nullptr ? hold.enter_sequence : "";
    held.leave_sequence = hold.leave_sequence != nullptr ? hold.leave_sequence : "";
    held.on_release = hold.on_release;
    held.wake_read = wake_pipe[0];
    held.wake_write = wake_pipe[1];
    held.continued = 0;
    if (!exit_hook_registered) {
        std::atexit(put_back_at_exit);
        exit_hook_registered = true;
    }
    // Handlers go in while active is still 0, so a signal here restores nothing; active is set
    // before take_terminal, so a signal during it puts the terminal back.
    install_signal_handlers();
    held.active = 1;
    take_terminal();
    return success();
}

void release_terminal() {
    // Also true after an earlier release, since that resets both ends to -1.
    if (held.wake_read < 0) return;
    // Restored while the handlers still cover the terminal, and only then are they removed.
    put_back_for_good();
    restore_signal_handlers();
    close(held.wake_read);
    close(held.wake_write);
    held.wake_read = -1;
    held.wake_write = -1;
}

const termios& held_terminal_saved_mode() {
    return held.saved_mode;
}

int terminal_wake_fd() {
    return held.wake_read;
}

bool take_terminal_wakeups() {
    char bytes[64];
    // Reads until the non-blocking pipe is empty, so any number of wake-ups collapse into one.
    while (read(held.wake_read, bytes, sizeof bytes) > 0) {
    }
    const bool continued = held.continued != 0;
    held.continued = 0;
    return continued;
}

std::int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example tv_sec 5 and tv_nsec 250000000 give 5250.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool read_terminal_size(int fd, int& rows, int& columns) {
    winsize size{};
    // A size of zero rows or columns counts as none; rows and columns are written only on success.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

}  // namespace tolm

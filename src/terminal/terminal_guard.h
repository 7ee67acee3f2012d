// The real terminal held in raw input mode, and put back as it was on every way out.
//
// hold_terminal saves the terminal's settings, switches it to raw input and sends an enter
// sequence. The leave sequence and the saved settings come back when release_terminal is called
// and on every other way out: exit, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (the signal then
// ends the process as it would have). A stop (SIGTSTP) puts the terminal back while the process
// is stopped and takes it again when it continues. A resize (SIGWINCH) or a continue makes the
// wake-up descriptor readable, so that a poll loop notices. One terminal can be held at a time.
#pragma once

#include <termios.h>

#include <cstdint>

#include "base/status.h"

namespace tolm {

struct TerminalHold {
    // Sent when the terminal is taken (again after a stop) and when it is put back.
    const char* enter_sequence;
    const char* leave_sequence;
    // True: Ctrl+C and Ctrl+Z still raise signals in this process. False: they arrive as bytes
    // like any other key (a hosted shell gets them).
    bool keyboard_signals;
    // Run once when the terminal is put back for good, possibly inside a signal handler, so it
    // must be async-signal-safe; may be null.
    void (*on_release)();
};

// Milliseconds of the monotonic clock.
std::int64_t monotonic_ms();

// The size of the terminal on fd; false, with rows and columns left alone, when it has none.
bool read_terminal_size(int fd, int& rows, int& columns);

// Takes the terminal on input_fd and output_fd; a failure (nothing changed) when they are not a
// terminal, a terminal is already held, or it cannot be set up.
Status hold_terminal(int input_fd, int output_fd, const TerminalHold& hold);

// Puts the terminal back and removes the signal handlers. Does nothing when none is held.
void release_terminal();

// The settings the terminal had before it was held.
const termios& held_terminal_saved_mode();

// Readable after a resize or after the process continued from a stop; -1 when none is held.
int terminal_wake_fd();

// Empties the wake-ups; true when the process continued after a stop since the last call (what
// the terminal showed may then have been overwritten).
bool take_terminal_wakeups();

}  // namespace tolm

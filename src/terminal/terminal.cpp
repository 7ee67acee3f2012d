/*
 * Joins the input pump, the renderer and the PC's keyboard: open_terminal checks and holds the
 * terminal, then installs terminal_feed as the keyboard feed. Each feed call paints the screen,
 * polls the input fd and the wake fd, and moves decoded keys into the key queue. A wake-up rereads
 * the terminal size, so the next paint redraws everything. Once input ends every feed call queues
 * input_ended_key, and close_terminal reports it as a failure.
 */
#include "terminal/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "pc/pc.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_guard.h"

namespace tolm {

namespace {

// Alternate screen, auto-wrap off, attributes reset, home and clear; leave_sequence undoes these
// in reverse and also restores the default cursor shape and shows the cursor.
constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Moves decoded keys into the key queue while it has room.
void collect_keys(Terminal& terminal) {
    Pc& pc = *terminal.pc;
    KeyStroke key{};
    while (queued_keys(pc) < key_queue_capacity && next_input_key(terminal.input, key)) {
        push_key(pc, key);
    }
}

// Once the terminal's input has ended every read and poll gets input_ended_key, so that the
// program ends its session and close_terminal reports the failure to the caller.
void end_of_input(Terminal& terminal) {
    terminal.input_ended = true;
}

void read_terminal_input(Terminal& terminal) {
    read_input(terminal.input);
    if (terminal.input.closed) end_of_input(terminal);
}

void handle_wake(Terminal& terminal) {
    take_terminal_wakeups();
    int rows = 0;
    int columns = 0;
    // A failed size read counts as 0x0, which never fits, so the size message shows rather than a
    // screen at a wrong size.
    if (!read_terminal_size(terminal.output_fd, rows, columns)) rows = columns = 0;
    resize_renderer(terminal.renderer, rows, columns);
}

// Waits up to timeout_ms (-1: for ever) for input or a wake-up and handles what came.
void wait_for_input(Terminal& terminal, int timeout_ms) {
    pollfd watched[2] = {{input_poll_fd(terminal.input), POLLIN, 0},
                         {terminal_wake_fd(), POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return;
    if ((watched[1].revents & POLLIN) != 0) handle_wake(terminal);
    // Hang-up and error also lead to a read, so the pump sees the end and end_of_input runs.
    if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_terminal_input(terminal);
}

// With wait false it only acts when keyboard_poll_due allows; with wait true it loops painting and
// blocking until a key is queued or input ends.
void terminal_feed(Pc& pc, bool wait, void* context) {
    Terminal& terminal = *static_cast<Terminal*>(context);
    if (terminal.input_ended) {
        push_key(pc, input_ended_key);
        return;
    }
    if (!wait) {
        if (!keyboard_poll_due(terminal.input)) return;
        paint(terminal.renderer, pc);
        wait_for_input(terminal, 0);
        collect_keys(terminal);
        return;
    }
    for (;;) {
        collect_keys(terminal);
        if (queued_keys(pc) > 0) return;
        if (terminal.input_ended) {
            push_key(pc, input_ended_key);
            return;
        }
        paint(terminal.renderer, pc);
        wait_for_input(terminal, input_timeout_ms(terminal.input));
    }
}

}  // namespace

Status open_terminal(Terminal& terminal, Pc& pc, int input_fd, int output_fd, int escape_wait_ms) {
    if (isatty(input_fd) == 0 || isatty(output_fd) == 0) {
        return failure("standard input and output must be a terminal");
    }
    const Status addressable = check_cursor_addressing(std::getenv("TERM"));
    if (!addressable.ok) return addressable;
    const Status input =
        open_input_pump(terminal.input, input_fd, std::getenv("TERM"), escape_wait_ms);
    if (!input.ok) return input;
    const TerminalHold hold{enter_sequence, leave_sequence, true, nullptr};
    const Status held = hold_terminal(input_fd, output_fd, hold);
    // Closing the pump again leaves nothing changed on failure.
    if (!held.ok) {
        close_input_pump(terminal.input);
        return held;
    }
    terminal.pc = &pc;
    terminal.output_fd = output_fd;
    terminal.input_ended = false;

    int rows = 0;
    int columns = 0;
    if (!read_terminal_size(output_fd, rows, columns)) rows = columns = 0;
    // The writer and the feed both point into terminal, so it must stay at one address while open.
    start_renderer(terminal.renderer, write_to_fd, &terminal.output_fd, rows, columns);
    use_ascii_glyphs(terminal.renderer, !locale_uses_utf8());
    pc.keyboard.feed = terminal_feed;
    pc.keyboard.feed_context = &terminal;
    return success();
}

Status close_terminal(Terminal& terminal) {
    // The feed is only removed while it is still this terminal's.
    if (terminal.pc != nullptr && terminal.pc->keyboard.feed_context == &terminal) {
        terminal.pc->keyboard.feed = nullptr;
        terminal.pc->keyboard.feed_context = nullptr;
    }
    release_terminal();
    close_input_pump(terminal.input);
    terminal.pc = nullptr;
    if (terminal.input_ended) return failure("the terminal's input ended");
    return success();
}

}  // namespace tolm

#include "terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "pc/pc.h"
#include "terminal/fd_write.h"
#include "terminal/terminal_guard.h"

namespace tolm {

namespace {

// Polls look at the terminal at most this often; keys typed meanwhile wait in the terminal.
constexpr std::int64_t poll_interval_ms = 10;

constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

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
        const std::int64_t now = monotonic_ms();
        if (terminal.incomplete_since < 0) terminal.incomplete_since = now;
        if (now - terminal.incomplete_since < key_decoder_wait_ms(terminal.decoder)) return;
        terminal.incomplete_since = -1;
        if (!flush_key(terminal.decoder, key)) return;
        push_key(pc, key);
    }
}

// Once the terminal's input has ended there is no one left to type a key: every read and poll
// gets Esc, which leaves whatever the window shows, so that the program ends its session and
// close_terminal reports the failure to the caller.
constexpr KeyStroke leave_key{0x011B, 0};

void end_of_input(Terminal& terminal) {
    terminal.input_ended = true;
}

void read_input(Terminal& terminal) {
    char bytes[256];
    std::size_t room = key_decoder_room(terminal.decoder);
    if (room == 0) return;
    if (room > sizeof bytes) room = sizeof bytes;
    const ssize_t got = read(terminal.input_fd, bytes, room);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
        end_of_input(terminal);
        return;
    }
    feed_key_decoder(terminal.decoder, bytes, static_cast<std::size_t>(got));
}

void handle_wake(Terminal& terminal) {
    take_terminal_wakeups();
    int rows = 0;
    int columns = 0;
    if (!read_terminal_size(terminal.output_fd, rows, columns)) rows = columns = 0;
    resize_renderer(terminal.renderer, rows, columns);
}

// Waits up to timeout_ms (-1: for ever) for input or a wake-up and handles what came.
void wait_for_input(Terminal& terminal, int timeout_ms) {
    pollfd watched[2] = {{terminal.input_fd, POLLIN, 0}, {terminal_wake_fd(), POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return;
    if ((watched[1].revents & POLLIN) != 0) handle_wake(terminal);
    if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(terminal);
}

void terminal_feed(Pc& pc, bool wait, void* context) {
    Terminal& terminal = *static_cast<Terminal*>(context);
    if (terminal.input_ended) {
        push_key(pc, leave_key);
        return;
    }
    if (!wait) {
        const std::int64_t now = monotonic_ms();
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
        if (terminal.input_ended) {
            push_key(pc, leave_key);
            return;
        }
        paint(terminal.renderer, pc);
        int timeout = -1;
        if (terminal.incomplete_since >= 0) {
            const std::int64_t left =
                terminal.incomplete_since + key_decoder_wait_ms(terminal.decoder) - monotonic_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        wait_for_input(terminal, timeout);
    }
}

}  // namespace

Status open_terminal(Terminal& terminal, Pc& pc, int input_fd, int output_fd) {
    const Status refused = failure("standard input and output must be a terminal");
    if (!open_key_decoder(terminal.decoder, std::getenv("TERM"))) return refused;
    const TerminalHold hold{enter_sequence, leave_sequence, true, nullptr};
    if (!hold_terminal(input_fd, output_fd, hold)) {
        close_key_decoder(terminal.decoder);
        return refused;
    }
    terminal.pc = &pc;
    terminal.input_fd = input_fd;
    terminal.output_fd = output_fd;
    terminal.incomplete_since = -1;
    terminal.last_poll = 0;
    terminal.input_ended = false;

    int rows = 0;
    int columns = 0;
    if (!read_terminal_size(output_fd, rows, columns)) rows = columns = 0;
    start_renderer(terminal.renderer, write_to_terminal, &terminal, rows, columns);
    pc.keyboard.feed = terminal_feed;
    pc.keyboard.feed_context = &terminal;
    return success();
}

Status close_terminal(Terminal& terminal) {
    if (terminal.pc != nullptr && terminal.pc->keyboard.feed_context == &terminal) {
        terminal.pc->keyboard.feed = nullptr;
        terminal.pc->keyboard.feed_context = nullptr;
    }
    release_terminal();
    close_key_decoder(terminal.decoder);
    terminal.pc = nullptr;
    if (terminal.input_ended) return failure("the terminal's input ended");
    return success();
}

}  // namespace tolm

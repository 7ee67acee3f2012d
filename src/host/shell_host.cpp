#include "host/shell_host.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/code_page_437.h"
#include "host/resident_link.h"
#include "host/shell_process.h"
#include "host/shell_screen.h"
#include "host/shell_screen_paint.h"
#include "host/shell_screen_video.h"
#include "pc/bios_requests.h"
#include "pc/interrupts.h"
#include "pc/pc.h"
#include "terminal/fd_write.h"
#include "terminal/input_pump.h"
#include "terminal/renderer.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminal_writer.h"

namespace tolm {

namespace {

// Bytes waiting for the shell to take them.
constexpr std::size_t to_shell_capacity = 65536;
// Shell output read before it is passed on.
constexpr std::size_t output_chunk = 65536;
// Shell output passed on and not yet given to the model, at most. The model is given output in
// large blocks, in which it can pass over the lines that scroll off again.
constexpr std::size_t model_backlog_capacity = 16 * output_chunk;
// How long the relay waits with nothing to do before the model takes its backlog, in
// milliseconds: output that comes in bursts reaches it in blocks as large as the bursts, and a
// flood of output that a busy machine holds up for a moment is not cut into small blocks.
constexpr int model_idle_ms = 10;
// A backlog no larger than this is taken at once when there is nothing to relay.
constexpr std::size_t small_model_backlog = 1024;
// Full chunks of output relayed one after the other, with no wait between them, before the
// other events are looked at: a full chunk means more is likely waiting.
constexpr int chunks_a_turn = 4;
// Reads of output once the shell has ended, at most.
constexpr int drain_limit_reads = 64;

constexpr int fallback_rows = 24;
constexpr int fallback_columns = 80;

// The shell's screen is the user's own: nothing is sent on taking the terminal, and on the way
// out only what a pop-up may have changed is put back.
constexpr char leave_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";

struct ShellHost {
    Pc* pc;
    int output_fd;
    int rows;
    int columns;
    ShellProcess shell;
    ShellScreen model;
    InputPump input;
    Renderer renderer;
    ResidentLink link;

    char to_shell[to_shell_capacity];
    std::size_t to_shell_length;

    // The shell's screen as written into video memory before the current read, and the video
    // mode it was made for; rows the model changed since are made again.
    std::uint8_t shell_cells[text_page_bytes];
    bool shell_cells_made;
    std::uint8_t shell_cells_mode;

    // The key last put into the BIOS queue and the bytes typed for it.
    KeyStroke handed_key;
    char handed_bytes[key_decoder_capacity];
    std::size_t handed_length;

    // Inside the host's own INT 16h read.
    bool reading;
    // The terminal shows video memory (a pop-up) rather than the shell.
    bool window_shown;
    // The terminal was resized while a pop-up was up, and nothing has been typed for the shell
    // since: what it shows may hold pieces of the pop-up (a terminal that grows brings back
    // lines it pushed out when it shrank), so every resize repaints the shell's screen.
    bool repaint_on_resize;

    bool output_closed;
    bool shell_ended;
    // The terminal hung up while a pop-up waited for a key.
    bool hung_up_in_window;

    // The PC's keyboard feed and console output from before the host took them over.
    KeyboardFeed previous_feed;
    void* previous_feed_context;
    ConsoleOutput previous_console;
    void* previous_console_context;

    // Output the model has yet to take, in order; it takes it before anything reads the model
    // or resizes it, and whenever the relay waits. The shell's output is read into it.
    char model_backlog[model_backlog_capacity];
    std::size_t model_backlog_length;
};

// How the relay of the shell ended.
enum class RelayEnd {
    // The shell ended, or the terminal's input did while the shell's screen was shown.
    shell_done,
    // The terminal hung up while a pop-up waited for a key.
    hung_up_in_window,
};

bool shell_gone(const ShellHost& host) {
    return host.shell_ended || host.output_closed;
}

// Nobody is left to type for, or to type.
bool relay_over(const ShellHost& host) {
    return shell_gone(host) || host.input.closed;
}

// --- Bytes for the shell -------------------------------------------------------------------

// Units are only decoded while the largest one fits.
bool room_for_unit(const ShellHost& host) {
    return to_shell_capacity - host.to_shell_length >= key_decoder_capacity;
}

void send_to_shell(ShellHost& host, const char* bytes, std::size_t count) {
    if (count > to_shell_capacity - host.to_shell_length) return;
    std::memcpy(host.to_shell + host.to_shell_length, bytes, count);
    host.to_shell_length += count;
}

void flush_to_shell(ShellHost& host) {
    const ssize_t written = write(host.shell.master_fd, host.to_shell, host.to_shell_length);
    if (written <= 0) {
        // A shell that is gone takes nothing more.
        if (written < 0 && errno != EAGAIN && errno != EINTR) host.to_shell_length = 0;
        return;
    }
    const auto count = static_cast<std::size_t>(written);
    std::memmove(host.to_shell, host.to_shell + count, host.to_shell_length - count);
    host.to_shell_length -= count;
}

// --- Keys for the shell ----------------------------------------------------------------------

// While a pop-up has the keyboard nothing goes to the shell.
bool window_has_keyboard(const ShellHost& host) {
    return host.window_shown;
}

void hand_key(ShellHost& host, const InputUnit& unit) {
    std::memcpy(host.handed_bytes, unit.bytes, unit.byte_count);
    host.handed_length = unit.byte_count;
    host.handed_key = unit.key;
    push_key(*host.pc, unit.key);
}

// --- Shell output and the other events -------------------------------------------------------

// Gives the model the output it has yet to take.
void catch_up_model(ShellHost& host) {
    if (host.model_backlog_length == 0) return;
    feed_shell_screen(host.model, host.model_backlog, host.model_backlog_length);
    host.model_backlog_length = 0;
}

void feed_model(ShellHost& host, const char* bytes, std::size_t count) {
    if (count > model_backlog_capacity - host.model_backlog_length) catch_up_model(host);
    if (count > model_backlog_capacity) {
        feed_shell_screen(host.model, bytes, count);
        return;
    }
    std::memcpy(host.model_backlog + host.model_backlog_length, bytes, count);
    host.model_backlog_length += count;
}

// Reads what the shell wrote (as much as is there, up to a chunk) and passes it on; true when
// the chunk was filled, so that more is likely waiting.
bool read_shell_output(ShellHost& host) {
    // Read straight into the model's backlog, behind what it holds.
    if (model_backlog_capacity - host.model_backlog_length < output_chunk) catch_up_model(host);
    char* output = host.model_backlog + host.model_backlog_length;
    std::size_t length = 0;
    while (length < output_chunk) {
        const ssize_t got = read(host.shell.master_fd, output + length, output_chunk - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) break;
        if (got <= 0) {
            // EIO: every process of the shell's terminal has let go of it.
            host.output_closed = true;
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    if (length == 0) return false;
    if (!host.window_shown) write_all(host.output_fd, output, length);
    host.model_backlog_length += length;
    return length == output_chunk;
}

// Relays the shell's output: chunk after chunk while they come full.
void relay_shell_output(ShellHost& host) {
    for (int chunk = 0; chunk < chunks_a_turn && !host.output_closed; ++chunk) {
        if (!read_shell_output(host)) return;
    }
}

void show_shell(ShellHost& host) {
    catch_up_model(host);
    paint_shell_screen(host.model, write_to_fd, &host.output_fd);
    host.window_shown = false;
}

void handle_wake(ShellHost& host) {
    const bool continued = take_terminal_wakeups();
    int rows = 0;
    int columns = 0;
    if (!read_terminal_size(host.output_fd, rows, columns)) {
        rows = fallback_rows;
        columns = fallback_columns;
    }
    const bool resized = rows != host.rows || columns != host.columns;
    if (resized) {
        host.rows = rows;
        host.columns = columns;
        resize_shell_process(host.shell, rows, columns);
        // What came before the resize was written at the old size.
        catch_up_model(host);
        resize_shell_screen(host.model, rows, columns);
        resize_renderer(host.renderer, rows, columns);
        if (host.window_shown) host.repaint_on_resize = true;
    }
    if (resized && !host.window_shown && host.repaint_on_resize) {
        show_shell(host);
        return;
    }
    if (!continued) return;
    // What the terminal showed may have been overwritten while the host was stopped.
    if (host.window_shown) {
        resize_renderer(host.renderer, rows, columns);
    } else {
        show_shell(host);
    }
}

// The sooner of two poll timeouts (-1: for ever).
int sooner(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return a < b ? a : b;
}

// Waits up to timeout_ms (-1: for ever) for something to happen and handles what came. The
// resident link is served whenever it is due, so a client that stalls holds nothing up.
void handle_events(ShellHost& host, int timeout_ms) {
    enum {
        input,
        master,
        wake,
        shell_end,
        link,
        watched_count = link + 1 + resident_client_capacity
    };
    pollfd watched[watched_count] = {};
    watched[input] = {input_poll_fd(host.input), POLLIN, 0};
    short master_events = host.output_closed ? 0 : POLLIN;
    if (host.to_shell_length > 0) master_events |= POLLOUT;
    watched[master] = {master_events != 0 ? host.shell.master_fd : -1, master_events, 0};
    watched[wake] = {terminal_wake_fd(), POLLIN, 0};
    watched[shell_end] = {host.shell_ended ? -1 : host.shell.end_fd, POLLIN, 0};
    const int link_fds = resident_link_poll_fds(host.link, watched + link);
    const int timeout = sooner(timeout_ms, resident_link_timeout_ms(host.link));
    const auto count = static_cast<nfds_t>(link + link_fds);
    // A small backlog (the echo of a key) is taken as soon as nothing is ready; a larger one
    // once nothing has been for a while.
    const bool backlog = host.model_backlog_length > 0;
    const int idle_ms = host.model_backlog_length <= small_model_backlog ? 0 : model_idle_ms;
    int ready = poll(watched, count, backlog ? sooner(timeout, idle_ms) : timeout);
    if (ready == 0 && backlog) {
        // Nothing to relay for a while: the model catches up meanwhile.
        catch_up_model(host);
        ready = poll(watched, count, timeout);
    }
    if (ready < 0) return;

    if ((watched[wake].revents & POLLIN) != 0) handle_wake(host);
    if ((watched[master].revents & POLLOUT) != 0) flush_to_shell(host);
    if ((watched[master].revents & (POLLIN | POLLHUP | POLLERR)) != 0) relay_shell_output(host);
    if ((watched[input].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(host.input);
    if ((watched[shell_end].revents & POLLIN) != 0) host.shell_ended = true;
    // With connections waiting the link is served on every turn, so their deadlines hold.
    bool link_due = link_fds > 1;
    for (int i = 0; i < link_fds; ++i) link_due = link_due || watched[link + i].revents != 0;
    if (link_due) serve_resident_link(host.link, *host.pc);
}

// --- Reading keys through the PC -------------------------------------------------------------

// Writes the shell's screen into video memory and puts the BIOS cursor where the shell has it.
void load_shell_screen(ShellHost& host) {
    Pc& pc = *host.pc;
    const std::uint8_t mode = pc.bios_video.mode;
    catch_up_model(host);
    int first_row = 0;
    int end_row = 0;
    take_shell_damage(host.model, first_row, end_row);
    if (!host.shell_cells_made || host.shell_cells_mode != mode) {
        shell_screen_cells(host.model, mode, host.shell_cells);
        host.shell_cells_made = true;
        host.shell_cells_mode = mode;
    } else {
        shell_screen_rows(host.model, mode, host.shell_cells, first_row, end_row);
    }
    if (std::memcmp(video_page_cells(pc, 0), host.shell_cells, text_page_bytes) != 0) {
        copy_to_memory(pc, video_page_address(pc, 0), host.shell_cells, text_page_bytes);
    }
    const VTermPos cursor = shell_cursor(host.model);
    const int row = cursor.row < text_rows ? cursor.row : text_rows - 1;
    const int column = cursor.col < text_columns ? cursor.col : text_columns - 1;
    bios_set_cursor(pc, 0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

// Makes the terminal show what the read's screen is now: video memory when a pop-up is up,
// else the shell.
void show_screen(ShellHost& host) {
    const bool window_up =
        std::memcmp(video_page_cells(*host.pc, 0), host.shell_cells, text_page_bytes) != 0;
    if (window_up) {
        if (!host.window_shown) {
            // The shell wrote to the terminal since the renderer last painted.
            resize_renderer(host.renderer, host.rows, host.columns);
            host.window_shown = true;
        }
        paint(host.renderer, *host.pc);
    } else if (host.window_shown) {
        show_shell(host);
    }
}

// Puts the next key typed into the BIOS queue for a read that wants more; false when there is
// none yet. Input that is no key goes to the shell, or nowhere while a pop-up has the keyboard.
bool key_for_read(ShellHost& host) {
    if (queued_keys(*host.pc) > 0) return true;
    InputUnit unit{};
    // A full queue for the shell does not hold a pop-up's keys up.
    while ((window_has_keyboard(host) || room_for_unit(host)) &&
           next_input_unit(host.input, unit)) {
        if (unit.is_key) {
            hand_key(host, unit);
            return true;
        }
        if (!window_has_keyboard(host)) send_to_shell(host, unit.bytes, unit.byte_count);
    }
    if (relay_over(host) && !window_has_keyboard(host)) {
        // The read ends with no key.
        host.handed_length = 0;
        push_key(*host.pc, KeyStroke{0, 0});
        return true;
    }
    // The pop-up waits for a key that cannot come: it is led out of its window.
    if (host.input.closed) {
        host.hung_up_in_window = true;
        push_key(*host.pc, input_ended_key);
        return true;
    }
    return false;
}

// The PC's keyboard feed while the host runs: only the host's own reads get keys, and a read
// that asks for more than the key it was handed is a pop-up's.
void host_feed(Pc&, bool wait, void* context) {
    ShellHost& host = *static_cast<ShellHost*>(context);
    if (!host.reading) return;
    if (!wait) {
        if (!keyboard_poll_due(host.input)) return;
        show_screen(host);
        handle_events(host, 0);
        key_for_read(host);
        return;
    }
    for (;;) {
        show_screen(host);
        if (key_for_read(host)) return;
        handle_events(host, input_timeout_ms(host.input));
    }
}

// Sends the shell what was typed for the key a read returned: the bytes typed for the key the
// host handed over, or the key's character for a key the host did not type.
void forward_key(ShellHost& host, std::uint16_t word) {
    if (host.handed_length > 0 && word == host.handed_key.word) {
        send_to_shell(host, host.handed_bytes, host.handed_length);
    } else if (low_byte(word) != 0) {
        char utf8[4];
        const std::uint8_t character = low_byte(word);
        std::size_t count = 1;
        if (character < 0x80) {
            utf8[0] = static_cast<char>(character);
        } else {
            count = encode_utf8(code_page_437[character], utf8);
        }
        send_to_shell(host, utf8, count);
    }
    host.handed_length = 0;
}

// One key typed: the host reads it through INT 16h of the PC, where a hook (and the pop-up it
// opens) may take it and more keys, and sends the shell what the read returned.
void read_key_through_pc(ShellHost& host, const InputUnit& unit) {
    hand_key(host, unit);
    load_shell_screen(host);
    host.reading = true;
    const std::uint16_t key = bios_read_key(*host.pc);
    host.reading = false;
    if (host.window_shown) show_shell(host);
    forward_key(host, key);
    // A word the user took in a pop-up is typed by its hook: its keys wait for reads of their own.
    while (bios_key_waiting(*host.pc)) forward_key(host, bios_read_key(*host.pc));
}

// Passes every unit of input decoded so far on: keys through the PC, the rest straight on.
void relay_input(ShellHost& host) {
    InputUnit unit{};
    while (!shell_gone(host) && room_for_unit(host) && next_input_unit(host.input, unit)) {
        host.repaint_on_resize = false;
        if (unit.is_key) {
            read_key_through_pc(host, unit);
        } else {
            send_to_shell(host, unit.bytes, unit.byte_count);
        }
    }
}

// What the shell wrote before it ended still reaches the terminal (up to a limit, for a
// process it left behind that keeps writing).
void drain_shell_output(ShellHost& host) {
    for (int reads = 0; reads < drain_limit_reads && !host.output_closed; ++reads) {
        pollfd readable{host.shell.master_fd, POLLIN, 0};
        if (poll(&readable, 1, 0) <= 0) break;
        read_shell_output(host);
    }
}

// The model must know every cell the terminal shows, and it knows nothing of what was there
// before: the shell starts on a blank screen, as in a terminal multiplexer, and what was there
// scrolls up into the terminal's scrollback rather than being cleared away.
// Writes text to the terminal and the model, a carriage return before each line feed (the
// terminal's output is raw).
void show_text(ShellHost& host, const char* text) {
    std::string bytes;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') bytes += '\r';
        bytes += *c;
    }
    write_all(host.output_fd, bytes.data(), bytes.size());
    feed_model(host, bytes.data(), bytes.size());
}

// The greeting, then the warning about the resident link when there is one: both stay in sight
// at the top of the shell's screen.
void start_on_a_fresh_screen(ShellHost& host, const char* greeting, const char* warning) {
    char bytes[32];
    const int length = std::snprintf(bytes, sizeof bytes, "\x1b[0m\x1b[%d;1H", host.rows);
    if (length > 0) write_all(host.output_fd, bytes, static_cast<std::size_t>(length));
    const std::string line_feeds(static_cast<std::size_t>(host.rows), '\n');
    write_all(host.output_fd, line_feeds.data(), line_feeds.size());
    write_all(host.output_fd, "\x1b[H", 3);
    if (greeting != nullptr) show_text(host, greeting);
    if (warning[0] == '\0') return;
    show_text(host, "tolm: ");
    show_text(host, warning);
    show_text(host, "\n");
}

void console_to_screen(std::uint8_t byte, void* context) {
    Pc& pc = *static_cast<Pc*>(context);
    bios_teletype(pc, pc.bios_video.active_page, byte);
}

void close_host(ShellHost& host) {
    close_resident_link(host.link);
    close_shell_screen(host.model);
    close_input_pump(host.input);
}

// The user's shell: $SHELL, or /bin/sh.
const char* user_shell() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && shell[0] != '\0' ? shell : "/bin/sh";
}

// Whether program can be started as the shell is: a path to an executable file, or a name found
// on $PATH.
bool can_run(const char* program) {
    const auto executable = [](const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               access(path.c_str(), X_OK) == 0;
    };
    if (std::strchr(program, '/') != nullptr) return executable(program);
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end - start);
        if (executable((folder.empty() ? "." : folder) + "/" + program)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// --- Start-up, the relay and the way out ------------------------------------------------------

// Opens the resident link (a warning when it cannot be made), the libraries, the terminal and
// the shell, and starts the shell on a fresh screen. A failure leaves everything as it was.
Status start_host(ShellHost& host, Pc& pc, const ShellHostOptions& options) {
    const Status usable = check_host_start(options.input_fd, options.output_fd, options.command);
    if (!usable.ok) return usable;
    host.pc = &pc;
    host.output_fd = options.output_fd;
    host.link.listen_fd = -1;
    host.shell = ShellProcess{-1, -1, -1};

    // A warning about the link is shown once the shell's screen is fresh, where it stays in
    // sight; written now it would scroll away.
    char warning[sizeof(Status::message) + 80] = "";
    if (options.offer_resident_link) {
        const Status linked = open_resident_link(host.link);
        if (!linked.ok) {
            std::snprintf(warning, sizeof warning,
                          "%s; programs in the shell will not find the resident copy",
                          linked.message);
        } else {
            std::snprintf(warning, sizeof warning, "%s", host.link.warning);
        }
    }
    if (!read_terminal_size(host.output_fd, host.rows, host.columns)) {
        host.rows = fallback_rows;
        host.columns = fallback_columns;
    }
    if (!open_input_pump(host.input, options.input_fd, std::getenv("TERM"), options.escape_wait_ms)
             .ok ||
        !open_shell_screen(host.model, host.rows, host.columns)) {
        close_host(host);
        return failure("cannot set up the terminal libraries");
    }
    const TerminalHold hold{"", leave_sequence, false, remove_resident_socket};
    const Status held = hold_terminal(options.input_fd, host.output_fd, hold);
    if (!held.ok) {
        close_host(host);
        return held;
    }

    const char* const default_command[] = {user_shell(), nullptr};
    // A copy resident further out is not this shell's: only this copy's link is named.
    const ExtraVariable variable{resident_variable,
                                 host.link.listen_fd >= 0 ? host.link.path : nullptr};
    const Status started = start_shell_process(
        host.shell, options.command != nullptr ? options.command : default_command,
        held_terminal_saved_mode(), host.rows, host.columns, variable);
    if (!started.ok) {
        release_terminal();
        close_host(host);
        return started;
    }
    start_renderer(host.renderer, write_to_fd, &host.output_fd, host.rows, host.columns);
    use_ascii_glyphs(host.renderer, !locale_uses_utf8());
    start_on_a_fresh_screen(host, options.greeting, warning);
    return success();
}

// Puts the host's keyboard feed and console output into the PC, keeping what was there.
void take_over_pc(ShellHost& host) {
    Pc& pc = *host.pc;
    host.previous_feed = pc.keyboard.feed;
    host.previous_feed_context = pc.keyboard.feed_context;
    host.previous_console = pc.dos.console_output;
    host.previous_console_context = pc.dos.console_context;
    pc.keyboard.feed = host_feed;
    pc.keyboard.feed_context = &host;
    pc.dos.console_output = console_to_screen;
    pc.dos.console_context = &pc;
}

void give_back_pc(ShellHost& host) {
    Pc& pc = *host.pc;
    pc.keyboard.feed = host.previous_feed;
    pc.keyboard.feed_context = host.previous_feed_context;
    pc.dos.console_output = host.previous_console;
    pc.dos.console_context = host.previous_console_context;
}

// Relays input to the shell and its output to the terminal until one of them ends.
RelayEnd relay_shell(ShellHost& host) {
    for (;;) {
        relay_input(host);
        if (host.hung_up_in_window) return RelayEnd::hung_up_in_window;
        if (relay_over(host)) return RelayEnd::shell_done;
        handle_events(host, input_timeout_ms(host.input));
    }
}

// Ends the shell's part and puts the terminal back; returns the exit status: the shell's, or
// that of a hang-up when the terminal hung up while a pop-up was up.
int shut_down(ShellHost& host, RelayEnd end) {
    int status = 128 + SIGHUP;
    if (end == RelayEnd::shell_done) {
        drain_shell_output(host);
        status = finish_shell_process(host.shell);
    } else {
        // The shell's terminal hangs up too; nobody is left to wait for it.
        hang_up_shell_process(host.shell);
    }
    give_back_pc(host);
    release_terminal();
    close_host(host);
    return status;
}

}  // namespace

Status check_host_start(int input_fd, int output_fd, const char* const* command) {
    if (isatty(input_fd) == 0 || isatty(output_fd) == 0) {
        return failure("the resident copy needs a terminal as its input and output");
    }
    const Status addressable = check_cursor_addressing(std::getenv("TERM"));
    if (!addressable.ok) return addressable;
    const char* program = command != nullptr ? command[0] : user_shell();
    if (!can_run(program)) return failure("the shell %.200s cannot be run", program);
    return success();
}

Status run_shell_host(Pc& pc, const ShellHostOptions& options, int& exit_status) {
    auto owner = std::make_unique<ShellHost>();
    ShellHost& host = *owner;
    const Status started = start_host(host, pc, options);
    if (!started.ok) return started;
    take_over_pc(host);
    exit_status = shut_down(host, relay_shell(host));
    return success();
}

}  // namespace tolm

// tolm: the phonetic spelling dictionary.
//
//   tolm [-h] [-V] [-d DIR] [-w WORD] [--colours T|B|R] [--copy] [--esc-wait MS] [--]
//        [DIRECTORY] [T|B|R] [*LETTER]
//
// The options (startup/command_line.h) come in front of the DOS command line. Without '*' it runs
// one pop-up session in the terminal on the tolm.dat of DIRECTORY (a DOS path: "C:\home\me\dict",
// "C:dict"; "\dict" lies on the program's data drive, the share folder beside the program's
// folder), by default \tolm\tolm.dat. With '*' and a letter it stays resident as the host of a
// new shell and opens its window over the shell's screen on Alt plus the letter.
//
// With standard output not a terminal (word=$(tolm), tolm | xclip) the window is drawn on the
// controlling terminal, the word the user takes with Tab is written to standard output with a
// line feed, and the program's messages go to standard error. With --copy the word taken also
// goes to the terminal's clipboard.
//
// Exit codes (startup/exit_codes.h): 0 after a session or when a copy is already resident, and
// after -h and -V; the shell's status when resident; 1 when a damaged database was met or the
// terminal's input ended, and with standard output not a terminal when no word was taken; 2 when
// memory is short; 3 when the database cannot be used (missing, too large, of another version, or
// its directory too long or missing); 4 when standard input and output are not a terminal (or
// there is no controlling terminal for a piped session) or the resident host cannot start; 64 on
// a bad command line.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calls/console.h"
#include "calls/program_data.h"
#include "dict/file_format.h"
#include "host/resident_proxy.h"
#include "host/shell_host.h"
#include "pc/dos.h"
#include "pc/dos_path.h"
#include "pc/pc.h"
#include "startup/command_line.h"
#include "startup/command_tail.h"
#include "startup/exit_codes.h"
#include "startup/startup.h"
#include "startup/typed_ahead.h"
#include "terminal/clipboard.h"
#include "terminal/fd_write.h"
#include "terminal/terminal.h"
#include "window/program_state.h"

namespace {

using tolm::Pc;
using tolm::ProgramState;

// Console output kept back: while the terminal shows the window, so that it is not lost on the
// alternate screen, and while the program runs, so that a resident copy that cannot start does
// not first say it is resident.
struct HeldConsole {
    std::uint8_t bytes[4096];
    std::size_t count;
    tolm::ConsoleOutput earlier;  // where the bytes go once let go
    void* earlier_context;
};

void hold_console_byte(std::uint8_t byte, void* context) {
    HeldConsole& held = *static_cast<HeldConsole*>(context);
    if (held.count < sizeof held.bytes) held.bytes[held.count++] = byte;
}

void hold_console(Pc& pc, HeldConsole& held) {
    held.count = 0;
    held.earlier = pc.dos.console_output;
    held.earlier_context = pc.dos.console_context;
    pc.dos.console_output = hold_console_byte;
    pc.dos.console_context = &held;
}

// Puts the earlier console output back; with pass_on, the bytes kept go there.
void let_go_console(Pc& pc, HeldConsole& held, bool pass_on) {
    pc.dos.console_output = held.earlier;
    pc.dos.console_context = held.earlier_context;
    if (!pass_on) return;
    for (std::size_t i = 0; i < held.count; ++i) held.earlier(held.bytes[i], held.earlier_context);
}

struct TerminalSession {
    tolm::Terminal terminal;
    // Standard output is not a terminal: the window goes to the controlling terminal and the
    // word taken to standard output.
    bool piped;
    // The window was shown: the terminal opened and a session ran.
    bool ran;
    // --copy: the word taken goes to the terminal's clipboard too.
    bool copy;
    // How long a lone Esc waits for the rest of a sequence (--esc-wait, $ESCDELAY).
    int escape_wait_ms;
    HeldConsole held;
    // A word to type into the window first, and its typing.
    const char* word;
    tolm::TypedAhead typed;
    // Why the terminal could not be opened, or why it failed while open.
    tolm::Status opened;
    tolm::Status closed;
};

// One session with the terminal as screen and keyboard around it.
tolm::SessionEnd session_in_terminal(Pc& pc, ProgramState& program, void* context) {
    TerminalSession& t = *static_cast<TerminalSession*>(context);
    int input_fd = STDIN_FILENO;
    int output_fd = STDOUT_FILENO;
    if (t.piped) {
        input_fd = output_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (input_fd < 0) {
            t.opened = tolm::failure(
                "the window needs a terminal, and there is no controlling "
                "terminal to draw it on");
            return tolm::SessionEnd::closed;
        }
    }
    t.opened = tolm::open_terminal(t.terminal, pc, input_fd, output_fd, t.escape_wait_ms);
    if (!t.opened.ok) {
        if (t.piped) close(input_fd);
        return tolm::SessionEnd::closed;
    }
    t.ran = true;
    if (t.word != nullptr) {
        tolm::type_ahead(pc, t.typed, t.word);
        t.word = nullptr;
    }
    hold_console(pc, t.held);
    const tolm::SessionEnd end = tolm::run_session(pc, program);
    t.closed = tolm::close_terminal(t.terminal);
    if (t.copy && end == tolm::SessionEnd::taken) {
        tolm::copy_to_clipboard(output_fd, program.taken_word);
    }
    if (t.piped) close(input_fd);
    let_go_console(pc, t.held, true);
    return end;
}

// A resident copy's word taken, to the clipboard of the terminal the host runs in.
void copy_word_taken(const char* word, void*) {
    tolm::copy_to_clipboard(STDOUT_FILENO, word);
}

void console_to_standard_error(std::uint8_t byte, void*) {
    tolm::write_all(STDERR_FILENO, &byte, 1);
}

// The end of a piped session: the word taken and a line feed on standard output, and whether
// there was one.
int hand_over_taken_word(const ProgramState& program) {
    if (program.taken_word[0] == '\0') return tolm::exit_no_word_taken;
    std::printf("%s\n", program.taken_word);
    return std::fflush(stdout) == 0 ? tolm::exit_normal : tolm::exit_no_word_taken;
}

}  // namespace

int main(int argc, char** argv) {
    static Pc pc;
    static ProgramState program;
    static tolm::StartupState state;
    static tolm::ResidentProxy proxy;
    static TerminalSession terminal_session;

    const tolm::CommandLine line = tolm::read_command_line(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "tolm: %s\nTry 'tolm --help'.\n",
                     tolm::shown_safely(line.error).c_str());
        return tolm::exit_usage;
    }
    if (line.help) {
        std::fputs(tolm::usage_text().c_str(), stdout);
        return tolm::exit_normal;
    }
    if (line.version) {
        std::printf("tolm %s\ndictionary format version %d\n", TOLM_VERSION,
                    static_cast<int>(tolm::database_version));
        return tolm::exit_normal;
    }
    for (const std::string& argument : line.dos_arguments) {
        const std::string warning = tolm::dos_argument_warning(argument);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", tolm::shown_safely(warning).c_str());
    }

    char exe_dir[tolm::host_path_capacity];
    if (!tolm::executable_dir(exe_dir, sizeof exe_dir)) exe_dir[0] = '\0';
    tolm::reset_pc(pc, exe_dir[0] != '\0' ? exe_dir : ".");
    tolm::load_program_data(pc);
    terminal_session.piped = isatty(STDOUT_FILENO) == 0;
    if (terminal_session.piped) pc.dos.console_output = console_to_standard_error;
    if (!line.dictionary.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(line.dictionary, error)) {
            std::fprintf(stderr, "tolm: %s: no such directory\n",
                         tolm::shown_safely(line.dictionary).c_str());
            return tolm::exit_database_unusable;
        }
        if (!tolm::mount_dos_drive(pc, tolm::dictionary_drive, line.dictionary.c_str())) {
            std::fprintf(stderr, "tolm: %s: the path is too long\n",
                         tolm::shown_safely(line.dictionary).c_str());
            return tolm::exit_database_unusable;
        }
    }
    std::vector<const char*> tail_arguments{argv[0]};
    for (const std::string& argument : line.dos_arguments)
        tail_arguments.push_back(argument.c_str());
    tolm::write_command_tail(pc, static_cast<int>(tail_arguments.size()), tail_arguments.data());
    terminal_session.word = line.word.empty() ? nullptr : line.word.c_str();
    terminal_session.copy = line.copy;
    terminal_session.escape_wait_ms = tolm::escape_wait_ms(line, std::getenv("ESCDELAY"));
    // A resident copy in the shell this program runs in is in memory before it starts.
    tolm::install_resident_proxy(pc, proxy);

    static HeldConsole program_output;
    hold_console(pc, program_output);
    const int code =
        tolm::start_program(pc, program, state, session_in_terminal, &terminal_session);
    const tolm::Status host_usable =
        pc.dos.process_end.resident ? tolm::check_host_start(STDIN_FILENO, STDOUT_FILENO, nullptr)
                                    : tolm::success();
    let_go_console(pc, program_output, host_usable.ok);
    if (!host_usable.ok) {
        std::fprintf(stderr, "tolm: %s\n", host_usable.message);
        return tolm::exit_no_terminal;
    }
    if (!terminal_session.opened.ok) {
        std::fprintf(stderr, "tolm: %s\n", terminal_session.opened.message);
        return tolm::exit_no_terminal;
    }
    // The terminal is gone: there is no one to tell.
    if (!terminal_session.closed.ok) return tolm::exit_input_ended;
    if (!pc.dos.process_end.resident) {
        const bool piped_session = terminal_session.piped && terminal_session.ran;
        return piped_session && code == tolm::exit_normal ? hand_over_taken_word(program) : code;
    }

    std::fflush(stdout);
    if (line.copy) state.resident.word_taken = copy_word_taken;
    // The shell starts on a fresh screen: the message that the copy is resident stays in view
    // at its top.
    tolm::ShellHostOptions options;
    options.greeting = " TOLM is now resident.\n";
    options.escape_wait_ms = terminal_session.escape_wait_ms;
    int status = 0;
    const tolm::Status hosted = tolm::run_shell_host(pc, options, status);
    if (!hosted.ok) {
        std::fprintf(stderr, "tolm: %s\n", hosted.message);
        return tolm::exit_no_terminal;
    }
    return status;
}

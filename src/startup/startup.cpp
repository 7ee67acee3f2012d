#include "startup/startup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "calls/console.h"
#include "calls/dos_file_service.h"
#include "calls/interrupt_requests.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "phonetic/text.h"
#include "startup/command_tail.h"
#include "window/program_state.h"

namespace tolm {

namespace {

const char shifted_digit_row[] = "!@#$%^&*()_+";
const char digit_row[] = "1234567890-=";
const char database_file_name[] = "\\tolm.dat";
const char default_database_path[] = "\\tolm\\tolm.dat";
// The scan code of the J key, which is also the answer for a character on no key.
constexpr std::uint8_t j_scan_code = 0x24;

// The memory check: room from the data segment up to the top of the program's memory block
// for the stack.
bool enough_memory(Pc& pc) {
    const std::uint16_t memory_top = read_word(pc, {psp_segment, 2});
    if (memory_top <= program_data_segment) return false;
    std::uint32_t available = static_cast<std::uint16_t>(memory_top - program_data_segment) - 1u;
    if (available > 4095) available = 4095;
    return available * 16 >= program_stack_top;
}

// Ends the process through DOS with code; returns code for the hosted caller.
int end_process(Pc& pc, const StartupState& state, int code) {
    if (state.exit_style == ExitStyle::dos_exit) {
        request_exit(pc, static_cast<std::uint8_t>(code & 0xFF));
    }
    return code;
}

// A directory argument with no room for "\tolm.dat" and its NUL after it.
bool directory_too_long(const ProgramState& program, const char* argument) {
    return std::strlen(argument) + sizeof database_file_name > sizeof program.db.database_path;
}

// Applies one command-line argument. A directory that does not fit is remembered in
// long_directory (a later one that fits forgets it again).
void take_option(ProgramState& program, StartupState& state, const char* argument,
                 const char*& long_directory) {
    const char c0 = argument[0];
    const char c1 = c0 == '\0' ? '\0' : argument[1];
    if (c0 == '\\' || c1 == ':') {
        if (directory_too_long(program, argument)) {
            long_directory = argument;
            return;
        }
        long_directory = nullptr;
        copy_text(argument, program.db.database_path, sizeof program.db.database_path);
        return;
    }
    if (c0 == '*') {
        ++state.resident_requested;
        state.hot_key_letter = c1;
        return;
    }
    apply_colour_option(program.colour_scheme, c0);
}

// Reads the arguments from entry 1 on. Returns the directory argument that was too long, or
// nullptr.
const char* read_options(ProgramState& program, StartupState& state, int count,
                         const char* const* arguments) {
    state.resident_requested = 0;
    const char* long_directory = nullptr;
    for (int i = 1; i < count; ++i) take_option(program, state, arguments[i], long_directory);
    return long_directory;
}

void report_long_directory(Pc& pc, const ProgramState& program, const char* directory) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "\n ERROR- The directory %.80s is too long: at most %d characters.\n", directory,
                  static_cast<int>(sizeof program.db.database_path - sizeof database_file_name));
    console_write(pc, message);
}

// The database file in the directory given, or the default one.
void finish_database_path(ProgramState& program) {
    char* path = program.db.database_path;
    if (path[0] != '\0') {
        std::strncat(path, database_file_name,
                     sizeof program.db.database_path - std::strlen(path) - 1);
    } else {
        copy_text(default_database_path, path, sizeof program.db.database_path);
    }
}

int load_and_check(Pc& pc, ProgramState& program) {
    DosFiles files(pc);
    Database& db = program.db;
    switch (load_database(db, files, db.database_path)) {
        case LoadResult::loaded:
            break;
        case LoadResult::not_found:
            report_not_found(pc, db.database_path);
            console_write(pc, "\n");
            return exit_database_unusable;
        case LoadResult::too_large:
            console_write(pc, "\n ERROR- ");
            console_write(pc, db.database_path);
            console_write(pc, " holds more than this program's tables take.\n");
            return exit_database_unusable;
    }
    if (db.dict_header.version != program_version) {
        char versions[64];
        std::snprintf(versions, sizeof versions,
                      "\n        TOLM Ver is %d and DataBase Ver is %d\n", program_version,
                      db.dict_header.version);
        console_write(pc, "\n ERROR- The Database and Program files are mis-matched.");
        console_write(pc, versions);
        return exit_database_unusable;
    }
    if (!index_in_shape(db)) {
        // A truncated or rearranged file would show wrong or empty results without a word.
        console_write(pc, "\n ERROR- ");
        console_write(pc, db.database_path);
        console_write(pc, " is damaged: its key index does not fit the file.\n");
        return exit_damaged_database;
    }
    return exit_normal;
}

// One session through the host; returns the exit code its end calls for.
int run_one_session(Pc& pc, ProgramState& program, SessionRunner session, void* session_context) {
    switch (session(pc, program, session_context)) {
        case SessionEnd::closed:
        case SessionEnd::taken:
            break;
        case SessionEnd::database_missing:
            console_write(pc, "\n");
            return exit_database_unusable;
        case SessionEnd::damaged_supermod:
            report_damaged_supermod(pc, program.lookup);
            console_write(pc, "\n");
            return exit_damaged_database;
    }
    return exit_normal;
}

void report_already_resident(Pc& pc, char letter) {
    char message[48];
    std::snprintf(message, sizeof message, "\n TOLM is already resident. Use <Alt>%c\n", letter);
    console_write(pc, message);
}

// Works out the hot key from hot_key_letter and installs the resident copy.
void install_resident(Pc& pc, ProgramState& program, StartupState& state) {
    const int shifted = char_pos(state.hot_key_letter, shifted_digit_row);
    if (shifted != 0) state.hot_key_letter = digit_row[shifted - 1];
    state.hot_key_scan_code = scan_code_of_letter(state.hot_key_letter);
    if (state.hot_key_scan_code == j_scan_code) state.hot_key_letter = 'j';
    state.resident.program = &program;
    state.resident.initial_stack_top = program_stack_top;
    go_resident(pc, state.resident, state.hot_key_scan_code, state.hot_key_letter);
}

}  // namespace

int run_program(Pc& pc, ProgramState& program, StartupState& state, int count,
                const char* const* arguments, SessionRunner session, void* session_context) {
    const char* long_directory = read_options(program, state, count, arguments);
    if (long_directory != nullptr) {
        report_long_directory(pc, program, long_directory);
        return exit_database_unusable;
    }
    finish_database_path(program);

    const int loaded = load_and_check(pc, program);
    if (loaded != exit_normal) return loaded;

    if (state.resident_requested == 0)
        return run_one_session(pc, program, session, session_context);

    char letter = '\0';
    if (find_resident_copy(pc, letter) == 1) {
        state.hot_key_letter = letter;
        report_already_resident(pc, letter);
        return exit_normal;
    }
    install_resident(pc, program, state);
    return exit_normal;
}

int start_program(Pc& pc, ProgramState& program, StartupState& state, SessionRunner session,
                  void* session_context) {
    // Everything without an initial value starts at zero. The state is made again in place:
    // assigning a fresh one would build and clear a copy of its work areas on the stack first.
    std::destroy_at(&program);
    std::construct_at(&program);
    state = StartupState{};
    if (!enough_memory(pc)) {
        console_write(pc, "not enough memory\n");
        return end_process(pc, state, exit_not_enough_memory);
    }
    state.exit_style = request_dos_version(pc) >= 2 ? ExitStyle::dos_exit : ExitStyle::far_return;

    static ArgumentList arguments;
    split_command_tail(pc, arguments);
    const int code = run_program(pc, program, state, arguments.count, arguments.arguments, session,
                                 session_context);
    if (pc.dos.process_end.resident) return code;
    return end_process(pc, state, code);
}

}  // namespace tolm

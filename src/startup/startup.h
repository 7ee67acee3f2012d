// The program's way in: the start-up routine on the emulated PC, the command line, loading and
// checking the database, and the three ways out (one session, a resident copy already there, or
// staying resident).
#pragma once

#include <cstdint>

#include "dict/file_format.h"
#include "startup/residency.h"
#include "window/session.h"

namespace tolm {

struct Pc;
struct ProgramState;

// Exit codes. A database that cannot be used ends the program with a code of its own rather
// than 0, so that a caller can tell the failure from a session.
inline constexpr int exit_normal = 0;
inline constexpr int exit_damaged_database = 1;
inline constexpr int exit_not_enough_memory = 2;
inline constexpr int exit_database_unusable = 3;

// The database version this program reads.
inline constexpr std::uint16_t program_version = database_version;
// The top of the program's stack in its data segment.
inline constexpr std::uint16_t program_stack_top = 0xFFF0;

// Values the start-up routine and run_program keep for the life of the process.
struct StartupState {
    std::uint16_t psp_segment;
    std::uint8_t exit_style;  // 1: end through INT 21h 4Ch
    std::int16_t resident_requested;
    char hot_key_letter;
    std::uint8_t hot_key_scan_code;
    ResidentCopy resident;
};

// How the start-up routine reaches the host for a session: the host shows the window (opens the
// terminal) around run_session.
using SessionRunner = SessionEnd (*)(Pc& pc, ProgramState& program, void* context);

// The start-up routine: the memory check, the DOS version, the command tail split into
// arguments, run_program, and the end of the process through DOS. Returns the exit code the
// process ends with; pc.dos.process_end tells whether it stays resident.
int start_program(Pc& pc, ProgramState& program, StartupState& state, SessionRunner session,
                  void* session_context);

// Reads the options, builds database_path, loads and checks the database, and takes one of the
// three ways. Returns the exit code.
int run_program(Pc& pc, ProgramState& program, StartupState& state, int count,
                const char* const* arguments, SessionRunner session, void* session_context);

}  // namespace tolm

// The program's way in: the start-up routine on the emulated PC, the command line, loading and
// checking the database, and the three ways out (one session, a resident copy already there, or
// staying resident).
#pragma once

#include <cstdint>

#include "dict/file_format.h"
#include "startup/exit_codes.h"
#include "startup/residency.h"
#include "window/session.h"

namespace tolm {

struct Pc;
struct ProgramState;

// The database version this program reads.
inline constexpr std::uint16_t program_version = database_version;
// The top of the program's stack in its data segment.
inline constexpr std::uint16_t program_stack_top = 0xFFF0;

// How the process ends: by a far return to the program segment prefix (the exit code is lost),
// or through INT 21h 4Ch with the exit code, which DOS 2 and later offer.
enum class ExitStyle : std::uint8_t { far_return, dos_exit };

// Values the start-up routine and run_program keep for the life of the process.
struct StartupState {
    ExitStyle exit_style;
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

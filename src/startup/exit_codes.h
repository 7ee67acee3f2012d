// The exit codes of tolm, the one list that main and the start-up routine end the process with.
#pragma once

namespace tolm {

// After a session, or when a copy is already resident.
inline constexpr int exit_normal = 0;
// A damaged database was met during a session, or its key index does not fit the file at start.
inline constexpr int exit_damaged_database = 1;
// The memory check found no room for the data segment and the stack.
inline constexpr int exit_not_enough_memory = 2;
// The database cannot be used: missing, too large, of another version, or its directory too long.
inline constexpr int exit_database_unusable = 3;
// Standard input and output are not a terminal, or the resident shell host cannot start.
inline constexpr int exit_no_terminal = 4;
// The command line cannot be used: an unknown option, or an option without its value.
inline constexpr int exit_usage = 64;
// Standard output is not a terminal and the session ended without a word taken.
inline constexpr int exit_no_word_taken = 1;
// The terminal's input ended during a session: the window was left and the process ends with
// the general failure code.
inline constexpr int exit_input_ended = 1;

}  // namespace tolm

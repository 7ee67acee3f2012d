// The pop-up session: one visit of the user to the dictionary, from opening the database and
// saving the screen to putting the screen, the cursor and the file back.
#pragma once

#include <cstdint>

#include "window/program_state.h"

namespace tolm {

struct Pc;

enum class SessionEnd {
    closed,            // the user left with Esc
    taken,             // the user took the word shown: it is in ProgramState::taken_word
    database_missing,  // the database could not be opened: reported, the screen untouched
    damaged_supermod,  // a damaged SuperMod reference was met: the screen is put back first
};

// Runs one session on the database that program.db names and has loaded: opens the file,
// saves the cursor and the screen, draws the window, and loops on the entry line (look-ups,
// browse steps, scans) until Esc on an empty line, or the take key on an empty line while the
// window shows a word (the chosen form after a look-up, the head word after a browse step);
// then closes the file and puts the screen and the cursor back. The cursor shape becomes the
// text mode's default.
SessionEnd run_session(Pc& pc, ProgramState& program);

// Reads the cursor of display page 0 (INT 10h 03h) into saved_cursor_row and _column.
void save_cursor_position(Pc& pc, ProgramState& program);

// The video mode the BIOS reports (INT 10h 0Fh).
std::int16_t bios_video_mode(Pc& pc);

// Writes "\nError in SuperMod <base word> <reference character>" to the console for the damage
// the last look-up or browse step met.
void report_damaged_supermod(Pc& pc, const LookupState& state);

}  // namespace tolm

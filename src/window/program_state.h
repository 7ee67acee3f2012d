// The program's state for its sessions: what start-up sets and loads once, and what every session
// works on. One instance for the program, kept for the life of the process (a resident copy keeps
// it from one pop-up to the next); it starts at zero apart from the colours and the closed handle.
#pragma once

#include <cstdint>

#include "dict/database.h"
#include "dict/entry.h"
#include "lookup/lookup_state.h"
#include "suggest/suggest.h"
#include "window/colour_scheme.h"

namespace tolm {

struct ProgramState {
    ColourScheme colour_scheme = default_colour_scheme;
    Database db;
    EntryScratch entry;
    CandidateBuffer buffer;
    LookupState lookup;
    // The suggestion engine's work area, for the other words; suggest sets what it reads, so it
    // is not cleared from one session to the next.
    SuggestWork suggest_work;
    // The dictionary's commonness side file, opened when a session first lists other words
    // and it belongs to the dictionary; closed at the session's end.
    Commonness commonness;
    // Where the cursor of display page 0 stood when the session began.
    std::int16_t saved_cursor_row;
    std::int16_t saved_cursor_column;
    // B000h in video mode 7, else B800h: the video memory the session saves and restores.
    std::uint16_t video_segment;
    // The word the user took with the take key when the last session ended, as the window
    // showed it; empty when the session ended otherwise.
    char taken_word[display_word_size];
};

}  // namespace tolm

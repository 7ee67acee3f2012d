#include "window/session.h"

#include "calls/console.h"
#include "calls/dos_file_service.h"
#include "calls/far_copy.h"
#include "calls/interrupt_requests.h"
#include "calls/program_data.h"
#include "calls/screen.h"
#include "lookup/candidate_search.h"
#include "pc/memory.h"
#include "window/browse.h"
#include "window/display.h"
#include "window/entry_line.h"
#include "window/result_display.h"
#include "window/scan_mode.h"
#include "window/window.h"

namespace tolm {

namespace {

bool damage_met(const LookupState& state) {
    return state.supermod_fault_base[0] != '\0';
}

// Runs the entry loop until Esc, or until a look-up or browse step meets a damaged database.
SessionEnd entry_loop(Display& d) {
    LookupState& s = d.lookup.state;
    for (;;) {
        switch (read_entry_line(d.pc, d.colours, s.word_text, lookup_mode)) {
            case exit_session:
                return SessionEnd::closed;
            case browse_key:
                browse_step(d, static_cast<std::int16_t>(s.pass1_count + s.pass2_count));
                break;
            case scan_key:
                run_scan(d);
                break;
            default:
                look_up(d.lookup);
                if (damage_met(s)) break;
                if (s.match_state != match_none) {
                    show_result(d, 0);
                } else {
                    show_not_found(d);
                }
                break;
        }
        if (damage_met(s)) return SessionEnd::damaged_supermod;
    }
}

// The word and reference come from the file: a byte a terminal could take as a command is shown
// as '?'.
char harmless_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F ? c : '?';
}

}  // namespace

SessionEnd run_session(Pc& pc, ProgramState& program) {
    DosFiles files(pc);
    Database& db = program.db;
    db.database_handle = files.open(db.database_path);
    if (db.database_handle < 0) {
        report_not_found(pc, db.database_path);
        return SessionEnd::database_missing;
    }
    read_video_mode(pc);
    hide_cursor(pc);
    reset_lookup(program.lookup);
    program.lookup.supermod_fault_base[0] = '\0';
    save_cursor_position(pc, program);
    program.video_segment = bios_video_mode(pc) == 7 ? mono_video_segment : colour_video_segment;
    far_copy(pc, screen_save_bytes, 0, program.video_segment, screen_save_area.offset,
             screen_save_area.segment);
    set_clear_attribute(pc, program.colour_scheme.window_attribute);
    draw_main_window(pc, program.colour_scheme);

    Lookup lookup{db, files, program.entry, program.buffer, program.lookup};
    Display display{pc, program.colour_scheme, lookup};
    const SessionEnd end = entry_loop(display);

    files.close(db.database_handle);
    db.database_handle = -1;
    show_cursor(pc);
    far_copy(pc, screen_save_bytes, screen_save_area.offset, screen_save_area.segment, 0,
             program.video_segment);
    set_cursor(pc, program.saved_cursor_row, program.saved_cursor_column);
    return end;
}

void save_cursor_position(Pc& pc, ProgramState& program) {
    const CursorPosition cursor = request_cursor_position(pc);
    program.saved_cursor_row = cursor.row;
    program.saved_cursor_column = cursor.column;
}

std::int16_t bios_video_mode(Pc& pc) {
    return request_video_mode(pc);
}

void report_damaged_supermod(Pc& pc, const LookupState& state) {
    char base[sizeof state.supermod_fault_base];
    std::size_t n = 0;
    for (; n + 1 < sizeof base && state.supermod_fault_base[n] != '\0'; ++n) {
        base[n] = harmless_character(state.supermod_fault_base[n]);
    }
    base[n] = '\0';
    const char reference[] = {' ', harmless_character(state.supermod_fault_char), '\0'};
    console_write(pc, "\nError in SuperMod ");
    console_write(pc, base);
    console_write(pc, reference);
}

}  // namespace tolm

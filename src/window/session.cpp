#include "window/session.h"

#include <cstring>

#include "calls/console.h"
#include "calls/dos_file_service.h"
#include "calls/far_copy.h"
#include "calls/interrupt_requests.h"
#include "calls/program_data.h"
#include "calls/screen.h"
#include "lookup/candidate_search.h"
#include "pc/memory.h"
#include "phonetic/text.h"
#include "phonetic/word_rule.h"
#include "window/browse.h"
#include "window/display.h"
#include "window/entry_line.h"
#include "window/other_words.h"
#include "window/picked_word.h"
#include "window/result_display.h"
#include "window/scan_mode.h"
#include "window/window.h"

namespace tolm {

namespace {

bool damage_met(const LookupState& state) {
    return state.supermod_fault_base[0] != '\0';
}

// Keeps word as the one the window shows, when it is a word the user could have typed: a form
// holding anything else (a damaged file) cannot be taken.
void show_word(char* shown, const char* word) {
    const std::size_t length = strnlen(word, display_word_size);
    if (length < display_word_size && has_word_shape(word, length) != 0) {
        copy_text(word, shown, display_word_size);
    } else {
        shown[0] = '\0';
    }
}

// Shows the result of the look-up just run, and keeps its chosen form as the word shown.
void show_look_up(Display& d, char* shown) {
    const LookupState& s = d.lookup.state;
    shown[0] = '\0';
    if (damage_met(s)) return;
    if (s.match_state != match_none) {
        show_result(d, 0);
        show_word(shown, s.chosen_form);
    } else {
        show_not_found(d);
    }
}

// Runs the entry loop until Esc or the take key, or until a look-up or browse step meets a
// damaged database. taken receives the word taken.
SessionEnd entry_loop(Display& d, OtherWords& other, char* taken) {
    LookupState& s = d.lookup.state;
    // The word the window shows as its answer; empty when it shows none.
    char shown[display_word_size] = "";
    // The word last looked up, as the entry line handed it over, for the other words; empty
    // before the first look-up and after a scan.
    char typed[entry_text_size] = "";
    for (;;) {
        switch (read_entry_line(d.pc, d.colours, s.word_text, lookup_mode)) {
            case exit_session:
                return SessionEnd::closed;
            case take_key:
                if (shown[0] == '\0') break;
                copy_text(shown, taken, display_word_size);
                return SessionEnd::taken;
            case browse_key: {
                const std::int16_t total = static_cast<std::int16_t>(s.pass1_count + s.pass2_count);
                if (total < 1) break;
                browse_step(d, total);
                show_word(shown, d.lookup.entry.form_list);
                break;
            }
            case scan_key:
                run_scan(d);
                shown[0] = '\0';
                typed[0] = '\0';
                break;
            case other_words_key: {
                if (typed[0] == '\0') {
                    // With no word to list others for, the key is one that begins no word.
                    blank_entry_field(d.pc);
                    break;
                }
                Suggestion list[other_words_max];
                const int picked = choose_other_word(d, other, typed, list);
                if (picked < 0 || can_be_typed(list[picked].form) == 0) break;
                show_entry_word(d.pc, d.colours, list[picked].form);
                copy_text(list[picked].form, typed);
                lower_word(typed, std::strlen(typed));
                look_up_picked_word(d.lookup, list[picked]);
                show_look_up(d, shown);
                break;
            }
            default:
                copy_text(s.word_text, typed);
                look_up(d.lookup);
                show_look_up(d, shown);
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
    Suggester suggester{db, files, program.suggest_work, &program.commonness};
    OtherWords other{suggester, program.video_segment, program.commonness, false};
    program.taken_word[0] = '\0';
    const SessionEnd end = entry_loop(display, other, program.taken_word);

    close_commonness(program.commonness, files);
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

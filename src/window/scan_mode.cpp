#include "window/scan_mode.h"

#include "calls/key_codes.h"
#include "calls/screen.h"
#include "dict/capitals.h"
#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "dict/prefix_codes.h"
#include "lookup/scan_match.h"
#include "lookup/scan_reader.h"
#include "phonetic/text.h"
#include "window/entry_line.h"
#include "window/result_display.h"
#include "window/window.h"

namespace tolm {

namespace {

constexpr KeyCode key_escape = 27;

// The scan's page: rows 3 to 23 of the frame, head words from column 4, glosses from 25.
constexpr std::int16_t page_top = 3;
constexpr std::int16_t page_bottom = 23;
constexpr std::int16_t page_left = 4;
constexpr std::int16_t page_right = 74;
constexpr std::int16_t page_last_row = page_bottom - page_top;
constexpr std::int16_t hit_column = 4;
constexpr std::int16_t hit_width = 21;
constexpr std::int16_t gloss_column = 25;
constexpr std::int16_t gloss_width = page_right - gloss_column + 1;

struct ScanText {
    std::int16_t row;
    std::int16_t column;
    const char* text;
};

constexpr ScanText implicit_title{6, 33, "IMPLICIT SCAN"};
constexpr ScanText explicit_title{6, 33, "EXPLICIT SCAN"};
constexpr ScanText implicit_prompt{8, 17, "Enter a character string to use in the search"};
constexpr ScanText explicit_prompt{8, 20, "Enter a search word to use in the scan."};
constexpr ScanText scan_instructions[] = {
    {10, 19, "On a full window use any key to continue."},
    {12, 20, "At End of File, enter a new search word-"},
    {13, 23, "or use <ESC> to return to LOOK-UP."},
    {15, 22, "Hitting <ESC> will abort the search."},
};
constexpr ScanText case_note{17, 20, "Note: The SCAN search is case-sensitive."};

struct Scan {
    Display& display;
    ScanPattern pattern;
    // The page row of the next match: window row 3 + row.
    std::int16_t row;
};

void write_status(Display& d, const char* status) {
    clear_box(d.pc, entry_field_row, word_field_left, entry_field_row, word_field_right);
    write_at(d.pc, entry_field_row, word_field_left, status, caption_attribute(d.colours));
}

void clear_page(Pc& pc) {
    clear_box(pc, page_top, page_left, page_bottom, page_right);
}

void put_at(Pc& pc, std::int16_t row, std::int16_t column, std::uint8_t character) {
    set_cursor(pc, row, column);
    put_char(pc, character);
}

void draw_scan_screen(Display& d, ScanKind kind) {
    Pc& pc = d.pc;
    clear_box(pc, entry_field_row, 13, entry_field_row, entry_field_right);
    draw_frame(pc, 2, 2, 75, 23, 0);
    // Where the window's frame edges and dividers above meet the new frame.
    put_at(pc, 2, 12, 0xD0);
    put_at(pc, 2, 66, 0xD0);
    put_at(pc, 2, 35, 0xC1);
    put_at(pc, 2, 43, 0xC1);
    const std::uint8_t text = text_attribute(d.colours);
    const bool implicit = kind == ScanKind::implicit_scan;
    const ScanText& title = implicit ? implicit_title : explicit_title;
    const ScanText& prompt = implicit ? implicit_prompt : explicit_prompt;
    write_at(pc, title.row, title.column, title.text, text);
    write_at(pc, prompt.row, prompt.column, prompt.text, text);
    for (const ScanText& t : scan_instructions) write_at(pc, t.row, t.column, t.text, text);
    write_at(pc, case_note.row, case_note.column, case_note.text, caption_attribute(d.colours));
}

// Shows the matched entry at the page's next row. A full page waits for a key and starts a new
// one; a split gloss whose second line did not fit is shown again, whole, at its top. Returns
// true when the key was Esc, which stops the scan: a scan is over too fast for Esc to reach it
// otherwise.
bool show_match(Scan& scan, const Byte* entry, std::int16_t from, std::int16_t size) {
    Display& d = scan.display;
    Pc& pc = d.pc;
    LookupState& s = d.lookup.state;
    EntryScratch& e = d.lookup.entry;
    copy_text(reinterpret_cast<const char*>(entry), s.chosen_form);
    prefix_code(prefix_expand, s.chosen_form, sizeof s.chosen_form);
    expand_phrases(e.gloss_text, sizeof e.gloss_text);
    const int k = capital_class(entry, from, size);
    if (k != 0) capitalise_forms(s.chosen_form, k, 1);
    const std::uint8_t text = text_attribute(d.colours);
    const char* second = split_gloss(e.gloss_text, sizeof e.gloss_text, e.gloss_break);
    for (;;) {
        const auto row = static_cast<std::int16_t>(page_top + scan.row);
        write_within(pc, row, hit_column, s.chosen_form, hit_width, hit_attribute(d.colours));
        write_within(pc, row, gloss_column, e.gloss_text, gloss_width, text);
        if (second != nullptr && scan.row < page_last_row) {
            write_within(pc, static_cast<std::int16_t>(row + 1), gloss_column, second, gloss_width,
                         text);
            ++scan.row;
            e.gloss_break = 0;
        }
        scan.row = scan.row < page_last_row ? static_cast<std::int16_t>(scan.row + 1) : 0;
        if (scan.row != 0) return false;
        write_status(d, "Any key to continue");
        const bool stop = read_key(pc) == key_escape;
        clear_page(pc);
        if (stop) return true;
        write_status(d, "Scan Active");
        if (e.gloss_break == 0) return false;
    }
}

// Gives the keyboard the polls owed for the entries examined since it was last polled, one poll
// an entry: a key that waits is taken, and Esc stops the scan; other keys are dropped. The polls
// stop at the first that finds no key: the others, given at once, would find none either, and a
// key typed later is seen at the next point of polling. Returns true on Esc.
bool poll_owed(Pc& pc, int& owed) {
    for (; owed > 0; --owed) {
        const KeyCode key = poll_key(pc);
        if (key == 0) break;
        if (key == key_escape) return true;
    }
    owed = 0;
    return false;
}

// Scans the slot area from the file's current position to its end. Returns true when Esc
// stopped it.
//
// The keyboard is owed a poll behind every entry, but the polls are given only before a match is
// shown and at the end of each chunk of a few hundred entries: between those points nothing shows,
// so the user sees the scan stop at the same match as with a poll an entry, a few microseconds of
// scanning after Esc.
bool scan_file(Scan& scan) {
    Display& d = scan.display;
    Lookup& l = d.lookup;
    int owed = 0;
    for (;;) {
        const std::int16_t n = read_scan_chunk(l.files, l.db.database_handle, l.buffer);
        if (n == 0) return false;
        ChunkSearch search = chunk_search(l.buffer.slots, n, scan.pattern);
        for (;;) {
            const int examined = search.examined;
            const int i = next_scan_match(search, scan.pattern, l.entry);
            owed += search.examined - examined;
            if (i < 0) break;
            // The match's own poll comes after it is shown.
            --owed;
            if (poll_owed(d.pc, owed)) return true;
            const Byte* entry = l.buffer.slot(i);
            if (show_match(scan, entry, gloss_start(entry), entry_size(entry))) return true;
            owed = 1;
        }
        if (poll_owed(d.pc, owed)) return true;
    }
}

}  // namespace

void run_scan(Display& d) {
    Pc& pc = d.pc;
    Lookup& l = d.lookup;
    const auto key = static_cast<KeyCode>(l.state.word_text[0]);
    const ScanKind kind =
        key == key_up || key == '8' ? ScanKind::implicit_scan : ScanKind::explicit_scan;
    draw_scan_screen(d, kind);
    char scan_text[entry_text_size + 2];
    while (read_entry_line(pc, d.colours, scan_text, search_text_mode) != exit_session) {
        l.files.seek(l.db.database_handle,
                     static_cast<std::int32_t>(slot_area_offset(l.db.dict_header)), 0);
        clear_box(pc, entry_field_row, word_field_left, entry_field_row, word_field_right);
        if (scan_text_refused(scan_text) != 0) {
            write_at(pc, entry_field_row, word_field_left, "Not Valid for SCAN",
                     caption_attribute(d.colours));
            continue;
        }
        Scan scan{d, scan_pattern(scan_text, kind), 0};
        clear_page(pc);
        write_at(pc, entry_field_row, word_field_left, "Scan Active", caption_attribute(d.colours));
        const bool aborted = scan_file(scan);
        write_at(pc, static_cast<std::int16_t>(page_top + scan.row), 23,
                 aborted ? "..SCAN Aborted.." : "..END of FILE..", caption_attribute(d.colours));
        write_status(d, "Awaiting Input");
        read_key(pc);
        clear_box(pc, entry_field_row, entry_field_left, entry_field_row, entry_field_right);
        clear_page(pc);
    }
    reset_lookup(l.state);
    draw_main_window(pc, d.colours);
}

}  // namespace tolm

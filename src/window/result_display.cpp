/*
 * Draws a look-up result into the main window's panels. show_result clears the left panel and
 * heading, writes the head word and a gloss split over up to two rows, then lists the other forms.
 * It also refreshes the next browse word, which find_next_browse_word computes on every call. A
 * browse step leaves row 1 alone, except on the first step after a look-up, when s.entry_count is
 * still zero. Then it counts the head slots among the slots read and stores the count there, so
 * later steps skip the count.
 */
#include "window/result_display.h"

#include <cstdio>
#include <cstring>

#include "calls/screen.h"
#include "phonetic/text.h"
#include "window/browse.h"
#include "window/window.h"

namespace tolm {

namespace {

// The gloss rows start to the right of the heading's left edge. They reach the heading's right
// column, so their width follows from that edge.
constexpr std::int16_t gloss_column = 15;
constexpr std::int16_t gloss_width = heading_right - gloss_column + 1;
constexpr std::int16_t heading_width = heading_right - heading_left + 1;
constexpr std::int16_t left_panel_width = left_panel_right - left_panel_left + 1;
constexpr std::int16_t next_word_width = entry_field_width;

// The forms after the head word, one a row in the left panel; what does not fit is counted on
// its last row instead.
void show_forms(Display& d, std::uint8_t attribute) {
    const EntryScratch& e = d.lookup.entry;
    const char* const end = e.form_list + sizeof e.form_list;
    const int others = d.lookup.state.forms_count - 1;
    // Up to eleven other forms fill the panel. With more, the last row is kept for the count:
    // forms_count 15 gives others 14, shown 10 and "... and 4 more".
    const int shown = others <= left_panel_rows ? others : left_panel_rows - 1;
    const char* form = e.form_list;
    for (int i = 1; i <= shown; ++i) {
        form += strnlen(form, static_cast<std::size_t>(end - form)) + 1;
        // A list running past the end of the buffer stops the drawing, and no count line is
        // written.
        if (form >= end) return;
        write_within(d.pc, static_cast<std::int16_t>(left_panel_top + i - 1), left_panel_left, form,
                     left_panel_width, attribute);
    }
    if (shown == others) return;
    char more[left_panel_width + 1];
    std::snprintf(more, sizeof more, "... and %d more", others - shown);
    write_at(d.pc, left_panel_bottom, left_panel_left, more, attribute);
}

std::int16_t count_entries(const Lookup& lookup) {
    const int total = lookup.state.pass1_count + lookup.state.pass2_count;
    std::int16_t count = 0;
    for (int i = 0; i < total; ++i) count += lookup.buffer.is_head(i) ? 1 : 0;
    return count;
}

}  // namespace

// p 0 means a one-line gloss. Otherwise index p becomes the end of the first line: "run fast" with
// p 3 gives "run" and "fast". Out-of-range breaks return the terminator, which is an empty second
// line.
const char* split_gloss(char* gloss, std::size_t capacity, std::int16_t p) {
    if (p == 0) return nullptr;
    const std::size_t length = strnlen(gloss, capacity);
    if (p < 0 || static_cast<std::size_t>(p) >= length) return gloss + length;
    gloss[p] = '\0';
    return gloss + p + 1;
}

void show_result(Display& d, int browsing) {
    Pc& pc = d.pc;
    LookupState& s = d.lookup.state;
    EntryScratch& e = d.lookup.entry;
    const std::uint8_t text = text_attribute(d.colours);
    const std::uint8_t caption = caption_attribute(d.colours);
    clear_box(pc, left_panel_top, left_panel_left, left_panel_bottom, left_panel_right);
    clear_box(pc, heading_top, heading_left, heading_bottom, heading_right);
    if (browsing == 0) {
        write_at(pc, entry_field_row, marker_column, match_marker(s.match_state), text);
        clear_box(pc, entry_field_row, word_field_left, entry_field_row, word_field_right);
        write_within(pc, entry_field_row, word_field_left, s.chosen_form, word_field_width,
                     caption);
    }
    // write_within stops at the first terminator, so only the head word, the first form of the
    // list, reaches the heading.
    write_within(pc, heading_top, heading_left, e.form_list, heading_width, text);
    const char* second = split_gloss(e.gloss_text, sizeof e.gloss_text, e.gloss_break);
    write_within(pc, heading_top + 1, gloss_column, e.gloss_text, gloss_width, text);
    if (second != nullptr) {
        write_within(pc, heading_top + 2, gloss_column, second, gloss_width, text);
    }
    show_forms(d, text);
    find_next_browse_word(d.lookup);
    const std::uint8_t field = field_attribute(d.colours);
    // Twenty-two spaces blank the whole field in its own attribute first, because write_within
    // does not pad a shorter word.
    write_at(pc, next_word_row, next_word_field_left, "                      ", field);
    write_within(pc, next_word_row, next_word_field_left + 1, s.next_browse_word, next_word_width,
                 field);
    if (browsing == 1 && s.entry_count == 0) {
        // Blanks the three marker cells, since the number can be shorter than the marker it
        // replaces.
        write_at(pc, entry_field_row, marker_column, "   ", text);
        s.entry_count = count_entries(d.lookup);
        char number[number_text_size];
        number_text(s.entry_count, number);
        write_at(pc, entry_field_row, marker_column, number, text);
        clear_box(pc, entry_field_row, word_field_left, entry_field_row, word_field_right);
        write_at(pc, entry_field_row, word_field_left, "Browse Mode", caption);
    }
}

void show_not_found(Display& d) {
    reset_lookup(d.lookup.state);
    write_at(d.pc, entry_field_row, marker_column, " ? ", text_attribute(d.colours));
}

}  // namespace tolm

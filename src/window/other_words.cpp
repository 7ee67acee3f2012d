#include "window/other_words.h"

#include <cstdio>
#include <cstring>

#include "calls/key_codes.h"
#include "calls/program_data.h"
#include "calls/screen.h"
#include "pc/memory.h"
#include "window/window.h"

namespace tolm {

namespace {

constexpr KeyCode key_escape = 27;
constexpr KeyCode key_enter = 13;

// The frame: rows 3 to 20 inside the window's outer frame, so that the entry line above it and
// the banner below it stay in view.
constexpr std::int16_t frame_top = 3;
constexpr std::int16_t frame_left = 13;
constexpr std::int16_t frame_width = 53;
constexpr std::int16_t frame_height = 18;

constexpr std::int16_t title_row = 5;
constexpr std::int16_t first_item_row = 7;
constexpr std::int16_t none_row = 11;
constexpr std::int16_t help_row = 17;
constexpr std::int16_t back_row = 18;

// A row of the list: its number, the form, and the head word in brackets when it is another
// word; the highlight covers the whole span.
constexpr std::int16_t item_left = 15;
constexpr std::int16_t item_width = 49;
constexpr std::int16_t number_column = 16;
constexpr std::int16_t form_column = 19;
constexpr std::int16_t form_width = 21;
constexpr std::int16_t head_column = 41;
constexpr std::int16_t head_width = item_left + item_width - head_column;

// The window's rules at rows 6 and 18 end at the frame's edge: while it is up, their joints on
// the window's outer frame become plain edges.
struct EdgeCell {
    std::int16_t row;
    std::int16_t column;
};
constexpr EdgeCell rule_joints[] = {{6, 12}, {6, 66}, {18, 12}};

constexpr char title[] = "OTHER WORDS";
constexpr char pick_help[] = "Pick a word by its number, or Up/Down and <CR>.";
constexpr char back_help[] = "<ESC> returns to LOOK-UP.";
constexpr char none_text[] = "No other words";
constexpr char none_help[] = "Any key returns to LOOK-UP.";

void write_centred(Pc& pc, std::int16_t row, const char* text, std::uint8_t attribute) {
    const auto length = static_cast<std::int16_t>(std::strlen(text));
    write_at(pc, row, static_cast<std::int16_t>(frame_left + (frame_width - length) / 2), text,
             attribute);
}

void draw_item(Display& d, const Suggestion& s, int index, bool highlighted) {
    Pc& pc = d.pc;
    const ColourScheme& c = d.colours;
    const std::uint8_t field = field_attribute(c);
    const auto row = static_cast<std::int16_t>(first_item_row + index);
    char blanks[item_width + 1];
    std::memset(blanks, ' ', item_width);
    blanks[item_width] = '\0';
    write_at(pc, row, item_left, blanks, highlighted ? field : c.window_attribute);
    const char number[] = {static_cast<char>('1' + index), '\0'};
    write_at(pc, row, number_column, number, highlighted ? field : caption_attribute(c));
    write_within(pc, row, form_column, s.form, form_width, highlighted ? field : hit_attribute(c));
    if (std::strcmp(s.head, s.form) == 0) return;
    char head[suggestion_text_size + 2];
    std::snprintf(head, sizeof head, "(%s)", s.head);
    write_within(pc, row, head_column, head, head_width, highlighted ? field : text_attribute(c));
}

void draw_frame_texts(Display& d, const Suggestion* list, int count) {
    Pc& pc = d.pc;
    const std::uint8_t text = text_attribute(d.colours);
    draw_frame(pc, frame_top, frame_left, frame_width, frame_height, 0);
    for (const EdgeCell& e : rule_joints) {
        set_cursor(pc, e.row, e.column);
        put_char(pc, double_frame_chars.vertical);
    }
    write_centred(pc, title_row, title, text);
    if (count == 0) {
        write_centred(pc, none_row, none_text, caption_attribute(d.colours));
        write_centred(pc, back_row, none_help, text);
        return;
    }
    for (int i = 0; i < count; ++i) draw_item(d, list[i], i, i == 0);
    write_centred(pc, help_row, pick_help, text);
    write_centred(pc, back_row, back_help, text);
}

// Reads keys until a pick or Esc; returns the index picked, or -1.
int read_choice(Display& d, const Suggestion* list, int count) {
    if (count == 0) {
        read_key(d.pc);
        return -1;
    }
    int highlighted = 0;
    for (;;) {
        const KeyCode k = read_key(d.pc);
        if (k == key_escape) return -1;
        if (k == key_enter) return highlighted;
        if (k >= '1' && k < '1' + count) return k - '1';
        if (k != key_up && k != key_down) continue;
        const int next =
            k == key_down ? (highlighted + 1) % count : (highlighted + count - 1) % count;
        draw_item(d, list[highlighted], highlighted, false);
        draw_item(d, list[next], next, true);
        highlighted = next;
    }
}

// Opens the commonness side file beside the database, when it belongs to it. A path that does
// not fit is left empty, and no side file is opened.
void open_side_file(OtherWords& other) {
    Suggester& s = other.suggester;
    char side_path[database_path_size];
    commonness_path(s.db.database_path, side_path, sizeof side_path);
    open_commonness(other.commonness, s.files, side_path, s.db, s.db.database_path,
                    s.work.buffer.slots, static_cast<std::uint16_t>(sizeof s.work.buffer.slots));
}

}  // namespace

int choose_other_word(Display& d, OtherWords& other, const char* word,
                      Suggestion (&list)[other_words_max]) {
    if (!other.side_file_tried) {
        other.side_file_tried = true;
        open_side_file(other);
    }
    const int count = suggest(other.suggester, word, list, other_words_max);
    // The frame covers the window's texts, which no result display redraws: the cells under it
    // are kept and put back whole.
    std::uint8_t under[screen_save_bytes];
    const FarAddress video{other.video_segment, 0};
    copy_from_memory(d.pc, video, under, sizeof under);
    draw_frame_texts(d, list, count);
    const int picked = read_choice(d, list, count);
    copy_to_memory(d.pc, video, under, sizeof under);
    return picked;
}

}  // namespace tolm

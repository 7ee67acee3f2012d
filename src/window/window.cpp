/*
 * Draws the main window's frames, rules and captions, and provides the cursor-positioned text
 * writers the other window code uses. draw_frame clears its box before drawing, so frames can be
 * drawn over old content. The rule and joint characters are placed so that they meet the frame
 * edges drawn before them.
 */
#include "window/window.h"

#include "calls/screen.h"

namespace tolm {

namespace {

// Spans the 55 columns of the main frame from column 12: one joint, 53 line characters and one
// joint.
void put_rule(Pc& pc, std::int16_t row, const RuleChars& rule) {
    set_cursor(pc, row, 12);
    put_char(pc, rule.left_joint);
    put_repeated(pc, rule.line, 53);
    put_char(pc, rule.right_joint);
}

void put_at(Pc& pc, std::int16_t row, std::int16_t column, std::uint8_t character) {
    set_cursor(pc, row, column);
    put_char(pc, character);
}

}  // namespace

void put_repeated(Pc& pc, std::uint8_t character, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) put_char(pc, character);
}

// width and height include the border: draw_frame(0, 12, 55, 22) covers rows 0 to 21 and columns
// 12 to 66.
void draw_frame(Pc& pc, std::int16_t top, std::int16_t left, std::int16_t width,
                std::int16_t height, int double_frame) {
    const FrameChars& f = double_frame != 0 ? double_frame_chars : single_frame_chars;
    clear_box(pc, top, left, static_cast<std::int16_t>(top + height - 1),
              static_cast<std::int16_t>(left + width - 1));
    set_cursor(pc, top, left);
    put_char(pc, f.top_left);
    put_repeated(pc, f.horizontal, static_cast<std::int16_t>(width - 2));
    put_char(pc, f.top_right);
    for (std::int16_t i = 1; i <= height - 2; ++i) {
        set_cursor(pc, static_cast<std::int16_t>(top + i), left);
        put_char(pc, f.vertical);
        put_repeated(pc, ' ', static_cast<std::int16_t>(width - 2));
        put_char(pc, f.vertical);
    }
    set_cursor(pc, static_cast<std::int16_t>(top + height - 1), left);
    put_char(pc, f.bottom_left);
    put_repeated(pc, f.horizontal, static_cast<std::int16_t>(width - 2));
    put_char(pc, f.bottom_right);
}

void draw_main_window(Pc& pc, const ColourScheme& scheme) {
    draw_frame(pc, 0, 12, 55, 22, 1);
    // A single frame of three rows sits below the double frame, rows 22 to 24, for the banner.
    draw_frame(pc, 22, 12, 55, 3, 0);
    put_rule(pc, 2, double_rule_chars);
    constexpr std::int16_t divider_columns[] = {35, 43};
    for (const std::int16_t column : divider_columns) {
        put_at(pc, 0, column, divider_chars.top_joint);
        put_at(pc, 1, column, divider_chars.line);
        put_at(pc, 2, column, divider_chars.bottom_joint);
    }
    write_at(pc, 23, 20, window_banner, banner_attribute(scheme));
    put_rule(pc, 6, double_rule_chars);
    put_at(pc, 6, 35, divider_chars.top_joint);
    // The vertical divider at column 35 splits the left panel from the rest, rows 6 to 21.
    for (std::int16_t row = 7; row <= 20; ++row) put_at(pc, row, 35, divider_chars.line);
    put_at(pc, 21, 35, divider_chars.bottom_joint);
    for (const WindowText& t : window_texts) {
        write_at(pc, t.row, t.column, t.text,
                 t.kind == WindowTextKind::help ? help_attribute(scheme) : text_attribute(scheme));
    }
    // A single rule from column 12 to 35 on row 18 sets the next-word caption apart from the left
    // panel.
    put_at(pc, 18, 12, single_rule_chars.left_joint);
    for (std::int16_t column = 13; column <= 34; ++column) {
        put_at(pc, 18, column, single_rule_chars.line);
    }
    put_at(pc, 18, 35, single_rule_chars.right_joint);
    write_at(pc, 19, 13, next_word_caption, caption_attribute(scheme));
    write_at(pc, next_word_row, next_word_field_left, "                      ",
             field_attribute(scheme));
}

void write_at(Pc& pc, std::int16_t row, std::int16_t column, const char* text,
              std::int16_t attribute) {
    set_cursor(pc, row, column);
    write_text(pc, text, attribute);
}

void write_within(Pc& pc, std::int16_t row, std::int16_t column, const char* text,
                  std::int16_t width, std::int16_t attribute) {
    // At most 80 characters are copied, so the terminator always fits in the 81 bytes. The text is
    // cut, not padded, and a width of zero or less writes nothing.
    char cut[81];
    std::int16_t n = 0;
    while (n < width && n < 80 && text[n] != '\0') {
        cut[n] = text[n];
        ++n;
    }
    cut[n] = '\0';
    write_at(pc, row, column, cut, attribute);
}

}  // namespace tolm

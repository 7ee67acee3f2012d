// The pop-up window: its frame and rule characters, its texts, the map of its fields, and the
// drawing of frames and of the whole window.
//
// The window is 55 columns wide (12 to 66) and 25 rows high. Frames, rules and dividers go out by
// teletype and so take the attribute of the cleared cells; texts are written in attributes made
// from the ColourScheme.
#pragma once

#include <cstdint>

#include "window/colour_scheme.h"

namespace tolm {

struct Pc;

struct FrameChars {
    std::uint8_t top_left;
    std::uint8_t horizontal;
    std::uint8_t top_right;
    std::uint8_t vertical;
    std::uint8_t bottom_right;
    std::uint8_t bottom_left;
};

struct RuleChars {
    std::uint8_t left_joint;
    std::uint8_t line;
    std::uint8_t right_joint;
};

struct DividerChars {
    std::uint8_t top_joint;
    std::uint8_t line;
    std::uint8_t bottom_joint;
};

// Code page 437 box characters.
inline constexpr FrameChars single_frame_chars{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0};
inline constexpr FrameChars double_frame_chars{0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8};
inline constexpr RuleChars double_rule_chars{0xCC, 0xCD, 0xB9};
inline constexpr RuleChars single_rule_chars{0xC7, 0xC4, 0xB4};
inline constexpr DividerChars divider_chars{0xD1, 0xB3, 0xCF};

// The fields of the window that the entry line, the result display and the scan write into.
inline constexpr std::int16_t entry_field_row = 1;
inline constexpr std::int16_t entry_field_left = 14;
inline constexpr std::int16_t entry_field_right = 34;
inline constexpr std::int16_t entry_field_width = entry_field_right - entry_field_left + 1;
inline constexpr std::int16_t marker_column = 38;
inline constexpr std::int16_t word_field_left = 45;
inline constexpr std::int16_t word_field_right = 65;
inline constexpr std::int16_t word_field_width = word_field_right - word_field_left + 1;
inline constexpr std::int16_t heading_top = 3;
inline constexpr std::int16_t heading_bottom = 5;
inline constexpr std::int16_t heading_left = 14;
inline constexpr std::int16_t heading_right = 65;
inline constexpr std::int16_t left_panel_top = 7;
inline constexpr std::int16_t left_panel_bottom = 17;
inline constexpr std::int16_t left_panel_left = 14;
inline constexpr std::int16_t left_panel_right = 34;
inline constexpr std::int16_t next_word_row = 20;
inline constexpr std::int16_t next_word_field_left = 13;
inline constexpr std::int16_t next_word_field_width = 22;

// The banner: one line naming the program's makers, at row 23, column 20.
inline constexpr char window_banner[] = "TOLM for Linux - the TOLM project team";

enum class WindowTextKind { text, help };

struct WindowText {
    std::int16_t row;
    std::int16_t column;
    const char* text;
    WindowTextKind kind;
};

// The title, the mode lines and the command help, in the order they are drawn.
inline constexpr WindowText window_texts[] = {
    {3, 31, "**  TOLM  5.0  **", WindowTextKind::text},
    {4, 14, "  This is LOOK-UP mode.  Enter the word you want.", WindowTextKind::text},
    {5, 14, "  Options are: Do LOOK-UPS, BROWSE, SCAN or EXIT.", WindowTextKind::text},
    {8, 38, "LOOK-UP: Enter word & <CR>", WindowTextKind::help},
    {10, 38, "BROWSE: Left/Right Cursor", WindowTextKind::help},
    {12, 38, "SCAN MODE: Up Cursor key", WindowTextKind::help},
    {13, 49, "(Inclusive)", WindowTextKind::help},
    {15, 38, "SCAN MODE: Down Cursor key", WindowTextKind::help},
    {16, 49, "(Exclusive)", WindowTextKind::help},
    {18, 39, "EXIT SCAN: <ESC> key", WindowTextKind::help},
    {19, 39, "EXIT TOLM: <ESC> key", WindowTextKind::help},
};

inline constexpr char next_word_caption[] = "   Next Browse Word   ";

// Clears the rectangle of width columns and height rows at (top, left) and frames its edge with
// the single (double_frame 0) or the double frame characters.
void draw_frame(Pc& pc, std::int16_t top, std::int16_t left, std::int16_t width,
                std::int16_t height, int double_frame);

// Draws the whole window over rows 0 to 24, columns 12 to 66. Expects clear_attribute to be the
// scheme's window_attribute.
void draw_main_window(Pc& pc, const ColourScheme& scheme);

// Writes text at (row, column) in attribute.
void write_at(Pc& pc, std::int16_t row, std::int16_t column, const char* text,
              std::int16_t attribute);

// Writes at most width characters of text at (row, column) in attribute, so that a text longer
// than its field never runs over the field's neighbours.
void write_within(Pc& pc, std::int16_t row, std::int16_t column, const char* text,
                  std::int16_t width, std::int16_t attribute);

// Sends character count times through the teletype.
void put_repeated(Pc& pc, std::uint8_t character, std::int16_t count);

}  // namespace tolm

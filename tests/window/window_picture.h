// The window as it must look: its characters as a picture, its attributes by element.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "window/key_script.h"

namespace tolm {

// Rows 0 to 24, columns 12 to 66.
inline const char* const window_picture[] = {
    "╔══════════════════════╤═══════╤══════════════════════╗",
    "║                      │       │                      ║",
    "╠══════════════════════╧═══════╧══════════════════════╣",
    "║                  **  TOLM  5.0  **                  ║",
    "║   This is LOOK-UP mode.  Enter the word you want.   ║",
    "║   Options are: Do LOOK-UPS, BROWSE, SCAN or EXIT.   ║",
    "╠══════════════════════╤══════════════════════════════╣",
    "║                      │                              ║",
    "║                      │  LOOK-UP: Enter word & <CR>  ║",
    "║                      │                              ║",
    "║                      │  BROWSE: Left/Right Cursor   ║",
    "║                      │                              ║",
    "║                      │  SCAN MODE: Up Cursor key    ║",
    "║                      │             (Inclusive)      ║",
    "║                      │                              ║",
    "║                      │  SCAN MODE: Down Cursor key  ║",
    "║                      │             (Exclusive)      ║",
    "║                      │                              ║",
    "╟──────────────────────┤   EXIT SCAN: <ESC> key       ║",
    "║   Next Browse Word   │   EXIT TOLM: <ESC> key       ║",
    "║                      │                              ║",
    "╚══════════════════════╧══════════════════════════════╝",
    "┌─────────────────────────────────────────────────────┐",
    "│       TOLM for Linux - the TOLM project team        │",
    "└─────────────────────────────────────────────────────┘",
};

// The attribute of each element of the window in one colour scheme.
struct WindowColours {
    // The fields follow the colour table's order: window, banner, text, help, hit, caption, field.
    // window is the attribute of every cell that no span names, such as the frame and the blank
    // area.
    std::uint8_t window;
    std::uint8_t banner;
    std::uint8_t text;
    std::uint8_t help;
    std::uint8_t hit;
    std::uint8_t caption;
    std::uint8_t field;
};

// Names the WindowColours field that a span takes its attribute from.
enum class Element { text, help, caption, field, banner };

// A run of count cells on one screen row, starting at a 0-based column of the 80-column screen,
// all with one element's attribute.
struct Span {
    int row;
    int column;
    int count;
    Element element;
};

// Where the window's texts and its next-word field lie; every other cell has the window's
// attribute.
inline const Span window_spans[] = {
    {3, 31, 17, Element::text},   {4, 14, 49, Element::text},    {5, 14, 49, Element::text},
    {8, 38, 26, Element::help},   {10, 38, 25, Element::help},   {12, 38, 24, Element::help},
    {13, 49, 11, Element::help},  {15, 38, 26, Element::help},   {16, 49, 11, Element::help},
    {18, 39, 20, Element::help},  {19, 39, 20, Element::help},   {19, 13, 22, Element::caption},
    {20, 13, 22, Element::field}, {23, 20, 38, Element::banner},
};

// window has no Element, because it is the attribute a cell keeps when no span covers it.
inline std::uint8_t colour_of(const WindowColours& c, Element e) {
    switch (e) {
        case Element::text:
            return c.text;
        case Element::help:
            return c.help;
        case Element::caption:
            return c.caption;
        case Element::field:
            return c.field;
        case Element::banner:
            return c.banner;
    }
    // Reached only by a value outside the five enumerators.
    return 0;
}

// A picture row as code page 437 bytes.
inline std::vector<std::uint8_t> cp437_row(const char* utf8) {
    std::vector<std::uint8_t> out;
    // Decodes the UTF-8 one code point at a time. The lead byte's high bits give the number of
    // continuation bytes, and its low bits start the value. For example, '═' is E2 95 90: 0xE2 &
    // 0x0F = 2, then (2 << 6) | 0x15 = 0x95, then (0x95 << 6) | 0x10 = 0x2550.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
        char32_t c = *p;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        }
        ++p;
        for (int i = 0; i < more; ++i) c = (c << 6) | (*p++ & 0x3F);
        // ASCII passes through, and every other code point becomes its one-byte glyph, so each row
        // gives one byte per screen cell.
        out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : code_page_437_of(c));
    }
    return out;
}

// Checks rows 0 to 24, columns 12 to 66 of screen against the picture and the colours.
inline void expect_main_window(const Screen& screen, const WindowColours& colours) {
    for (int row = 0; row < 25; ++row) {
        const std::vector<std::uint8_t> picture = cp437_row(window_picture[row]);
        // Each row must be exactly 55 cells, the width of columns 12 to 66; ASSERT stops here
        // rather than indexing past a miscounted row.
        ASSERT_EQ(picture.size(), 55u) << row;
        for (int column = 12; column <= 66; ++column) {
            std::uint8_t attribute = colours.window;
            for (const Span& s : window_spans) {
                // No two spans overlap, so at most one span matches a cell, and that span's
                // element sets the cell's attribute.
                if (s.row == row && column >= s.column && column < s.column + s.count) {
                    attribute = colour_of(colours, s.element);
                }
            }
            // The picture starts at column 12, so picture[0] is that column.
            EXPECT_EQ(screen.character(row, column), picture[column - 12])
                << "row " << row << " column " << column;
            EXPECT_EQ(screen.attribute(row, column), attribute)
                << "row " << row << " column " << column;
        }
    }
}

// The same bytes as the Default case of window_test's scheme table, in field order.
inline constexpr WindowColours default_colours{0x1A, 0x1C, 0x1A, 0x1B, 0x1E, 0x1F, 0x4E};

}  // namespace tolm

/*
 * Converts the model's cells into PC text-mode video memory, two bytes per cell: a code page 437
 * character and an attribute, laid out row by row over text_rows by text_columns. Cells beyond the
 * model's size become blanks in the normal attribute. Mode 7 gets monochrome attributes from
 * reverse, underline, bold and blink. Any other mode maps the cell's colours onto the sixteen CGA
 * colours: ANSI indices below 16 through cga_of_ansi, everything else by nearest RGB distance.
 */
#include "host/shell_screen_video.h"

#include "base/code_page_437.h"
#include "pc/bios_video.h"
#include "terminal/cga_colours.h"

namespace tolm {

namespace {

constexpr std::uint8_t normal_attribute = 0x07;
constexpr std::uint8_t blink_bit = 0x80;

// The colours of the CGA palette, in its order.
struct Rgb {
    int red;
    int green;
    int blue;
};
constexpr Rgb cga_palette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Uses squared distance, and only a strictly smaller distance replaces the best, so ties keep the
// lower index. For example, (128,128,128) is 3·42² = 5292 from entry 7 and 3·43² = 5547 from entry
// 8, so the result is 7.
int nearest_cga(int red, int green, int blue) {
    int best = 0;
    int best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const int dr = red - cga_palette[i].red;
        const int dg = green - cga_palette[i].green;
        const int db = blue - cga_palette[i].blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// The CGA colour of a terminal colour that is not the default.
int cga_of(const ShellScreen& model, VTermColor colour) {
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        const int index = colour.indexed.idx;
        if (index < 16) return cga_of_ansi(index);
        // Indices 16 and above are turned into RGB by libvterm's palette, then matched like any
        // RGB colour.
        vterm_screen_convert_color_to_rgb(model.screen, &colour);
    }
    return nearest_cga(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

std::uint8_t colour_attribute(const ShellScreen& model, const VTermScreenCell& cell) {
    int foreground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : cga_of(model, cell.fg);
    int background = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : cga_of(model, cell.bg);
    // Bold sets bit 3 of the foreground. After reverse, that bit lands in the background, where
    // the mask with 7 drops it. For example, bold reverse on defaults gives foreground 0 and
    // background 15, so the attribute is 0x70.
    if (cell.attrs.bold != 0) foreground |= 8;
    if (cell.attrs.reverse != 0) {
        const int swapped = foreground;
        foreground = background;
        background = swapped;
    }
    // The PC has 8 background colours; the eighth bit is blink.
    std::uint8_t attribute = static_cast<std::uint8_t>(((background & 7) << 4) | foreground);
    if (cell.attrs.blink != 0) attribute |= blink_bit;
    return attribute;
}

std::uint8_t monochrome_attribute(const VTermScreenCell& cell) {
    std::uint8_t attribute = normal_attribute;
    if (cell.attrs.reverse != 0) {
        // Reverse takes precedence: underline and bold are ignored on a reversed cell.
        attribute = 0x70;
    } else {
        if (cell.attrs.underline != 0) attribute = 0x01;
        if (cell.attrs.bold != 0) attribute |= 0x08;
    }
    if (cell.attrs.blink != 0) attribute |= blink_bit;
    return attribute;
}

std::uint8_t character_of(const VTermScreenCell& cell) {
    const std::uint32_t code_point = cell.chars[0];
    // Empty cells hold 0; the right half of a wide character holds all ones.
    if (code_point < 0x20 || code_point == 0xFFFFFFFF) return ' ';
    if (code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
    // A code_page_437_of result of 0 is taken as no match, and the cell shows a question mark.
    const std::uint8_t code = code_page_437_of(static_cast<char32_t>(code_point));
    return code != 0 ? code : '?';
}

}  // namespace

void shell_screen_cells(const ShellScreen& model, std::uint8_t mode, std::uint8_t* cells) {
    // Covers every text row; shell_screen_rows clamps the range.
    shell_screen_rows(model, mode, cells, 0, text_rows);
}

void shell_screen_rows(const ShellScreen& model, std::uint8_t mode, std::uint8_t* cells,
                       int first_row, int end_row) {
    // The range is clamped to the video rows, so rows the caller asks for outside them are
    // skipped.
    if (first_row < 0) first_row = 0;
    if (end_row > text_rows) end_row = text_rows;
    for (int row = first_row; row < end_row; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            std::uint8_t* cell = cells + (row * text_columns + column) * 2;
            // Shown as blanks when the model is smaller than the text screen, including after a
            // resize.
            if (row >= model.rows || column >= model.columns) {
                cell[0] = ' ';
                cell[1] = normal_attribute;
                continue;
            }
            const VTermScreenCell shown = shell_cell(model, row, column);
            cell[0] = character_of(shown);
            cell[1] = mode == 7 ? monochrome_attribute(shown) : colour_attribute(model, shown);
        }
    }
}

}  // namespace tolm

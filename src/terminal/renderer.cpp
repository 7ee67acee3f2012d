/*
 * Keeps the terminal in step with the emulated text screen: paint compares the displayed page of
 * video memory with shown[] and sends only changed cells through draw_cell. The pen fields cache
 * the terminal's cursor and attribute between cells, and -1 in any of them forces a resend.
 * resize_renderer and use_ascii_glyphs only mark state unknown, so the next paint clears and
 * redraws every cell. A terminal smaller than 80x25 gets the size message once instead.
 */
#include "terminal/renderer.h"

#include <cstring>

#include "base/code_page_437.h"
#include "pc/pc.h"
#include "terminal/cga_colours.h"

namespace tolm {

namespace {

// Terminal cursor styles (DECSCUSR): blinking block and blinking underline.
constexpr int style_block = 1;
constexpr int style_underline = 3;

// cursor_style_of never returns this, so the first visible cursor always sends a DECSCUSR.
constexpr int no_style = -1;

// The SGR sequence starts with reset (0), so no underline or blink from the previous attribute
// lingers. Example: 9Eh gives foreground ansi_of_cga(0Eh), background ansi_of_cga(1) and ;5 for
// the blink bit.
void set_pen(Renderer& renderer, std::uint8_t attribute, std::uint8_t mode) {
    put_text(renderer.writer, "\x1b[0");
    if (mode == 7) {
        // Monochrome: 00h and 70h patterns are blank and reverse; foreground 1 underlines.
        const int pattern = attribute & 0x77;
        if (pattern == 0x00) {
            put_text(renderer.writer, ";30;40");
        } else if (pattern == 0x70) {
            put_text(renderer.writer, ";30;47");
        } else {
            put_text(renderer.writer, (attribute & 0x08) != 0 ? ";97;40" : ";37;40");
            if ((attribute & 0x07) == 0x01) put_text(renderer.writer, ";4");
        }
    } else {
        put_indexed_colour(renderer.writer, ColourLayer::foreground, ansi_of_cga(attribute & 0x0F));
        put_indexed_colour(renderer.writer, ColourLayer::background,
                           ansi_of_cga((attribute >> 4) & 0x07));
    }
    if ((attribute & 0x80) != 0) put_text(renderer.writer, ";5");
    put_text(renderer.writer, "m");
    renderer.pen_attribute = attribute;
}

// Moves the cursor and changes the pen only when the cache differs, so a run of same-attribute
// cells in a row costs one move and one SGR.
void draw_cell(Renderer& renderer, int row, int column, std::uint8_t character,
               std::uint8_t attribute, std::uint8_t mode) {
    if (renderer.pen_row != row || renderer.pen_column != column)
        move_to(renderer.writer, row, column);
    if (renderer.pen_attribute != attribute) set_pen(renderer, attribute, mode);
    if (renderer.ascii_glyphs) {
        put_bytes(renderer.writer, &code_page_437_ascii[character], 1);
    } else {
        char utf8[4];
        put_bytes(renderer.writer, utf8, encode_utf8(code_page_437[character], utf8));
    }
    renderer.pen_row = row;
    // Without auto-wrap the cursor stays on the last column; its place is then not relied on.
    renderer.pen_column = column + 1 < text_columns ? column + 1 : -1;
}

// Auto-wrap goes off (?7l) so drawing the last column never scrolls; pen_attribute becomes unknown
// so the first cell sends its colours.
void clear_terminal(Renderer& renderer) {
    put_text(renderer.writer, "\x1b[0m\x1b[?7l\x1b[H\x1b[2J");
    renderer.pen_row = 0;
    renderer.pen_column = 0;
    renderer.pen_attribute = -1;
}

void put_line(Renderer& renderer, int row, const char* text) {
    if (row >= renderer.terminal_rows) return;
    move_to(renderer.writer, row, 0);
    const std::size_t width = static_cast<std::size_t>(renderer.terminal_columns);
    const std::size_t length = std::strlen(text);
    put_bytes(renderer.writer, text, length < width ? length : width);
}

// Auto-wrap is off, so the message comes in short lines, each cut at the terminal's width.
void show_size_message(Renderer& renderer) {
    clear_terminal(renderer);
    put_text(renderer.writer, "\x1b[?25l");
    put_line(renderer, 0, "TOLM needs a terminal");
    put_line(renderer, 1, "of at least 80 columns and 25 rows.");
    if (renderer.terminal_rows > 2) {
        move_to(renderer.writer, 2, 0);
        put_text(renderer.writer, "This one: ");
        put_number(renderer.writer, renderer.terminal_columns);
        put_text(renderer.writer, "x");
        put_number(renderer.writer, renderer.terminal_rows);
    }
    // After the message the terminal's cursor is somewhere unknown, so the next drawn cell moves
    // first.
    renderer.pen_row = -1;
    renderer.size_message_shown = true;
    renderer.cursor_visible = false;
}

// Block when the BIOS scan-line range covers at least half the cell (8 lines, 14 in mode 7).
// Example: shape 0607h in colour gives (7-6+1)*2 = 4 < 8, underline; 0007h gives 16, block.
int cursor_style_of(std::uint16_t shape, std::uint8_t mode) {
    const int start = (shape >> 8) & 0x1F;
    const int end = shape & 0x1F;
    const int cell_lines = mode == 7 ? 14 : 8;
    return (end - start + 1) * 2 >= cell_lines ? style_block : style_underline;
}

}  // namespace

bool terminal_fits(int rows, int columns) {
    return rows >= text_rows && columns >= text_columns;
}

// bells_rung starts at 0, so a bell_count already above 0 rings once on the first paint that fits.
void start_renderer(Renderer& renderer, TerminalOutput output, void* context, int rows,
                    int columns) {
    start_terminal_writer(renderer.writer, output, context);
    renderer.bells_rung = 0;
    renderer.cursor_style = no_style;
    renderer.ascii_glyphs = false;
    resize_renderer(renderer, rows, columns);
}

void use_ascii_glyphs(Renderer& renderer, bool ascii) {
    renderer.ascii_glyphs = ascii;
    renderer.screen_known = false;
}

void resize_renderer(Renderer& renderer, int rows, int columns) {
    renderer.terminal_rows = rows;
    renderer.terminal_columns = columns;
    renderer.screen_known = false;
    renderer.size_message_shown = false;
    renderer.cursor_visible = false;
    renderer.pen_row = -1;
    renderer.pen_column = -1;
    renderer.pen_attribute = -1;
}

// Cells are drawn before the cursor is placed, so the visible cursor ends where the BIOS has it
// rather than after the last drawn cell.
void paint(Renderer& renderer, const Pc& pc) {
    const BiosVideo& video = pc.bios_video;
    if (!terminal_fits(renderer.terminal_rows, renderer.terminal_columns)) {
        if (!renderer.size_message_shown) show_size_message(renderer);
        // Bells while the screen cannot be shown are dropped, not rung later.
        renderer.bells_rung = video.bell_count;
        flush_terminal_writer(renderer.writer);
        return;
    }
    const std::uint8_t* cells = video_page_cells(pc, video.active_page);
    // A mode change redraws all cells because set_pen maps the same attribute differently in mode
    // 7.
    const bool redraw = !renderer.screen_known || renderer.shown_mode != video.mode;
    if (redraw) {
        clear_terminal(renderer);
        renderer.size_message_shown = false;
    }
    // Whole rows are compared first: most paints change few rows or none.
    constexpr std::size_t row_bytes = text_columns * 2;
    for (int row = 0; row < text_rows; ++row) {
        const std::uint8_t* now = cells + row * row_bytes;
        std::uint8_t* shown = renderer.shown + row * row_bytes;
        if (!redraw && std::memcmp(now, shown, row_bytes) == 0) continue;
        for (int column = 0; column < text_columns; ++column) {
            const std::uint8_t character = now[2 * column];
            const std::uint8_t attribute = now[2 * column + 1];
            if (!redraw && shown[2 * column] == character && shown[2 * column + 1] == attribute) {
                continue;
            }
            draw_cell(renderer, row, column, character, attribute, video.mode);
            shown[2 * column] = character;
            shown[2 * column + 1] = attribute;
        }
    }
    renderer.screen_known = true;
    renderer.shown_mode = video.mode;

    if (renderer.bells_rung != video.bell_count) {
        put_text(renderer.writer, "\a");
        renderer.bells_rung = video.bell_count;
    }

    const CursorPosition cursor = video.cursor[video.active_page];
    // A cursor with the hidden shape or off the 80x25 screen is hidden rather than moved.
    const bool visible = !cursor_shape_hidden(video.cursor_shape) && cursor.row < text_rows &&
                         cursor.column < text_columns;
    if (visible) {
        const int style = cursor_style_of(video.cursor_shape, video.mode);
        if (style != renderer.cursor_style) {
            put_text(renderer.writer, "\x1b[");
            put_number(renderer.writer, style);
            put_text(renderer.writer, " q");
            renderer.cursor_style = style;
        }
        // After drawing, the pen is usually past the last changed cell, so this move is the common
        // case.
        if (renderer.pen_row != cursor.row || renderer.pen_column != cursor.column) {
            move_to(renderer.writer, cursor.row, cursor.column);
            renderer.pen_row = cursor.row;
            renderer.pen_column = cursor.column;
        }
        if (!renderer.cursor_visible || redraw) put_text(renderer.writer, "\x1b[?25h");
    } else if (renderer.cursor_visible || redraw) {
        put_text(renderer.writer, "\x1b[?25l");
    }
    renderer.cursor_visible = visible;
    flush_terminal_writer(renderer.writer);
}

}  // namespace tolm

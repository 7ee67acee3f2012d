/*
 * Repaints the whole model onto the real terminal in one pass. Each row's cells become pen
 * changes, UTF-8 characters and erase sequences sent through a TerminalWriter. One Pen is carried
 * from row to row, so a pen change is sent only when the next cell's attributes differ from the
 * last ones sent. Trailing cells erased in the default pen are cleared with one erase to end of
 * line instead of being written. After the rows, the shell's own pen, cursor position, shape and
 * visibility are restored, and the writer is flushed once at the end.
 */
#include "host/shell_screen_paint.h"

#include <cstdint>

#include "base/code_page_437.h"

namespace tolm {

namespace {

// The attributes the terminal draws with.
struct Pen {
    int bold;
    int underline;
    int italic;
    int blink;
    int reverse;
    int strike;
    int font;
    VTermColor foreground;
    VTermColor background;
};

// A default colour matches only another default, whatever index or RGB it carries. An indexed
// colour never matches an RGB one, even when both would look alike; that costs at most an extra
// pen change, never a wrong cell.
bool same_colour(const VTermColor& a, const VTermColor& b) {
    const bool a_default = (a.type & VTERM_COLOR_DEFAULT_MASK) != 0;
    const bool b_default = (b.type & VTERM_COLOR_DEFAULT_MASK) != 0;
    if (a_default || b_default) return a_default == b_default;
    if (VTERM_COLOR_IS_INDEXED(&a) != VTERM_COLOR_IS_INDEXED(&b)) return false;
    if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
    return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

bool same_pen(const Pen& a, const Pen& b) {
    return a.bold == b.bold && a.underline == b.underline && a.italic == b.italic &&
           a.blink == b.blink && a.reverse == b.reverse && a.strike == b.strike &&
           a.font == b.font && same_colour(a.foreground, b.foreground) &&
           same_colour(a.background, b.background);
}

// All attributes are zero and both colours are flagged as the terminal's defaults. This is the pen
// the paint starts with, and the pen that trailing erasure and erased_default compare against.
Pen default_pen() {
    Pen pen{};
    pen.foreground.type = VTERM_COLOR_INDEXED | VTERM_COLOR_DEFAULT_FG;
    pen.background.type = VTERM_COLOR_INDEXED | VTERM_COLOR_DEFAULT_BG;
    return pen;
}

Pen pen_of_cell(const VTermScreenCell& cell) {
    Pen pen{};
    pen.bold = cell.attrs.bold;
    pen.underline = cell.attrs.underline;
    pen.italic = cell.attrs.italic;
    pen.blink = cell.attrs.blink;
    pen.reverse = cell.attrs.reverse;
    pen.strike = cell.attrs.strike;
    pen.font = cell.attrs.font;
    pen.foreground = cell.fg;
    pen.background = cell.bg;
    return pen;
}

// Reads the pen the shell will write with next from libvterm's state, not from any cell. After the
// paint, the shell's following output then takes the attributes it would have had if nothing had
// been drawn over the screen.
Pen pen_of_shell(const ShellScreen& model) {
    auto get = [&](VTermAttr attr) {
        VTermValue value{};
        vterm_state_get_penattr(model.state, attr, &value);
        return value;
    };
    Pen pen{};
    pen.bold = get(VTERM_ATTR_BOLD).boolean;
    pen.underline = get(VTERM_ATTR_UNDERLINE).number;
    pen.italic = get(VTERM_ATTR_ITALIC).boolean;
    pen.blink = get(VTERM_ATTR_BLINK).boolean;
    pen.reverse = get(VTERM_ATTR_REVERSE).boolean;
    pen.strike = get(VTERM_ATTR_STRIKE).boolean;
    pen.font = get(VTERM_ATTR_FONT).number;
    pen.foreground = get(VTERM_ATTR_FOREGROUND).color;
    pen.background = get(VTERM_ATTR_BACKGROUND).color;
    return pen;
}

// An empty cell as a line erased in the default pen leaves it.
bool erased_default(const VTermScreenCell& cell) {
    // Only an empty cell in the default pen counts. An empty cell with a background colour or
    // reverse must still be erased in that pen.
    return cell.chars[0] == 0 && same_pen(pen_of_cell(cell), default_pen());
}

// The SGR parameters of a colour that is not the terminal's default.
void put_colour(TerminalWriter& out, const VTermColor& colour, ColourLayer layer) {
    // Default colours add no parameter, because the leading 0 in set_pen has already reset them.
    if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        put_indexed_colour(out, layer, colour.indexed.idx);
    } else {
        put_rgb_colour(out, layer, colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    }
}

void set_pen(TerminalWriter& out, const Pen& pen) {
    // Every pen change starts from a reset, so the sequence sets the whole pen without knowing
    // what the terminal had before.
    put_text(out, "\x1b[0");
    if (pen.bold != 0) put_text(out, ";1");
    if (pen.italic != 0) put_text(out, ";3");
    if (pen.underline == VTERM_UNDERLINE_SINGLE) put_text(out, ";4");
    if (pen.underline == VTERM_UNDERLINE_DOUBLE) put_text(out, ";21");
    if (pen.underline == VTERM_UNDERLINE_CURLY) put_text(out, ";4:3");
    if (pen.blink != 0) put_text(out, ";5");
    if (pen.reverse != 0) put_text(out, ";7");
    if (pen.strike != 0) put_text(out, ";9");
    // Alternate fonts are SGR 11 to 19, so font n becomes parameter 10 + n.
    if (pen.font != 0) put_parameter(out, 10 + pen.font);
    put_colour(out, pen.foreground, ColourLayer::foreground);
    put_colour(out, pen.background, ColourLayer::background);
    put_text(out, "m");
}

void put_characters(TerminalWriter& out, const VTermScreenCell& cell) {
    char utf8[4];
    // A cell holds a base character followed by any combining characters; a 0 ends the list before
    // the maximum is reached.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        put_bytes(out, utf8, encode_utf8(static_cast<char32_t>(cell.chars[i]), utf8));
    }
}

void paint_row(TerminalWriter& out, const ShellScreen& model, int row, Pen& pen) {
    // end is cut back past trailing default-erased cells. For example, with 80 columns and text
    // only in columns 0 to 9, end becomes 10 and the rest of the row is cleared by one erase to
    // end of line.
    int end = model.columns;
    while (end > 0 && erased_default(shell_cell(model, row, end - 1))) --end;
    move_to(out, row, 0);
    int column = 0;
    while (column < end) {
        const VTermScreenCell cell = shell_cell(model, row, column);
        // The right half of a wide character came with its left half.
        if (cell.chars[0] == 0xFFFFFFFF) {
            ++column;
            continue;
        }
        const Pen wanted = pen_of_cell(cell);
        if (!same_pen(wanted, pen)) {
            set_pen(out, wanted);
            pen = wanted;
        }
        if (cell.chars[0] != 0) {
            put_characters(out, cell);
            ++column;
            continue;
        }
        // Empty cells are erased, as they were made, rather than written as blanks; erasing
        // takes the pen's attributes and leaves the cursor where it is.
        int count = 1;
        // Collects the following empty cells that share this pen, so that the whole run goes out
        // as a single erase.
        while (column + count < end) {
            const VTermScreenCell next = shell_cell(model, row, column + count);
            if (next.chars[0] != 0 || !same_pen(pen_of_cell(next), wanted)) break;
            ++count;
        }
        put_text(out, "\x1b[");
        put_number(out, count);
        put_text(out, "X");
        column += count;
        if (column < end) move_to(out, row, column);
    }
    // The pen is switched to the default before the erase to end of line, because erasing fills
    // cells with the current pen's attributes.
    if (end < model.columns) {
        const Pen blank = default_pen();
        if (!same_pen(pen, blank)) {
            set_pen(out, blank);
            pen = blank;
        }
        put_text(out, "\x1b[K");
    }
}

// DECSCUSR numbers: blinking and steady block, underline and bar.
int cursor_style(const ShellScreen& model) {
    // Any shape other than underline or bar falls back to block. A steady cursor is the blinking
    // number plus one, so a steady underline gives 4.
    int style = 1;
    if (model.cursor_shape == VTERM_PROP_CURSORSHAPE_UNDERLINE) style = 3;
    if (model.cursor_shape == VTERM_PROP_CURSORSHAPE_BAR_LEFT) style = 5;
    return model.cursor_blink ? style : style + 1;
}

}  // namespace

void paint_shell_screen(const ShellScreen& model, TerminalOutput output, void* context) {
    TerminalWriter out;
    start_terminal_writer(out, output, context);
    // The cursor stays hidden while the cells are drawn.
    put_text(out, "\x1b[?25l\x1b[?7h");
    Pen pen = default_pen();
    set_pen(out, pen);
    for (int row = 0; row < model.rows; ++row) paint_row(out, model, row, pen);
    // Set only after every row is drawn, since paint_row changes the terminal's pen as it goes.
    set_pen(out, pen_of_shell(model));
    const VTermPos cursor = shell_cursor(model);
    move_to(out, cursor.row, cursor.col);
    put_text(out, "\x1b[");
    // 0 asks for the terminal's own default shape when the shell never chose one.
    put_number(out, model.cursor_shape_set ? cursor_style(model) : 0);
    put_text(out, " q");
    // A hidden cursor needs nothing more, because the sequence sent at the start already hid it.
    if (model.cursor_visible) put_text(out, "\x1b[?25h");
    flush_terminal_writer(out);
}

}  // namespace tolm

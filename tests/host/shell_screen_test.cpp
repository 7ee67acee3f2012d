// The model of the shell's screen: what it gives the PC's video memory, and the repaint that puts
// it back on a terminal (checked by feeding the repaint into a second terminal emulator).
#include "host/shell_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/output_framing.h"
#include "host/shell_screen_paint.h"
#include "host/shell_screen_video.h"
#include "pc/bios_video.h"

namespace tolm {
namespace {

class ShellScreenTest : public ::testing::Test {
  protected:
    ~ShellScreenTest() override { close_shell_screen(model); }

    void open(int rows, int columns) { ASSERT_TRUE(open_shell_screen(model, rows, columns)); }
    void feed(const std::string& bytes) { feed_shell_screen(model, bytes.data(), bytes.size()); }

    std::vector<std::uint8_t> cells(std::uint8_t mode) {
        std::vector<std::uint8_t> out(text_page_bytes);
        shell_screen_cells(model, mode, out.data());
        return out;
    }

    ShellScreen model{};
};

std::uint8_t character_at(const std::vector<std::uint8_t>& cells, int row, int column) {
    return cells[(row * text_columns + column) * 2];
}
std::uint8_t attribute_at(const std::vector<std::uint8_t>& cells, int row, int column) {
    return cells[(row * text_columns + column) * 2 + 1];
}

TEST_F(ShellScreenTest, CellsBecomeCodePage437CharactersWithPcAttributes) {
    struct Case {
        const char* output;  // what the shell writes on a cleared screen
        std::uint8_t character;
        std::uint8_t colour;  // attribute in mode 3
        std::uint8_t mono;    // attribute in mode 7
    };
    const Case cases[] = {
        {"A", 'A', 0x07, 0x07},
        {"", ' ', 0x07, 0x07},
        // Characters beyond ASCII: in code page 437, or not.
        {"\xc3\xa9", 0x82, 0x07, 0x07},
        {"\xe2\x95\x94", 0xC9, 0x07, 0x07},
        {"\xe2\x9c\x93", '?', 0x07, 0x07},
        // ANSI colours in CGA order; bright ones; the 256 and RGB colours nearest.
        {"\x1b[31mr", 'r', 0x04, 0x07},
        {"\x1b[34;43mb", 'b', 0x61, 0x07},
        {"\x1b[93mY", 'Y', 0x0E, 0x07},
        {"\x1b[104mB", 'B', 0x17, 0x07},
        {"\x1b[38;5;21mx", 'x', 0x01, 0x07},
        {"\x1b[38;2;250;250;80mx", 'x', 0x0E, 0x07},
        // Bold brightens, reverse swaps, blink is the top bit.
        {"\x1b[1mb", 'b', 0x0F, 0x0F},
        {"\x1b[1;32mg", 'g', 0x0A, 0x0F},
        {"\x1b[7mr", 'r', 0x70, 0x70},
        {"\x1b[5mk", 'k', 0x87, 0x87},
        {"\x1b[4mu", 'u', 0x07, 0x01},
        {"\x1b[1;4mu", 'u', 0x0F, 0x09},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        open(25, 80);
        feed(c.output);
        EXPECT_EQ(character_at(cells(3), 0, 0), c.character);
        EXPECT_EQ(attribute_at(cells(3), 0, 0), c.colour);
        EXPECT_EQ(attribute_at(cells(7), 0, 0), c.mono);
        close_shell_screen(model);
    }
}

TEST_F(ShellScreenTest, TheTopLeftOfALargerScreenAndBlanksBeyondASmallerOne) {
    open(40, 120);
    feed("\x1b[25;80HZ\x1b[26;1Hbelow\x1b[1;81Hright");
    const auto large = cells(3);
    EXPECT_EQ(character_at(large, 24, 79), 'Z');
    EXPECT_EQ(character_at(large, 0, 79), ' ');
    close_shell_screen(model);

    open(10, 40);
    feed("\x1b[10;40HQ");
    const auto small = cells(3);
    EXPECT_EQ(character_at(small, 9, 39), 'Q');
    EXPECT_EQ(character_at(small, 9, 40), ' ');
    EXPECT_EQ(attribute_at(small, 20, 70), 0x07);
}

TEST_F(ShellScreenTest, AWideCharacterTakesTwoCells) {
    open(25, 80);
    feed("\xe6\x97\xa5x");
    const auto shown = cells(3);
    EXPECT_EQ(character_at(shown, 0, 0), '?');
    EXPECT_EQ(character_at(shown, 0, 1), ' ');
    EXPECT_EQ(character_at(shown, 0, 2), 'x');
}

// A second terminal emulator stands for the real terminal.
class Terminal {
  public:
    Terminal(int rows, int columns)
        : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<Terminal*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Terminal() { vterm_free(vt_); }

    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    static void output(const char* bytes, std::size_t count, void* context) {
        static_cast<Terminal*>(context)->write(std::string(bytes, count));
    }
    VTermScreen* screen() const { return screen_; }
    VTermPos cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
        return position;
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    bool cursor_visible = true;
    int cursor_shape = 0;

  private:
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    int rows_;
    int columns_;
};

// Every cell of screen equals the model's: characters, width, attributes and colours.
void expect_same_cells(const ShellScreen& model, VTermScreen* screen) {
    for (int row = 0; row < model.rows; ++row) {
        for (int column = 0; column < model.columns; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const VTermScreenCell want = shell_cell(model, row, column);
            VTermScreenCell got{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &got);
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL; ++i) {
                ASSERT_EQ(got.chars[i], want.chars[i]);
                if (want.chars[i] == 0) break;
            }
            // The right half of a wide character shows its left half's attributes.
            if (want.chars[0] == 0xFFFFFFFF) continue;
            ASSERT_EQ(got.width, want.width);
            ASSERT_EQ(got.attrs.bold, want.attrs.bold);
            ASSERT_EQ(got.attrs.underline, want.attrs.underline);
            ASSERT_EQ(got.attrs.italic, want.attrs.italic);
            ASSERT_EQ(got.attrs.blink, want.attrs.blink);
            ASSERT_EQ(got.attrs.reverse, want.attrs.reverse);
            ASSERT_EQ(got.attrs.strike, want.attrs.strike);
            ASSERT_TRUE(vterm_color_is_equal(&got.fg, &want.fg));
            ASSERT_TRUE(vterm_color_is_equal(&got.bg, &want.bg));
        }
    }
}

// What the shell wrote, sent to both the model and the terminal.
const char shell_output[] =
    "plain line\r\n"
    "\x1b[1;31mbold red\x1b[0m \x1b[4;42munder green\x1b[0m \x1b[7mreverse\x1b[0m\r\n"
    "\x1b[3;9mitalic strike\x1b[0m \x1b[38;5;208m256\x1b[48;2;10;20;30m rgb \x1b[0m\r\n"
    "wide \xe6\x97\xa5\xe6\x9c\xac, combining e\xcc\x81, \xe2\x9c\x93\r\n"
    "\x1b[44m\x1b[K\x1b[0mblue to the end above\r\n"
    "\x1b[10;70Hfar right text that wraps onto the next line\r\n"
    "\x1b[24;1Hlast row\x1b[1;33;45m";

TEST_F(ShellScreenTest, RepaintPutsTheShellsScreenBackExactly) {
    open(24, 80);
    Terminal terminal(24, 80);
    feed(shell_output);
    terminal.write(shell_output);
    feed("\x1b[5;7H");
    terminal.write("\x1b[5;7H");

    // A pop-up drew over it: other cells, pen, cursor, no auto-wrap.
    terminal.write("\x1b[?7l\x1b[0;37;44m\x1b[H\x1b[2J\x1b[3;10HPOP-UP\x1b[3 q\x1b[?25l");
    paint_shell_screen(model, Terminal::output, &terminal);

    expect_same_cells(model, terminal.screen());
    EXPECT_EQ(terminal.cursor().row, 4);
    EXPECT_EQ(terminal.cursor().col, 6);
    EXPECT_TRUE(terminal.cursor_visible);

    // The shell goes on with its own pen, and auto-wrap is on again.
    const std::string more = "after" + std::string(80, '-') + "\x1b[0m";
    feed(more);
    terminal.write(more);
    expect_same_cells(model, terminal.screen());
}

TEST_F(ShellScreenTest, RepaintKeepsTheShellsCursorStateAndTheAlternateScreen) {
    open(10, 30);
    Terminal terminal(10, 30);
    const std::string output = "main\x1b[?1049h\x1b[2;3Hfull screen\x1b[?25l\x1b[4 q";
    feed(output);
    terminal.write(output);
    terminal.write("\x1b[HPOP\x1b[1 q\x1b[?25h");
    paint_shell_screen(model, Terminal::output, &terminal);
    expect_same_cells(model, terminal.screen());
    EXPECT_FALSE(terminal.cursor_visible);
    EXPECT_EQ(terminal.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);

    // Leaving the alternate screen shows the main one as the shell left it.
    feed("\x1b[?1049l");
    terminal.write("\x1b[?1049l");
    expect_same_cells(model, terminal.screen());
}

TEST_F(ShellScreenTest, ResizeKeepsTheCellsAndRepaintsAtTheNewSize) {
    open(10, 30);
    feed("top left\x1b[10;1Hbottom");
    resize_shell_screen(model, 12, 40);
    EXPECT_EQ(model.rows, 12);
    EXPECT_EQ(model.columns, 40);
    EXPECT_EQ(character_at(cells(3), 0, 0), 't');
    Terminal terminal(12, 40);
    terminal.write("\x1b[2Jgarbage everywhere");
    paint_shell_screen(model, Terminal::output, &terminal);
    expect_same_cells(model, terminal.screen());
}

// What a shell may write, long enough to scroll many times over a 24-row screen.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::string lines(int count, const std::string& prefix, const std::string& ending) {
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + "line " + std::to_string(i) + ending;
    return out;
}

TEST_F(ShellScreenTest, LongOutputLeavesTheSameScreenAsLibvtermFedByteForByte) {
    struct Case {
        const char* what;
        std::string output;
        bool passed_over;  // whether lines that scroll off again may be skipped
    };
    const std::string wide = "\t\xe6\x97\xa5\xe6\x9c\xac " + std::string(100, 'w') + "\r\n";
    std::string backgrounds;
    std::string tabbed;
    std::string wrapped;
    for (int i = 0; i < 300; ++i) {
        wrapped +=
            "\x1b[4" + std::to_string(i % 8) + "m" + std::string(i % 3 == 0 ? 81 : 1, 'w') + "\r\n";
        tabbed += std::string(9, '\t') + "\x1b[4" + std::to_string(i % 8) + "m" +
                  std::string(20, 't') + "\r\n";
        backgrounds +=
            "\x1b[4" + std::to_string(i % 8) + "mline\x1b[1m" + std::to_string(i) + "\r\n";
    }
    const Case cases[] = {
        {"plain lines", "start\r\n" + lines(300, "", "\r\n") + "partial", true},
        {"coloured lines, pen left set",
         lines(300, "\x1b[1;3" + std::string("2") + "mgreen\x1b[0m ", "\r\n") + "\x1b[44;97mend",
         true},
        {"a colour set among the lines",
         lines(150, "", "\r\n") + "\x1b[41m" + lines(150, "", "\r\n"), true},
        {"wrapping and wide lines", lines(100, wide, "\r\n") + "\x07\bx", true},
        {"line feeds alone", lines(300, "", "\n"), false},
        {"too few lines to reach the last row from the top",
         lines(30, std::string(70, '#'), "\r\n") + "\x1b[H" + lines(40, "", "\r\n"), false},
        {"a scrolling region", "\x1b[5;20r\x1b[20;1H" + lines(300, "", "\r\n"), false},
        {"left and right margins", "\x1b[?69h\x1b[5;60s" + lines(300, "", "\r\n"), false},
        {"an unfinished control string",
         "\x1b]0;title" + lines(300, "", "\r\n") +
             "\x07"
             "after",
         false},
        {"a single shift first", "\x1b*0\x1bNq" + lines(300, "q", "\r\n"), true},
        {"the alternate screen", "main\x1b[?1049h" + lines(300, "", "\r\n"), true},
        {"a mode set in the middle", lines(100, "", "\r\n") + "\x1b[?25l" + lines(100, "", "\r\n"),
         true},
        {"a repeat of the last character passed over",
         "abc\r\n" + lines(300, "", "\r\n") + repeated("\r\n", 30) + "\x1b[5b", true},
        // Only what the last reset of the pen left counts; what is set after it adds up.
        {"every attribute set, then reset and set again",
         lines(100, "\x1b[1;3;4;5;7;9;11;38;5;100;48;2;1;2;3mx\x1b[;32m", "\r\n") +
             lines(100, "\x1b[00;4m", "\r\n") + lines(100, "\x1b[1m\x1b[2;33:1m", "\r\n"),
         true},
        {"a background from line to line", backgrounds, true},
        {"lines that tabs make wrap", tabbed, true},
        {"lines that wrap in changing backgrounds", wrapped, true},
        {"lines written over by carriage returns",
         repeated("progress 10%\rprogress 20%\r\x1b[1mdone\x1b[m\r\n", 200) + "partial\r", true},
        // A line feed alone keeps the column: libvterm joins the combining character to the cell
        // the cursor left, on the row the scroll blanked.
        {"a combining character after a line feed alone",
         lines(300, "", "\r\n") + "a\n\xcc\x8d" + lines(10, "b\n\xcc\x81", "\r\n"), true},
        {"malformed text among the lines",
         lines(150, "", "\r\n") + "bad \xff\xe6\x97 text\r\n" + lines(150, "\xe6\x97\xa5", "\r\n"),
         true},
    };
    for (const Case& c : cases) {
        for (const bool in_pieces : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (in_pieces ? ", in pieces" : ", at once"));
            open(24, 80);
            VTerm* reference = vterm_new(24, 80);
            vterm_set_utf8(reference, 1);
            VTermScreen* reference_screen = vterm_obtain_screen(reference);
            vterm_screen_enable_altscreen(reference_screen, 1);
            vterm_screen_reset(reference_screen, 1);
            // The reference takes every byte, as the model's guard lets them through.
            ModelGuard guard{};
            std::string guarded(model_guard_room(c.output.size()), '\0');
            guarded.resize(
                guard_model_bytes(guard, c.output.data(), c.output.size(), guarded.data()));
            vterm_input_write(reference, guarded.data(), guarded.size());

            // At once, as a backlog of output; or in pieces of varying size, as reads from the
            // shell give them.
            std::size_t at = 0;
            for (std::size_t piece = in_pieces ? 1 : c.output.size(); at < c.output.size();
                 piece = piece * 7 % 4093 + 1) {
                const std::size_t count = std::min(piece, c.output.size() - at);
                feed_shell_screen(model, c.output.data() + at, count);
                at += count;
            }
            expect_same_cells(model, reference_screen);
            VTermPos cursor{};
            vterm_state_get_cursorpos(vterm_obtain_state(reference), &cursor);
            EXPECT_EQ(shell_cursor(model).row, cursor.row);
            EXPECT_EQ(shell_cursor(model).col, cursor.col);
            for (int attr = VTERM_ATTR_BOLD; attr < VTERM_N_ATTRS; ++attr) {
                SCOPED_TRACE(testing::Message() << "pen attribute " << attr);
                VTermValue want{};
                VTermValue got{};
                vterm_state_get_penattr(vterm_obtain_state(reference), static_cast<VTermAttr>(attr),
                                        &want);
                vterm_state_get_penattr(model.state, static_cast<VTermAttr>(attr), &got);
                switch (vterm_get_attr_type(static_cast<VTermAttr>(attr))) {
                    case VTERM_VALUETYPE_BOOL:
                        EXPECT_EQ(got.boolean, want.boolean);
                        break;
                    case VTERM_VALUETYPE_INT:
                        EXPECT_EQ(got.number, want.number);
                        break;
                    default:
                        EXPECT_TRUE(vterm_color_is_equal(&got.color, &want.color));
                        break;
                }
            }
            EXPECT_EQ(model.passed_over > 0, c.passed_over);
            vterm_free(reference);
            close_shell_screen(model);
        }
    }
}

// The host makes only the rows the model reports changed again: after every piece of output (and
// a resize), the cells kept that way are those made anew from the whole screen.
TEST_F(ShellScreenTest, RowsMadeAgainFromTheDamageMatchTheWholeScreen) {
    struct Step {
        const char* what;
        std::string output;
        int rows;  // a resize to rows x 80 first, 0 for none
    };
    const Step steps[] = {
        {"a prompt", "\x1b[1;32muser@host\x1b[0m:~$ ", 0},
        {"a key echoed", "l", 0},
        {"another key", "s", 0},
        {"a line that scrolls", "\r\n" + lines(40, "\x1b[34m", "\x1b[0m\r\n"), 0},
        {"a line erased", "\x1b[5;1H\x1b[2K", 0},
        {"lines inserted and deleted", "\x1b[3;1H\x1b[2L\x1b[20;1H\x1b[3M", 0},
        {"a scrolling region scrolled", "\x1b[4;10r\x1b[10;1H\n\n\x1b[r", 0},
        {"scrolled down", "\x1b[1;1H\x1bM\x1bM", 0},
        {"characters inserted and deleted", "\x1b[7;5H\x1b[3@\x1b[2P", 0},
        {"the alternate screen", "\x1b[?1049h\x1b[H\x1b[7mfull screen\x1b[0m", 0},
        {"back to the main screen", "\x1b[?1049l", 0},
        {"reverse video", "\x1b[?5h", 0},
        {"normal video", "\x1b[?5l", 0},
        {"a smaller terminal", "", 12},
        {"output on it", lines(30, "", "\r\n"), 0},
        {"a larger terminal", "x", 30},
        {"cleared", "\x1b[H\x1b[2J", 0},
    };
    for (const std::uint8_t mode : {std::uint8_t{3}, std::uint8_t{7}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int{mode});
        open(24, 80);
        std::vector<std::uint8_t> kept = cells(mode);
        int first_row = 0;
        int end_row = 0;
        take_shell_damage(model, first_row, end_row);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.rows > 0) resize_shell_screen(model, step.rows, 80);
            feed(step.output);
            take_shell_damage(model, first_row, end_row);
            shell_screen_rows(model, mode, kept.data(), first_row, end_row);
            EXPECT_EQ(kept, cells(mode));
        }
        // Nothing fed: nothing to make again.
        take_shell_damage(model, first_row, end_row);
        EXPECT_EQ(first_row, end_row);
        close_shell_screen(model);
    }
}

// The first characters of row as text, a space for an empty cell.
std::string row_text(const ShellScreen& model, int row, int count) {
    std::string text;
    for (int column = 0; column < count; ++column) {
        const std::uint32_t c = shell_cell(model, row, column).chars[0];
        text += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

// Output libvterm hangs or crashes on reaches the model cancelled; what libvterm takes still acts.
TEST_F(ShellScreenTest, OutputLibvtermCannotTakeIsLeftOutOfTheModel) {
    struct Case {
        const char* what;
        std::string output;
        std::string row;  // the first 6 cells of the top row afterwards
        int cursor_column;
    };
    const std::string too_many_separators = "\x1b[" + std::string(40, ':') + "mX";
    const Case cases[] = {
        {"a repeat before anything was printed", "\x1b[3bX", "X     ", 1},
        {"a repeat after a combining character alone", "a\x1b[4G\xcc\x81\x1b[3bX", "a  X  ", 4},
        {"a repeat after a character with no width", "\xe2\x80\x8b\x1b[2bX", "X     ", 1},
        {"a repeat after a character", "a\x1b[3b", "aaaa  ", 4},
        {"a repeat after a reset and a character",
         "\x1b"
         "c"
         "ab\x1b[2bc",
         "abbbc ", 5},
        {"too many sub-parameters", too_many_separators, "X     ", 1},
        {"a sequence with a parameter after an intermediate", "\x1b[ 19\x1b[mX", "X     ", 1},
        {"a sequence with a private marker after a parameter", "\x1b[1?mX", "X     ", 1},
        // libvterm begins no string with Esc X, and ends one at an Esc.
        {"too many sub-parameters after Esc X", "\x1bX" + too_many_separators, "X     ", 1},
        {"too many sub-parameters cutting a string short", "\x1bPq" + too_many_separators, "X     ",
         1},
        {"too many parameters cut across a control", "\x1b[" + std::string(20, ';') + "\r1;2HX",
         "X     ", 1},
        {"the parameters libvterm keeps", "a\x1b[3" + std::string(15, ';') + "b", "aaaa  ", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(4, 10);
        // Byte by byte as well as at once, as reads from the shell may split it anywhere.
        for (const bool bytewise : {false, true}) {
            if (bytewise) {
                close_shell_screen(model);
                open(4, 10);
                for (const char byte : c.output) feed(std::string(1, byte));
            } else {
                feed(c.output);
            }
            EXPECT_EQ(row_text(model, 0, 6), c.row);
            EXPECT_EQ(shell_cursor(model).col, c.cursor_column);
        }
        close_shell_screen(model);
    }
}

// libvterm's decoder keeps a character cut short by a control and can make cells of no code point
// from it: the model is given whole characters and U+FFFD for each malformed piece, however the
// reads split the output.
TEST_F(ShellScreenTest, MalformedTextReachesTheModelAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string output;
        std::vector<std::uint32_t> cells;
    };
    const Case cases[] = {
        {"a character cut short by a control, then leads without the rest",
         std::string("\xc3\0\xe4\xe4\xe4&", 6),
         {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, '&'}},
        {"bytes that begin no character",
         "\xff\x80"
         "a\xc0\xaf",
         {0xFFFD, 0xFFFD, 'a', 0xFFFD, 0xFFFD}},
        {"a surrogate and a whole character",
         "\xed\xa0\x80\xc3\xa9",
         {0xFFFD, 0xFFFD, 0xFFFD, 0xE9}},
        {"a character cut short by a sequence", "\xe2\x82\x1b[mx", {0xFFFD, 'x'}},
        {"a sequence cut short by a character", "\x1b[1\xc3\xa9x", {0xE9, 'x'}},
        {"a read of cut-short characters, each giving two", repeated("\xc3\xff", 3000),
         std::vector<std::uint32_t>(10, 0xFFFD)},
        {"an escape cut short by malformed text", "\x1b\xe0\xe0\ax", {0xFFFD, 0xFFFD, 'x'}},
        {"malformed text after an Esc X that ends a string",
         "\x1b]0;t\x1bX\xc5x\xb1",
         {0xFFFD, 'x', 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool bytewise : {false, true}) {
            open(4, 10);
            if (bytewise) {
                for (const char byte : c.output) feed(std::string(1, byte));
            } else {
                feed(c.output);
            }
            std::vector<std::uint32_t> cells;
            for (int column = 0; column < 10 && shell_cell(model, 0, column).chars[0] != 0;
                 ++column) {
                cells.push_back(shell_cell(model, 0, column).chars[0]);
            }
            EXPECT_EQ(cells, c.cells) << (bytewise ? "byte by byte" : "at once");
            close_shell_screen(model);
        }
    }
}

// libvterm takes a C1 control written in UTF-8 as text of no width and crashes writing it in
// insert mode; a terminal shows nothing for it, and neither does the model. U+00A0 is text.
TEST_F(ShellScreenTest, C1ControlsWrittenInUtf8AreLeftOut) {
    const std::string output = "\x1b[4h\xc2\x96x\xc2\x85\xc2\x9f\xc2\xa0y\xc2\x80";
    for (const bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "byte by byte" : "at once");
        open(4, 10);
        if (bytewise) {
            for (const char byte : output) feed(std::string(1, byte));
        } else {
            feed(output);
        }
        std::vector<std::uint32_t> cells;
        for (int column = 0; column < 10 && shell_cell(model, 0, column).chars[0] != 0; ++column) {
            cells.push_back(shell_cell(model, 0, column).chars[0]);
        }
        EXPECT_EQ(cells, (std::vector<std::uint32_t>{'x', 0xA0, 'y'}));
        EXPECT_EQ(shell_cursor(model).col, 3);
        close_shell_screen(model);
    }
}

TEST_F(ShellScreenTest, AOneColumnTerminalGetsATwoColumnModel) {
    open(4, 1);
    EXPECT_EQ(model.columns, 2);
    // A wide character on a screen one column wide crashes libvterm.
    feed(
        "\xe4\xb8\x80"
        "a\x1b[1mb\x1b[m\tx\b\r\n");
    EXPECT_EQ(shell_cell(model, 0, 0).chars[0], 0x4E00u);
    EXPECT_EQ(shell_cell(model, 0, 0).width, 2);
    EXPECT_EQ(row_text(model, 1, 2), "ab");
    resize_shell_screen(model, 4, 1);
    EXPECT_EQ(model.columns, 2);
    resize_shell_screen(model, 4, 3);
    EXPECT_EQ(model.columns, 3);
}

}  // namespace
}  // namespace tolm

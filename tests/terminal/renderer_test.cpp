// The renderer's output is fed into a terminal emulator (libvterm) whose cells are then compared
// with video memory.
#include "terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>

#include "base/code_page_437.h"
#include "pc/bios_video.h"
#include "pc/interrupts.h"
#include "pc/pc.h"
#include "terminal/cga_colours.h"

namespace tolm {
namespace {

// Grey on black is ANSI 7 on 0, and its bright form adds 8 to give 15.
constexpr int ansi_black = 0, ansi_white = 7;

// Test code writes straight into the PC's video memory. paint sends the renderer's bytes through
// send into a libvterm screen, and each cell can then be compared with memory. The libvterm
// callbacks record cursor visibility, cursor shape and bells so tests can check them after a
// paint.
class RendererTest : public ::testing::Test {
  protected:
    RendererTest() {
        reset_pc(pc, "/nonexistent/bin");
        // The terminal starts at exactly the video page's size, so no too-small message is drawn.
        open_terminal(text_rows, text_columns);
    }
    // open_terminal overwrites vt, so any test that reopens the terminal frees the old one first.
    ~RendererTest() override { vterm_free(vt); }

    void open_terminal(int rows, int columns) {
        vt = vterm_new(rows, columns);
        // UTF-8 input lets the multi-byte box-drawing characters land as one cell each.
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        // The lambdas capture nothing, so they convert to the plain function pointers libvterm
        // takes. The fixture reaches them as the user pointer passed at registration.
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<RendererTest*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
            return 1;
        };
        callbacks.bell = [](void* user) {
            ++static_cast<RendererTest*>(user)->bells;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        // The reset gives a blank screen in its default state before the renderer writes anything.
        vterm_screen_reset(screen, 1);
        // Every byte the renderer emits goes through send with this fixture as context. Rows and
        // columns tell it how big the terminal is.
        start_renderer(renderer, send, this, rows, columns);
    }

    // The bytes are kept and also fed to the emulator, so a test can inspect both the raw stream
    // and the cells it produced.
    static void send(const char* bytes, std::size_t count, void* context) {
        auto* self = static_cast<RendererTest*>(context);
        self->sent.append(bytes, count);
        vterm_input_write(self->vt, bytes, count);
    }

    // sent is cleared first, so the result holds only this paint's output. An empty string means
    // nothing was sent.
    std::string paint_now() {
        sent.clear();
        paint(renderer, pc);
        return sent;
    }

    // Cells of video page 0 are two bytes each, character then attribute, in row-major order. For
    // example, with 80 columns, row 1 column 2 starts at byte (1*80+2)*2 = 164.
    void set_cell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        std::uint8_t* cell = pc.memory + linear_address(video_page_address(pc, 0)) +
                             (row * text_columns + column) * 2;
        cell[0] = character;
        cell[1] = attribute;
    }

    VTermScreenCell terminal_cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        return cell;
    }

    // Default or RGB colours give -1, so they never match an index derived from a CGA attribute.
    static int colour_index(const VTermColor& colour) {
        return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
    }

    // An unwritten libvterm cell holds 0 in chars[0], so it is compared as a space.
    static char32_t shown_character(const VTermScreenCell& cell) {
        return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }

    // Every cell of the terminal shows video memory's character and colours.
    void expect_terminal_shows_video_memory() {
        const std::uint8_t* cells = video_page_cells(pc, 0);
        int mismatches = 0;
        for (int row = 0; row < text_rows; ++row) {
            for (int column = 0; column < text_columns; ++column) {
                const std::uint8_t character = cells[(row * text_columns + column) * 2];
                const std::uint8_t attribute = cells[(row * text_columns + column) * 2 + 1];
                const VTermScreenCell cell = terminal_cell(row, column);
                // The low nibble is the foreground, 0 to 15 with brightness. Bits 4 to 6 are the
                // background, 0 to 7, and bit 7 is blink. For example, 0x9E gives yellow 14, which
                // is ANSI 11, on blue 1, which is ANSI 4, with blink on.
                const int foreground = attribute & 0x0F;
                const int expected_foreground = ansi_of_cga(foreground);
                const int expected_background = ansi_of_cga((attribute >> 4) & 7);
                const bool same = shown_character(cell) == code_page_437[character] &&
                                  colour_index(cell.fg) == expected_foreground &&
                                  colour_index(cell.bg) == expected_background &&
                                  (cell.attrs.blink != 0) == ((attribute & 0x80) != 0);
                // Only the first five mismatches are reported, to keep the output readable. The
                // count goes on rising for the check at the end.
                if (!same && ++mismatches <= 5) {
                    ADD_FAILURE() << "cell " << row << "," << column << ": character "
                                  << int{character} << " attribute " << int{attribute}
                                  << " shows U+" << std::hex << cell.chars[0] << " fg "
                                  << colour_index(cell.fg) << " bg " << colour_index(cell.bg)
                                  << " blink " << cell.attrs.blink;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    Pc& pc = *holder;
    Renderer renderer{};
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermScreenCallbacks callbacks{};
    std::string sent;
    bool cursor_visible = true;
    int cursor_shape = 0;
    int bells = 0;
};

TEST_F(RendererTest, EveryAttributeAndCharacterShowsAsInVideoMemory) {
    // Cell i has attribute i mod 256; its character steps by 7, so each of the first 256 cells
    // has a different one.
    for (int i = 0; i < text_rows * text_columns; ++i) {
        // The casts wrap both values modulo 256.
        set_cell(i / text_columns, i % text_columns, static_cast<std::uint8_t>(i * 7 + 3),
                 static_cast<std::uint8_t>(i));
    }
    paint_now();
    expect_terminal_shows_video_memory();
}

TEST_F(RendererTest, BoxDrawingCharactersShowAsTheirShapes) {
    struct Case {
        std::uint8_t code;
        char32_t shape;
    };
    const Case cases[] = {
        {0xC9, U'╔'}, {0xCD, U'═'}, {0xBB, U'╗'}, {0xBA, U'║'}, {0xC8, U'╚'}, {0xBC, U'╝'},
        {0xDA, U'┌'}, {0xC4, U'─'}, {0xBF, U'┐'}, {0xB3, U'│'}, {0xC0, U'└'}, {0xD9, U'┘'},
        {0xC3, U'├'}, {0xB4, U'┤'}, {0xC2, U'┬'}, {0xC1, U'┴'}, {0xC5, U'┼'}, {0xD0, U'╨'},
        {0xD1, U'╤'}, {0xCB, U'╦'}, {0xCA, U'╩'}, {0xCC, U'╠'}, {0xB9, U'╣'}, {0xCE, U'╬'},
        {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'},
        {0x10, U'►'}, {0x11, U'◄'}, {0x18, U'↑'}, {0x19, U'↓'}, {0xFE, U'■'}, {0x82, U'é'},
    };
    int column = 0;
    // The cases go on row 3 in order, all with attribute 0x1F, bright white on blue.
    for (const Case& c : cases) set_cell(3, column++, c.code, 0x1F);
    paint_now();
    column = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(shown_character(terminal_cell(3, column++)), c.shape) << std::hex << int{c.code};
    }
}

TEST_F(RendererTest, OnlyChangedCellsAreSent) {
    for (int column = 0; column < text_columns; ++column) set_cell(10, column, 'x', 0x1E);
    paint_now();
    // A second paint with nothing changed must send nothing.
    EXPECT_EQ(paint_now(), "");

    set_cell(10, 40, 'y', 0x4F);
    const std::string one_cell = paint_now();
    // A single changed cell costs a cursor move, colours and one character, far less than
    // redrawing the row.
    EXPECT_LT(one_cell.size(), 40u) << one_cell;
    EXPECT_EQ(shown_character(terminal_cell(10, 40)), U'y');
    EXPECT_EQ(shown_character(terminal_cell(10, 41)), U'x');
    expect_terminal_shows_video_memory();

    // A run of changed cells on one row needs one cursor move.
    for (int column = 20; column < 30; ++column) set_cell(12, column, 'z', 0x07);
    const std::string run = paint_now();
    // This would be the 1-based move to row 12 column 21. Its absence shows the run after column
    // 20 is written without repositioning.
    EXPECT_EQ(run.find("\x1b[13;22H"), std::string::npos);
    expect_terminal_shows_video_memory();
}

TEST_F(RendererTest, CursorFollowsTheBiosPositionShapeAndVisibility) {
    pc.bios_video.cursor[0] = CursorPosition{5, 10};
    pc.bios_video.cursor_shape = 0x0607;
    paint_now();
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
    EXPECT_EQ(position.row, 5);
    EXPECT_EQ(position.col, 10);
    EXPECT_TRUE(cursor_visible);
    EXPECT_EQ(cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);

    pc.bios_video.cursor_shape = 0x0007;
    pc.bios_video.cursor[0] = CursorPosition{24, 79};
    paint_now();
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
    EXPECT_EQ(position.row, 24);
    EXPECT_EQ(position.col, 79);
    EXPECT_EQ(cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);

    // A start line of 15 after an end line of 0 hides the cursor.
    pc.bios_video.cursor_shape = 0x0F00;
    paint_now();
    EXPECT_FALSE(cursor_visible);
    pc.bios_video.cursor_shape = 0x0607;
    paint_now();
    EXPECT_TRUE(cursor_visible);
    // A row beyond the screen also hides the cursor, and a later in-range position shows it again.
    pc.bios_video.cursor[0] = CursorPosition{30, 0};
    paint_now();
    EXPECT_FALSE(cursor_visible);

    // Drawing while the cursor shows leaves it where the BIOS has it.
    pc.bios_video.cursor[0] = CursorPosition{2, 2};
    // Writing cell 20,20 moves the terminal's cursor, so the renderer must return it to the BIOS
    // position afterwards.
    paint_now();
    set_cell(20, 20, 'q', 0x07);
    paint_now();
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
    EXPECT_EQ(position.row, 2);
    EXPECT_EQ(position.col, 2);
    EXPECT_TRUE(cursor_visible);
}

TEST_F(RendererTest, AResizeRedrawsEverythingOverWhatTheTerminalShowed) {
    for (int i = 0; i < 300; ++i)
        set_cell(i / 80, i % 80, static_cast<std::uint8_t>('a' + i % 26), 0x1F);
    paint_now();
    // The bytes set colours, clear the screen and write text, so the terminal no longer matches
    // what the renderer last sent. A resize to the same size must drop that memory and repaint
    // every cell.
    const char garbage[] = "\x1b[0;31;42m\x1b[2J\x1b[5;5Hgarbage everywhere";
    vterm_input_write(vt, garbage, sizeof garbage - 1);
    resize_renderer(renderer, text_rows, text_columns);
    paint_now();
    expect_terminal_shows_video_memory();
}

TEST_F(RendererTest, ATerminalSmallerThan80x25GetsAMessageUntilItGrows) {
    vterm_free(vt);
    // A terminal of 24 rows is one short of 25, so the renderer draws the message instead of video
    // memory.
    open_terminal(24, 100);
    set_cell(0, 0, 'V', 0x1F);
    const std::string message = paint_now();
    std::string first_row;
    for (int column = 0; column < 40; ++column) {
        first_row += static_cast<char>(shown_character(terminal_cell(0, column)));
    }
    // rfind at position 0 checks that the row begins with the text.
    EXPECT_EQ(first_row.rfind("TOLM needs a terminal", 0), 0u) << first_row;
    EXPECT_NE(message.find("This one: 100x24"), std::string::npos);
    // The message goes out once, and a repeat paint sends nothing.
    EXPECT_EQ(paint_now(), "");

    // libvterm and the renderer are both resized, to a terminal larger than the video page.
    vterm_set_size(vt, 30, 100);
    resize_renderer(renderer, 30, 100);
    paint_now();
    expect_terminal_shows_video_memory();
    EXPECT_EQ(shown_character(terminal_cell(2, 0)), U' ');
}

TEST_F(RendererTest, ANarrowTerminalGetsTheMessageCutToItsWidth) {
    vterm_free(vt);
    // With only 12 columns the message is split over rows rather than sent past the edge.
    open_terminal(30, 12);
    paint_now();
    std::string first_row;
    for (int column = 0; column < 12; ++column) {
        first_row += static_cast<char>(shown_character(terminal_cell(0, column)));
    }
    EXPECT_EQ(first_row, "TOLM needs a");
    EXPECT_EQ(shown_character(terminal_cell(1, 0)), U'o');
}

TEST_F(RendererTest, MonochromeAttributesShowAsGreyBrightUnderlineAndReverse) {
    CpuRegisters registers{};
    // Under the well-known BIOS interface, INT 10h with AH=0 sets the video mode, and AL=7 picks
    // the monochrome text mode.
    registers.ax = 0x0007;
    raise_interrupt(pc, 0x10, registers);
    // In monochrome, 0x07 is normal, 0x0F bright, 0x01 underline, 0x70 reverse, 0x00 invisible and
    // 0x87 blinking normal.
    set_cell(0, 0, 'n', 0x07);
    set_cell(0, 1, 'b', 0x0F);
    set_cell(0, 2, 'u', 0x01);
    set_cell(0, 3, 'r', 0x70);
    set_cell(0, 4, 'i', 0x00);
    set_cell(0, 5, 'k', 0x87);
    paint_now();
    EXPECT_EQ(colour_index(terminal_cell(0, 0).fg), ansi_white);
    EXPECT_EQ(colour_index(terminal_cell(0, 0).bg), ansi_black);
    EXPECT_EQ(colour_index(terminal_cell(0, 1).fg), ansi_white + 8);
    EXPECT_NE(terminal_cell(0, 2).attrs.underline, 0u);
    EXPECT_EQ(terminal_cell(0, 0).attrs.underline, 0u);
    EXPECT_EQ(colour_index(terminal_cell(0, 3).fg), ansi_black);
    EXPECT_EQ(colour_index(terminal_cell(0, 3).bg), ansi_white);
    // An invisible cell draws its foreground in the background colour.
    EXPECT_EQ(colour_index(terminal_cell(0, 4).fg), colour_index(terminal_cell(0, 4).bg));
    EXPECT_NE(terminal_cell(0, 5).attrs.blink, 0u);
    EXPECT_EQ(shown_character(terminal_cell(0, 5)), U'k');
}

TEST_F(RendererTest, EachBellOfTheTeletypeRingsOnce) {
    paint_now();
    CpuRegisters registers{};
    // AH=0x0E is teletype output and AL=7 is the bell character. It must ring once even though two
    // paints follow.
    registers.ax = 0x0E07;
    raise_interrupt(pc, 0x10, registers);
    paint_now();
    paint_now();
    EXPECT_EQ(bells, 1);
}

// For a terminal whose character set is not Unicode every character goes out as one ASCII
// byte: frames as + - | =, blocks as #, accented letters without their accents.
TEST_F(RendererTest, AsciiGlyphsSendOnlyAsciiLookAlikes) {
    struct Case {
        std::uint8_t code;
        char shown;
    };
    const Case cases[] = {
        {0xC9, '+'}, {0xCD, '='}, {0xBB, '+'}, {0xBA, '|'}, {0xC4, '-'}, {0xB3, '|'},
        {0xD1, '+'}, {0xDB, '#'}, {0xB1, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0x01, 'o'},
        {0x10, '>'}, {0x00, ' '}, {0xFF, ' '}, {'A', 'A'},  {'~', '~'},
    };
    // Every code: the check below covers the characters the table leaves out too.
    for (int i = 0; i < 256; ++i) {
        // Every code from 0 to 255 is written, so the ASCII-only check below covers codes the
        // table leaves out.
        set_cell(i / text_columns, i % text_columns, static_cast<std::uint8_t>(i), 0x07);
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // The table's cases go on row 20 in order, with bright white on blue.
        set_cell(20, i, cases[i].code, 0x1F);
    }
    use_ascii_glyphs(renderer, true);
    const std::string bytes = paint_now();
    // The check covers escape sequences as well as characters: no byte sent may be 0x80 or above.
    for (const char byte : bytes) {
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80u) << "in " << bytes;
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(int{cases[i].code});
        EXPECT_EQ(shown_character(terminal_cell(20, i)), static_cast<char32_t>(cases[i].shown));
    }
    // Back to UTF-8: the next paint draws the frame's own shapes again.
    use_ascii_glyphs(renderer, false);
    paint_now();
    // Column 0 of row 20 holds code 0xC9, whose UTF-8 shape is the double top-left corner.
    EXPECT_EQ(shown_character(terminal_cell(20, 0)), U'╔');
}

}  // namespace
}  // namespace tolm

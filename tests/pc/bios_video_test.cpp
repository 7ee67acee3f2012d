/*
 * Drives the emulated INT 10h video service with register values set the way a program would set
 * them, then checks video memory, the cursors and the bell count. The fixture's video helper
 * raises the interrupt and returns the registers as the handler leaves them. teletype and
 * set_cursor build function 0Eh and 02h calls on top of it.
 */
#include "pc/bios_video.h"

#include <gtest/gtest.h>

#include "pc/interrupts.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

class BiosVideoTest : public FreshPc {
  protected:
    // AH holds the function and AL, BX, CX and DX hold its arguments; the zero defaults give page
    // 0 wherever BH is read.
    CpuRegisters video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                       std::uint16_t dx = 0) {
        CpuRegisters registers{};
        registers.ax = ax;
        registers.bx = bx;
        registers.cx = cx;
        registers.dx = dx;
        raise_interrupt(pc, 0x10, registers);
        return registers;
    }
    void teletype(const char* text) {
        for (; *text != '\0'; ++text) video(make_word(0x0E, static_cast<std::uint8_t>(*text)));
    }
    void set_cursor(int row, int column, int page = 0) {
        // Function 02h takes the page in BH, the row in DH and the column in DL.
        video(0x0200, make_word(static_cast<std::uint8_t>(page), 0), 0,
              make_word(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)));
    }
};

TEST_F(BiosVideoTest, PowerOnIsModeThreeWithBlankPages) {
    // Function 0Fh returns the mode in AL, the column count in AH and the active page in BH.
    const CpuRegisters mode = video(0x0F00);
    EXPECT_EQ(low_byte(mode.ax), 3);
    EXPECT_EQ(high_byte(mode.ax), 80);
    EXPECT_EQ(high_byte(mode.bx), 0);
    // B8000h is the colour text buffer; at power on each cell is a blank with attribute 07h, up to
    // the last byte of the page.
    EXPECT_EQ(pc.memory[0xB8000], ' ');
    EXPECT_EQ(pc.memory[0xB8001], 0x07);
    EXPECT_EQ(pc.memory[0xB8000 + text_page_bytes - 1], 0x07);
    // Function 03h returns the cursor shape in CX.
    EXPECT_EQ(video(0x0300).cx, 0x0607);
}

TEST_F(BiosVideoTest, CursorsArePerPageAndTheShapeIsShared) {
    set_cursor(5, 7, 0);
    set_cursor(9, 3, 1);
    EXPECT_EQ(video(0x0300, 0x0000).dx, 0x0507);
    EXPECT_EQ(video(0x0300, 0x0100).dx, 0x0903);
    // Function 01h sets the shape to 0F00h; reading it back on page 1 shows that every page shares
    // one shape.
    video(0x0100, 0, 0x0F00);
    EXPECT_EQ(video(0x0300, 0x0100).cx, 0x0F00);
    EXPECT_TRUE(cursor_shape_hidden(0x0F00));
    EXPECT_TRUE(cursor_shape_hidden(0x2607));
    EXPECT_FALSE(cursor_shape_hidden(0x0607));
    EXPECT_FALSE(cursor_shape_hidden(0x0C0D));
}

TEST_F(BiosVideoTest, WriteCharacterRepeatsWithoutMovingTheCursorAndStopsAtThePageEnd) {
    set_cursor(2, 78);
    // Function 09h writes AL 'A' in attribute BL 1Eh CX=4 times from row 2 column 78. Two cells
    // end row 2 and two begin row 3, so row 3 column 2 keeps 07h.
    video(0x0941, 0x001E, 4);
    EXPECT_EQ(row_text(pc, 2, 78, 2), "AA");
    EXPECT_EQ(row_text(pc, 3, 0, 3), "AA ");
    EXPECT_EQ(attribute_at(pc, 3, 1), 0x1E);
    EXPECT_EQ(attribute_at(pc, 3, 2), 0x07);
    EXPECT_EQ(cursor_of(pc).row, 2);
    EXPECT_EQ(cursor_of(pc).column, 78);

    set_cursor(24, 78);
    // 500 repeats from row 24 column 78 would run past the page, so only the two cells left on it
    // are written.
    video(0x0942, 0x0070, 500);
    EXPECT_EQ(row_text(pc, 24, 78, 2), "BB");
    // Page 1 follows page 0 in memory and is not touched.
    EXPECT_EQ(char_at(pc, 0, 0, 1), ' ');
}

TEST_F(BiosVideoTest, TeletypeKeepsAttributesAndHandlesControlCharacters) {
    // Function 06h with AL 0 clears rows 0-24, columns 0-79 (DX 184Fh) in attribute 4Fh, and
    // teletype then keeps that attribute.
    video(0x0600, 0x4F00, 0x0000, 0x184F);
    set_cursor(3, 10);
    // Backspace steps left so 'c' overwrites 'b'; carriage return goes to column 0; line feed
    // moves down a row without returning, so 'y' lands at row 4 column 1.
    teletype("ab\bc\rX\ny");
    EXPECT_EQ(row_text(pc, 3, 10, 2), "ac");
    EXPECT_EQ(char_at(pc, 3, 0), 'X');
    EXPECT_EQ(char_at(pc, 4, 1), 'y');
    EXPECT_EQ(attribute_at(pc, 4, 1), 0x4F);
    EXPECT_EQ(cursor_of(pc).row, 4);
    EXPECT_EQ(cursor_of(pc).column, 2);

    // The bell is counted but does not move the cursor.
    teletype("\a\a");
    EXPECT_EQ(pc.bios_video.bell_count, 2u);
    EXPECT_EQ(cursor_of(pc).column, 2);

    set_cursor(0, 0);
    // Backspace at column 0 leaves the cursor where it is.
    teletype("\b");
    EXPECT_EQ(cursor_of(pc).column, 0);
}

TEST_F(BiosVideoTest, TeletypeWrapsAtColumn80AndScrollsBelowTheLastRow) {
    set_cursor(23, 79);
    // A character in column 79 moves the cursor to column 0 of the next row.
    teletype("1");
    EXPECT_EQ(cursor_of(pc).row, 24);
    EXPECT_EQ(cursor_of(pc).column, 0);

    // The new bottom line takes the attribute found at the cursor.
    set_cursor(24, 79);
    video(0x0900 | 'Z', 0x0017, 1);
    set_cursor(24, 0);
    video(0x0900 | 'A', 0x0017, 1);
    set_cursor(24, 79);
    // A wrap below row 24 scrolls the page up one line: '!' and 'A' end on row 23, and the earlier
    // '1' moves to row 22.
    teletype("!");
    EXPECT_EQ(char_at(pc, 23, 79), '!');
    EXPECT_EQ(char_at(pc, 23, 0), 'A');
    EXPECT_EQ(char_at(pc, 22, 79), '1');
    EXPECT_EQ(row_text(pc, 24, 0, 3), "   ");
    EXPECT_EQ(attribute_at(pc, 24, 5), 0x17);
    EXPECT_EQ(cursor_of(pc).row, 24);
    EXPECT_EQ(cursor_of(pc).column, 0);
}

TEST_F(BiosVideoTest, ScrollFunctionClearsOrMovesAClippedRectangle) {
    for (int row = 0; row < 5; ++row) {
        set_cursor(row, 0);
        video(make_word(0x09, static_cast<std::uint8_t>('a' + row)), 0x0007, 80);
    }
    set_cursor(1, 1);
    // Rectangle rows 1-3, columns 2-200 (clipped at 79), cleared in attribute 1Fh.
    video(0x0600, 0x1F00, 0x0102, 0x03C8);
    // Columns 0-1 of row 1 are outside the rectangle and are kept; the scroll does not move the
    // cursor.
    EXPECT_EQ(row_text(pc, 1, 0, 3), "bb ");
    EXPECT_EQ(attribute_at(pc, 3, 79), 0x1F);
    EXPECT_EQ(row_text(pc, 4, 0, 3), "eee");
    EXPECT_EQ(row_text(pc, 0, 0, 3), "aaa");
    EXPECT_EQ(cursor_of(pc).row, 1);
    EXPECT_EQ(cursor_of(pc).column, 1);

    // AL = 1 moves rows 0-4 up one line and blanks row 4.
    video(0x0601, 0x7000, 0x0000, 0x044F);
    EXPECT_EQ(row_text(pc, 0, 0, 3), "bb ");
    EXPECT_EQ(row_text(pc, 3, 0, 3), "eee");
    EXPECT_EQ(row_text(pc, 4, 0, 3), "   ");
    EXPECT_EQ(attribute_at(pc, 4, 0), 0x70);

    // A rectangle whose top lies below its bottom changes nothing.
    video(0x0600, 0x4400, 0x0300, 0x014F);
    EXPECT_EQ(row_text(pc, 3, 0, 3), "eee");
}

TEST_F(BiosVideoTest, ModeSevenDrawsIntoMonochromeMemory) {
    // Function 00h with AL 7 selects mode 7, which has cursor shape 0B0Ch and draws at B0000h,
    // leaving B8000h blank.
    video(0x0007);
    EXPECT_EQ(low_byte(video(0x0F00).ax), 7);
    EXPECT_EQ(video(0x0300).cx, 0x0B0C);
    video(0x0948, 0x0070, 1);
    EXPECT_EQ(pc.memory[0xB0000], 'H');
    EXPECT_EQ(pc.memory[0xB0001], 0x70);
    EXPECT_EQ(pc.memory[0xB8000], ' ');
    EXPECT_EQ(video_page_cells(pc, 0), pc.memory + 0xB0000);
}

TEST_F(BiosVideoTest, AModeThisBiosDoesNotDrawChangesNoMemory) {
    // Set directly in the state. The write, teletype and scroll calls below leave the colour
    // buffer at its power-on blank and 07h.
    pc.bios_video.mode = 0x12;
    video(0x0941, 0x001E, 10);
    teletype("abc");
    video(0x0600, 0x1F00, 0x0000, 0x184F);
    EXPECT_EQ(low_byte(video(0x0F00).ax), 0x12);
    EXPECT_EQ(pc.memory[0xB8000], ' ');
    EXPECT_EQ(pc.memory[0xB8001], 0x07);
}

}  // namespace
}  // namespace tolm

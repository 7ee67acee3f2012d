/*
 * Tests the screen helpers. read_video_mode records the mode, active page and a clear attribute in
 * a VideoState kept in the program's data segment, and the other helpers work from that record.
 * Cursor shapes depend on the recorded mode. clear_box blanks cells in the clear attribute.
 * put_char writes by teletype and keeps a cell's attribute. write_text writes cells in its own
 * attribute, moving the cursor, wrapping at column 80 and scrolling past row 24.
 */
#include "calls/screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calls/call_interrupt.h"
#include "calls/program_data.h"
#include "pc/interrupts.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

using Screen = FreshPc;

// Text modes 0, 2, 3 and 7 give clear attribute 7 and graphics modes give 0. The 0x5A set
// beforehand proves the value is overwritten every time.
TEST_F(Screen, ReadVideoModeSetsTheClearAttributeByMode) {
    struct Case {
        std::uint8_t mode;
        std::uint8_t clear_attribute;
    };
    for (const Case c : {Case{3, 7}, Case{7, 7}, Case{0, 7}, Case{2, 7}, Case{4, 0}, Case{0x12, 0},
                         Case{0x13, 0}}) {
        pc.bios_video.mode = c.mode;
        pc.bios_video.active_page = 2;
        set_clear_attribute(pc, 0x5A);
        EXPECT_EQ(read_video_mode(pc), c.mode);
        const VideoState video = load_video_state(pc);
        EXPECT_EQ(video.video_mode, c.mode);
        EXPECT_EQ(video.active_page, 2);
        EXPECT_EQ(video.clear_attribute, c.clear_attribute) << "mode " << int{c.mode};
        EXPECT_EQ(video.screen_rows, 25);
    }
}

TEST_F(Screen, CursorShapesDependOnTheMode) {
    struct Case {
        std::uint8_t mode;
        std::uint16_t hidden;
        std::uint16_t shown;
    };
    constexpr std::uint16_t untouched = 0x0102;
    // read_video_mode must run first, since the shape follows the recorded mode. A hidden cursor
    // is 0x0F00. A shown cursor is 0x0607 in colour text and 0x0C0D in mode 7. Graphics modes
    // leave the shape as it was.
    for (const Case c : {Case{3, 0x0F00, 0x0607}, Case{0, 0x0F00, 0x0607}, Case{7, 0x0F00, 0x0C0D},
                         Case{4, untouched, untouched}, Case{0x12, untouched, untouched}}) {
        pc.bios_video.mode = c.mode;
        read_video_mode(pc);
        pc.bios_video.cursor_shape = untouched;
        hide_cursor(pc);
        EXPECT_EQ(pc.bios_video.cursor_shape, c.hidden) << "mode " << int{c.mode};
        show_cursor(pc);
        EXPECT_EQ(pc.bios_video.cursor_shape, c.shown) << "mode " << int{c.mode};
    }
}

// clear_box(top, left, bottom, right) blanks columns 2 to 4 of rows 0 and 1. Only the low byte
// 0x1E of the 0x121E passed in is kept as the attribute.
TEST_F(Screen, ClearBoxBlanksInTheClearAttributeAndLeavesTheCursor) {
    set_cursor(pc, 0, 0);
    write_text(pc, "abcdefgh", 0x07);
    set_clear_attribute(pc, 0x121E);
    EXPECT_EQ(load_video_state(pc).clear_attribute, 0x1E);
    clear_box(pc, 0, 2, 1, 4);
    EXPECT_EQ(row_text(pc, 0, 0, 8), "ab   fgh");
    EXPECT_EQ(attribute_at(pc, 0, 2), 0x1E);
    EXPECT_EQ(attribute_at(pc, 1, 4), 0x1E);
    EXPECT_EQ(attribute_at(pc, 1, 5), 0x07);
    EXPECT_EQ(cursor_of(pc).column, 8);
}

// The cursor moves to 15, 16, back to 15 on the backspace, then to 16 as the blank overwrites 'o'.
// The cleared cell's 0x4E attribute survives the teletype writes.
TEST_F(Screen, PutCharWritesByTeletypeAndKeepsTheCellAttribute) {
    set_clear_attribute(pc, 0x4E);
    clear_box(pc, 1, 14, 1, 34);
    set_cursor(pc, 1, 14);
    EXPECT_EQ(put_char(pc, 'h'), 'h');
    put_char(pc, 'o');
    put_char(pc, 8);
    put_char(pc, ' ');
    EXPECT_EQ(row_text(pc, 1, 14, 2), "h ");
    EXPECT_EQ(attribute_at(pc, 1, 14), 0x4E);
    EXPECT_EQ(cursor_of(pc).column, 16);
}

// The cell just past the text keeps its attribute 0x07, and the cursor is left on it.
TEST_F(Screen, WriteTextWritesCellsInTheAttributeAndLeavesTheCursorBehind) {
    set_cursor(pc, 4, 10);
    write_text(pc, "Close", 0x1A);
    EXPECT_EQ(row_text(pc, 4, 10, 5), "Close");
    EXPECT_EQ(attribute_at(pc, 4, 14), 0x1A);
    EXPECT_EQ(attribute_at(pc, 4, 15), 0x07);
    EXPECT_EQ(cursor_of(pc).row, 4);
    EXPECT_EQ(cursor_of(pc).column, 15);
}

// A line feed also returns to column 0, so "two" starts at row 3, column 0.
TEST_F(Screen, WriteTextGoesOnAtColumnZeroAfterALineFeed) {
    set_cursor(pc, 2, 30);
    write_text(pc, "one\ntwo", 0x1F);
    EXPECT_EQ(row_text(pc, 2, 30, 3), "one");
    EXPECT_EQ(row_text(pc, 3, 0, 3), "two");
    EXPECT_EQ(attribute_at(pc, 3, 0), 0x1F);
    EXPECT_EQ(cursor_of(pc).row, 3);
    EXPECT_EQ(cursor_of(pc).column, 3);
}

TEST_F(Screen, WriteTextWrapsAtColumn80) {
    set_cursor(pc, 6, 78);
    write_text(pc, "wxyz", 0x2F);
    EXPECT_EQ(row_text(pc, 6, 78, 2), "wx");
    EXPECT_EQ(row_text(pc, 7, 0, 2), "yz");
    EXPECT_EQ(attribute_at(pc, 7, 1), 0x2F);
    EXPECT_EQ(cursor_of(pc).row, 7);
    EXPECT_EQ(cursor_of(pc).column, 2);
}

// Row 0's "top" scrolled off the top of the screen, leaving a blank at (0, 0).
TEST_F(Screen, WriteTextScrollsWhenItGoesPastTheLastRow) {
    set_cursor(pc, 0, 0);
    write_text(pc, "top", 0x07);
    set_cursor(pc, 24, 78);
    write_text(pc, "abcd", 0x3F);
    // "ab" filled the last row's end and scrolled up with it; "cd" starts the new last row.
    EXPECT_EQ(row_text(pc, 23, 78, 2), "ab");
    EXPECT_EQ(row_text(pc, 24, 0, 2), "cd");
    EXPECT_EQ(attribute_at(pc, 24, 0), 0x3F);
    EXPECT_EQ(char_at(pc, 0, 0), ' ');
    EXPECT_EQ(cursor_of(pc).row, 24);
    EXPECT_EQ(cursor_of(pc).column, 2);

    // A line feed on the last row scrolls too.
    write_text(pc, "\nnext", 0x07);
    EXPECT_EQ(row_text(pc, 23, 0, 2), "cd");
    EXPECT_EQ(row_text(pc, 24, 0, 4), "next");
}

TEST_F(Screen, WriteTextOfAnEmptyTextChangesNothing) {
    set_cursor(pc, 12, 40);
    std::uint8_t before[text_page_bytes];
    std::memcpy(before, video_page_cells(pc, 0), sizeof before);
    write_text(pc, "", 0x4F);
    EXPECT_EQ(0, std::memcmp(before, video_page_cells(pc, 0), sizeof before));
    EXPECT_EQ(cursor_of(pc).row, 12);
    EXPECT_EQ(cursor_of(pc).column, 40);
}

// The active page 1 recorded by read_video_mode gets the text and the cursor. Page 0's cells and
// cursor stay as they were, and the register block is not used.
TEST_F(Screen, ServicesUseTheActivePageAndLeaveTheRegisterBlockAlone) {
    pc.bios_video.active_page = 1;
    read_video_mode(pc);
    RegisterBlock block{};
    block.ax = 0xBEEF;
    store_register_block(pc, block);
    set_cursor(pc, 3, 4);
    write_text(pc, "page one", 0x07);
    EXPECT_EQ(row_text(pc, 3, 4, 8, 1), "page one");
    EXPECT_EQ(char_at(pc, 3, 4, 0), ' ');
    EXPECT_EQ(cursor_of(pc, 0).row, 0);
    EXPECT_EQ(load_register_block(pc).ax, 0xBEEF);
}

TEST_F(Screen, VideoStateStartsAtItsStartValuesInTheDataSegment) {
    const VideoState video = load_video_state(pc);
    EXPECT_EQ(video.video_mode, 0);
    EXPECT_EQ(video.active_page, 0);
    EXPECT_EQ(video.screen_rows, 25);
    EXPECT_EQ(video.clear_attribute, 7);

    // Stored as five bytes: the mode, the page, the row count as a little-endian word (0x0119
    // gives 19 01), then the attribute.
    store_video_state(pc, VideoState{0x07, 0x03, 0x0119, 0x1E});
    const std::uint8_t expected[video_state_bytes] = {0x07, 0x03, 0x19, 0x01, 0x1E};
    std::uint8_t stored[video_state_bytes];
    copy_from_memory(pc, video_state_area, stored, sizeof stored);
    EXPECT_EQ(0, std::memcmp(stored, expected, sizeof stored));
    // The state lies past the screen save area and the register block, clear of both.
    EXPECT_GE(video_state_area.offset, screen_save_bytes + register_block_bytes);
}

}  // namespace
}  // namespace tolm

/*
 * Implements INT 10h over the text pages held in pc.memory. cell turns a page, row and column into
 * a byte address inside the current mode's segment, and scrolling, teletype and write_cells change
 * characters and attributes through it. BiosVideo holds the mode, one cursor per page and the
 * cursor shape. set_mode resets these and, unless bit 80h of the mode number is set, blanks all
 * eight pages. bios_video_service decodes AH and the register bytes, wraps the page number into 0
 * to 7, and draws only in modes 3 and 7.
 */
#include "pc/bios_video.h"

#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {

namespace {

constexpr std::uint16_t colour_cursor_shape = 0x0607;
constexpr std::uint16_t mono_cursor_shape = 0x0B0C;
constexpr std::uint8_t blank = 0x20;
constexpr std::uint8_t default_attribute = 0x07;

std::uint8_t* cell(Pc& pc, int page, int row, int column) {
    const std::uint32_t base = linear_address(video_page_address(pc, page));
    // Each cell is two bytes, character then attribute, so row 1, column 3 lies (1*80+3)*2 = 166
    // bytes into the page. There is no bounds check here; the callers in this file keep row and
    // column on the screen.
    return pc.memory + base + (row * text_columns + column) * 2;
}

void fill_cells(Pc& pc, int page, int row, int left, int right, std::uint8_t attribute) {
    if (left > right) return;
    std::uint8_t* at = cell(pc, page, row, left);
    for (int column = left; column <= right; ++column, at += 2) {
        at[0] = blank;
        at[1] = attribute;
    }
}

// Moves the rectangle up by lines rows and blanks the rows left free; lines 0 blanks it all.
void scroll_up(Pc& pc, int page, int lines, int top, int left, int bottom, int right,
               std::uint8_t attribute) {
    // Edges past the screen are clamped rather than refused. Top and left past the edges end up
    // above bottom or right and return just below.
    if (bottom >= text_rows) bottom = text_rows - 1;
    if (right >= text_columns) right = text_columns - 1;
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;
    // Copies from the top down, so each source row, which lies lines rows below its target, is
    // read before anything overwrites it. When lines equals the height, this loop runs no times.
    for (int row = top; row + lines <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            std::uint8_t* to = cell(pc, page, row, column);
            const std::uint8_t* from = cell(pc, page, row + lines, column);
            to[0] = from[0];
            to[1] = from[1];
        }
    }
    // The last lines rows of the window are the ones left free; when lines equals the height this
    // starts at top.
    for (int row = bottom - lines + 1; row <= bottom; ++row) {
        fill_cells(pc, page, row, left, right, attribute);
    }
}

void clear_pages(Pc& pc) {
    for (int page = 0; page < video_page_count; ++page) {
        for (int row = 0; row < text_rows; ++row) {
            fill_cells(pc, page, row, 0, text_columns - 1, default_attribute);
        }
        pc.bios_video.cursor[page] = CursorPosition{0, 0};
    }
}

void set_mode(Pc& pc, std::uint8_t mode) {
    // Bit 80h asks to keep video memory; the remaining seven bits pick the mode.
    const bool keep_memory = (mode & 0x80) != 0;
    mode &= 0x7F;
    // Only modes 3 and 7 get through here; any other number returns and leaves the state as it
    // was.
    if (!is_drawn_mode(mode)) return;
    BiosVideo& video = pc.bios_video;
    video.mode = mode;
    video.active_page = 0;
    video.cursor_shape = mode == 7 ? mono_cursor_shape : colour_cursor_shape;
    if (!keep_memory) clear_pages(pc);
    // Cursors are reset even when memory is kept, in which case clear_pages did not run.
    for (CursorPosition& cursor : video.cursor) cursor = CursorPosition{0, 0};
}

// Next line for the teletype: scrolls the page up one line below the last row, blanking the new
// line in the attribute found at the cursor.
void teletype_line_feed(Pc& pc, int page) {
    CursorPosition& cursor = pc.bios_video.cursor[page];
    if (cursor.row + 1 < text_rows) {
        ++cursor.row;
        return;
    }
    // From the bottom row, or past it after 02h set the cursor off screen, the cursor is pinned to
    // the last row and the whole page scrolls instead.
    cursor.row = text_rows - 1;
    // 02h can leave the cursor past the last column, so the attribute is then read from the row's
    // last cell.
    const int column = cursor.column < text_columns ? cursor.column : text_columns - 1;
    const std::uint8_t attribute = cell(pc, page, cursor.row, column)[1];
    scroll_up(pc, page, 1, 0, 0, text_rows - 1, text_columns - 1, attribute);
}

void teletype(Pc& pc, int page, std::uint8_t character) {
    CursorPosition& cursor = pc.bios_video.cursor[page];
    switch (character) {
        // A bell draws nothing and does not move the cursor; it only bumps the counter the
        // terminal watches.
        case 0x07:
            ++pc.bios_video.bell_count;
            return;
        // Backspace moves left without erasing and stops at column 0.
        case 0x08:
            if (cursor.column > 0) --cursor.column;
            return;
        case 0x0A:
            teletype_line_feed(pc, page);
            return;
        case 0x0D:
            cursor.column = 0;
            return;
        default:
            break;
    }
    // A cursor set off screen still advances but writes nothing. Only the character byte changes;
    // the cell keeps its attribute.
    if (cursor.row < text_rows && cursor.column < text_columns) {
        cell(pc, page, cursor.row, cursor.column)[0] = character;
    }
    // At the last column the teletype wraps to column 0 of the next line, which scrolls the page
    // when it is already on the bottom row.
    if (cursor.column + 1 < text_columns) {
        ++cursor.column;
        return;
    }
    cursor.column = 0;
    teletype_line_feed(pc, page);
}

void write_cells(Pc& pc, int page, std::uint8_t character, std::uint8_t attribute,
                 std::uint16_t count) {
    const CursorPosition cursor = pc.bios_video.cursor[page];
    if (cursor.row >= text_rows || cursor.column >= text_columns) return;
    // The cells follow each other in memory; the page's last cell ends the run.
    int index = cursor.row * text_columns + cursor.column;
    // With the cursor at row 24, column 78 and a count of 5, index runs 1998 and 1999, and the run
    // stops at 2000 after two cells. The stored cursor never moves.
    for (; count > 0 && index < text_rows * text_columns; --count, ++index) {
        std::uint8_t* at = cell(pc, page, index / text_columns, index % text_columns);
        at[0] = character;
        at[1] = attribute;
    }
}

}  // namespace

bool is_drawn_mode(std::uint8_t mode) {
    return mode == 3 || mode == 7;
}

FarAddress video_page_address(const Pc& pc, int page) {
    // Mode 7 uses the monochrome segment and every other mode the colour one, including modes that
    // are not drawn.
    const std::uint16_t segment =
        pc.bios_video.mode == 7 ? mono_video_segment : colour_video_segment;
    // Pages lie video_page_bytes apart from offset 0, so page 2 starts at offset 2000h. Page
    // numbers wrap modulo 8.
    return FarAddress{segment,
                      static_cast<std::uint16_t>((page % video_page_count) * video_page_bytes)};
}

const std::uint8_t* video_page_cells(const Pc& pc, int page) {
    return pc.memory + linear_address(video_page_address(pc, page));
}

bool cursor_shape_hidden(std::uint16_t shape) {
    const std::uint8_t start = high_byte(shape);
    const std::uint8_t end = low_byte(shape);
    return (start & 0x20) != 0 || (start & 0x1F) > (end & 0x1F);
}

void reset_bios_video(Pc& pc) {
    pc.bios_video = BiosVideo{};
    // Mode 7 first blanks the monochrome pages. Mode 3 then blanks the colour pages, because
    // set_mode stores the mode before clearing. Both memories start blank, and mode 3 is the one
    // left set.
    set_mode(pc, 7);
    set_mode(pc, 3);
}

void bios_video_service(Pc& pc, CpuRegisters& registers, void*) {
    BiosVideo& video = pc.bios_video;
    const std::uint8_t function = high_byte(registers.ax);
    // BH names the page; page 9 acts on page 1.
    const int page = high_byte(registers.bx) % video_page_count;
    const bool drawn = is_drawn_mode(video.mode);
    switch (function) {
        case video_function::set_mode:
            set_mode(pc, low_byte(registers.ax));
            break;
        case video_function::cursor_shape:
            video.cursor_shape = registers.cx;
            break;
        case video_function::set_cursor:
            // Stored without a range check; teletype and write_cells test the position when they
            // draw.
            video.cursor[page] = CursorPosition{high_byte(registers.dx), low_byte(registers.dx)};
            break;
        case video_function::read_cursor:
            registers.dx = make_word(video.cursor[page].row, video.cursor[page].column);
            registers.cx = video.cursor_shape;
            break;
        case video_function::scroll_up:
            if (drawn) {
                // Scrolling acts on the active page rather than BH's. AL gives the lines, CH:CL
                // the top-left corner, DH:DL the bottom-right corner and BH the fill attribute.
                scroll_up(pc, video.active_page, low_byte(registers.ax), high_byte(registers.cx),
                          low_byte(registers.cx), high_byte(registers.dx), low_byte(registers.dx),
                          high_byte(registers.bx));
            }
            break;
        case video_function::write_cells:
            if (drawn) {
                // AL is the character, BL the attribute and CX the count; the cursor is not moved.
                write_cells(pc, page, low_byte(registers.ax), low_byte(registers.bx), registers.cx);
            }
            break;
        case video_function::teletype:
            if (drawn) teletype(pc, page, low_byte(registers.ax));
            break;
        case video_function::read_mode:
            // AH gets the column count and AL the mode; BH gets the active page and BL keeps its
            // value.
            registers.ax = make_word(text_columns, video.mode);
            set_high_byte(registers.bx, video.active_page);
            break;
        default:
            break;
    }
}

}  // namespace tolm

/*
 * Implements the screen services by raising the BIOS video interrupt with fresh registers. The
 * VideoState is kept as bytes at fixed offsets of the program's data segment, and each function
 * reads the page, mode, row count or clear attribute from there anew. read_video_mode fetches the
 * mode and page from the BIOS; the other services use whatever was stored last, which is the
 * defaults after load_program_data. Rows, columns and attributes given as 16-bit values are cut to
 * their low bytes before they go into registers.
 */
#include "calls/screen.h"

#include "calls/program_data.h"
#include "pc/bios_video.h"
#include "pc/interrupts.h"
#include "pc/memory.h"

namespace tolm {

namespace {

// Offsets of the members within the video state.
constexpr std::uint16_t mode_offset = 0;
constexpr std::uint16_t page_offset = 1;
// The row count is a word at bytes 2 and 3, so the attribute lies at byte 4, making the 5 bytes of
// video_state_bytes.
constexpr std::uint16_t rows_offset = 2;
constexpr std::uint16_t clear_attribute_offset = 4;

FarAddress member(std::uint16_t offset) {
    return FarAddress{video_state_area.segment,
                      static_cast<std::uint16_t>(video_state_area.offset + offset)};
}

// Keeps bits 0 to 7 of value, so -1 gives 255 and 300 gives 44.
std::uint8_t low(std::int16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t active_page(const Pc& pc) {
    return read_byte(pc, member(page_offset));
}

std::uint8_t video_mode(const Pc& pc) {
    return read_byte(pc, member(mode_offset));
}

// Starts from zeroed registers with AH = function and AL = al; callers fill in the rest.
CpuRegisters video_call(std::uint8_t function, std::uint8_t al) {
    CpuRegisters registers{};
    registers.ax = make_word(function, al);
    return registers;
}

void set_cursor_shape(Pc& pc, std::uint16_t shape) {
    CpuRegisters registers = video_call(video_function::cursor_shape, 0);
    registers.cx = shape;
    raise_interrupt(pc, video_interrupt, registers);
}

void teletype(Pc& pc, std::uint8_t character) {
    CpuRegisters registers = video_call(video_function::teletype, character);
    // BH carries the active page, and BL is 0.
    registers.bx = make_word(active_page(pc), 0);
    raise_interrupt(pc, video_interrupt, registers);
}

}  // namespace

VideoState load_video_state(const Pc& pc) {
    VideoState video;
    video.video_mode = video_mode(pc);
    video.active_page = active_page(pc);
    video.screen_rows = static_cast<std::int16_t>(read_word(pc, member(rows_offset)));
    video.clear_attribute = read_byte(pc, member(clear_attribute_offset));
    return video;
}

void store_video_state(Pc& pc, const VideoState& video) {
    write_byte(pc, member(mode_offset), video.video_mode);
    write_byte(pc, member(page_offset), video.active_page);
    write_word(pc, member(rows_offset), static_cast<std::uint16_t>(video.screen_rows));
    write_byte(pc, member(clear_attribute_offset), video.clear_attribute);
}

std::uint8_t read_video_mode(Pc& pc) {
    CpuRegisters registers = video_call(video_function::read_mode, 0);
    raise_interrupt(pc, video_interrupt, registers);
    VideoState video = load_video_state(pc);
    video.video_mode = low_byte(registers.ax);
    // The BIOS answers with the mode in AL and the active page in BH. The stored row count is kept
    // as it was.
    video.active_page = high_byte(registers.bx);
    // Mode 3 gives attribute 7, mode 4 gives 0 and mode 7 gives 7.
    video.clear_attribute = video.video_mode <= 3 || video.video_mode == 7 ? 7 : 0;
    store_video_state(pc, video);
    return video.video_mode;
}

void set_clear_attribute(Pc& pc, std::int16_t attribute) {
    write_byte(pc, member(clear_attribute_offset), low(attribute));
}

void set_cursor(Pc& pc, std::int16_t row, std::int16_t column) {
    CpuRegisters registers = video_call(video_function::set_cursor, 0);
    registers.bx = make_word(active_page(pc), 0);
    registers.dx = make_word(low(row), low(column));
    raise_interrupt(pc, video_interrupt, registers);
}

void clear_box(Pc& pc, std::int16_t top, std::int16_t left, std::int16_t bottom,
               std::int16_t right) {
    CpuRegisters registers = video_call(video_function::scroll_up, 0);
    // BH is the fill attribute, and AL = 0 asks the BIOS to blank the whole window rather than
    // scroll it by a number of lines.
    registers.bx = make_word(read_byte(pc, member(clear_attribute_offset)), 0);
    // CH:CL is the top-left corner and DH:DL the bottom-right corner.
    registers.cx = make_word(low(top), low(left));
    registers.dx = make_word(low(bottom), low(right));
    raise_interrupt(pc, video_interrupt, registers);
}

std::int16_t put_char(Pc& pc, std::int16_t character) {
    teletype(pc, low(character));
    return character;
}

void write_text(Pc& pc, const char* text, std::int16_t attribute) {
    const std::uint8_t page = active_page(pc);
    // The page and the row count are read once per call. The cursor, which teletype moves, is read
    // from the BIOS again at the start of each line.
    const int screen_rows = static_cast<std::int16_t>(read_word(pc, member(rows_offset)));
    while (*text != '\0') {
        CpuRegisters position = video_call(video_function::read_cursor, 0);
        position.bx = make_word(page, 0);
        raise_interrupt(pc, video_interrupt, position);
        int row = high_byte(position.dx);
        int column = low_byte(position.dx);
        for (; *text != '\0'; ++text) {
            const auto character = static_cast<std::uint8_t>(*text);
            if (character == '\n') break;
            // One cell is written per call, and the loop tracks row and column itself, moving the
            // cursor after each cell.
            CpuRegisters write = video_call(video_function::write_cells, character);
            write.bx = make_word(page, low(attribute));
            write.cx = 1;
            raise_interrupt(pc, video_interrupt, write);
            ++column;
            // With the cursor at column 79 of row 5, a character goes there and the cursor moves
            // to column 0 of row 6. On the last row the loop breaks instead and leaves the
            // scrolling to teletype below.
            if (column >= 80) {
                column = 0;
                ++row;
                if (row >= screen_rows) break;
            }
            set_cursor(pc, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
        }
        if (*text == '\0') return;
        // Past a line feed, or past a character that wrapped below the last row: carriage return
        // and line feed by teletype, which scrolls on the last row; then the cursor is read again.
        ++text;
        teletype(pc, '\r');
        teletype(pc, '\n');
    }
}

void hide_cursor(Pc& pc) {
    const std::uint8_t mode = video_mode(pc);
    // CX = 0x0F00 is the shape set to hide the cursor.
    if (mode < 4 || mode == 7) set_cursor_shape(pc, 0x0F00);
}

void show_cursor(Pc& pc) {
    const std::uint8_t mode = video_mode(pc);
    if (mode == 7) {
        set_cursor_shape(pc, 0x0C0D);
    } else if (mode < 4) {
        set_cursor_shape(pc, 0x0607);
    }
}

}  // namespace tolm

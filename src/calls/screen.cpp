#include "calls/screen.h"

#include "pc/bios_video.h"
#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {

namespace {

std::uint8_t low(std::int16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

CpuRegisters video_call(std::uint8_t function, std::uint8_t al) {
    CpuRegisters registers{};
    registers.ax = make_word(function, al);
    return registers;
}

void set_cursor_shape(Pc& pc, std::uint16_t shape) {
    CpuRegisters registers = video_call(0x01, 0);
    registers.cx = shape;
    raise_interrupt(pc, 0x10, registers);
}

void teletype(Pc& pc, std::uint8_t character) {
    CpuRegisters registers = video_call(0x0E, character);
    registers.bx = make_word(pc.video.active_page, 0);
    raise_interrupt(pc, 0x10, registers);
}

}  // namespace

std::uint8_t read_video_mode(Pc& pc) {
    CpuRegisters registers = video_call(0x0F, 0);
    raise_interrupt(pc, 0x10, registers);
    VideoState& video = pc.video;
    video.video_mode = low_byte(registers.ax);
    video.active_page = high_byte(registers.bx);
    video.clear_attribute = video.video_mode <= 3 || video.video_mode == 7 ? 7 : 0;
    return video.video_mode;
}

void set_clear_attribute(Pc& pc, std::int16_t attribute) {
    pc.video.clear_attribute = low(attribute);
}

void set_cursor(Pc& pc, std::int16_t row, std::int16_t column) {
    CpuRegisters registers = video_call(0x02, 0);
    registers.bx = make_word(pc.video.active_page, 0);
    registers.dx = make_word(low(row), low(column));
    raise_interrupt(pc, 0x10, registers);
}

void clear_box(Pc& pc, std::int16_t top, std::int16_t left, std::int16_t bottom,
               std::int16_t right) {
    CpuRegisters registers = video_call(0x06, 0);
    registers.bx = make_word(pc.video.clear_attribute, 0);
    registers.cx = make_word(low(top), low(left));
    registers.dx = make_word(low(bottom), low(right));
    raise_interrupt(pc, 0x10, registers);
}

std::int16_t put_char(Pc& pc, std::int16_t character) {
    teletype(pc, low(character));
    return character;
}

void write_text(Pc& pc, const char* text, std::int16_t attribute) {
    const std::uint8_t page = pc.video.active_page;
    while (*text != '\0') {
        CpuRegisters position = video_call(0x03, 0);
        position.bx = make_word(page, 0);
        raise_interrupt(pc, 0x10, position);
        int row = high_byte(position.dx);
        int column = low_byte(position.dx);
        for (; *text != '\0'; ++text) {
            const auto character = static_cast<std::uint8_t>(*text);
            if (character == '\n') break;
            CpuRegisters write = video_call(0x09, character);
            write.bx = make_word(page, low(attribute));
            write.cx = 1;
            raise_interrupt(pc, 0x10, write);
            ++column;
            if (column >= 80) {
                column = 0;
                ++row;
                if (row >= pc.video.screen_rows) break;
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
    const std::uint8_t mode = pc.video.video_mode;
    if (mode < 4 || mode == 7) set_cursor_shape(pc, 0x0F00);
}

void show_cursor(Pc& pc) {
    const std::uint8_t mode = pc.video.video_mode;
    if (mode == 7) {
        set_cursor_shape(pc, 0x0C0D);
    } else if (mode < 4) {
        set_cursor_shape(pc, 0x0607);
    }
}

}  // namespace tolm

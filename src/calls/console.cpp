/*
 * Writes characters to the console of the emulated PC one at a time through DOS character output.
 * Each call raises the DOS interrupt with fresh registers, so the program's register block is not
 * touched.
 */
#include "calls/console.h"

#include "pc/dos.h"
#include "pc/interrupts.h"

namespace tolm {

namespace {

void dos_output(Pc& pc, std::uint8_t byte) {
    CpuRegisters registers{};
    registers.ax = make_word(dos_function::console_output, 0);
    registers.dx = byte;
    raise_interrupt(pc, dos_interrupt, registers);
}

}  // namespace

void console_put_char(Pc& pc, std::int16_t character) {
    // Only the low byte of character is sent. A line feed is preceded by a carriage return, so
    // "a\n" sends a, 13 and 10.
    const auto byte = static_cast<std::uint8_t>(character & 0xFF);
    if (byte == '\n') dos_output(pc, '\r');
    dos_output(pc, byte);
}

void console_write(Pc& pc, const char* text) {
    for (; *text != '\0'; ++text) console_put_char(pc, static_cast<std::uint8_t>(*text));
}

void report_not_found(Pc& pc, const char* path) {
    console_write(pc, "\n ** ERROR- ");
    console_write(pc, path);
    console_write(pc, " not found.");
}

}  // namespace tolm

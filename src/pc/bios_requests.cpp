/*
 * Host-side helpers that build a fresh zeroed register set, put the function in AH and its
 * arguments in AL, BX and DX, and go through raise_interrupt. Whatever handler the vector
 * currently names answers. Results come back only from that private set, in AX or the zero flag.
 */
#include "pc/bios_requests.h"

#include "pc/bios_keyboard.h"
#include "pc/bios_video.h"
#include "pc/interrupts.h"

namespace tolm {

void bios_set_cursor(Pc& pc, std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    CpuRegisters registers{};
    registers.ax = make_word(video_function::set_cursor, 0);
    registers.bx = make_word(page, 0);
    registers.dx = make_word(row, column);
    raise_interrupt(pc, video_interrupt, registers);
}

void bios_teletype(Pc& pc, std::uint8_t page, std::uint8_t character) {
    CpuRegisters registers{};
    registers.ax = make_word(video_function::teletype, character);
    registers.bx = make_word(page, 0);
    raise_interrupt(pc, video_interrupt, registers);
}

std::uint16_t bios_read_key(Pc& pc) {
    CpuRegisters registers{};
    registers.ax = make_word(keyboard_function::read_key, 0);
    raise_interrupt(pc, keyboard_interrupt, registers);
    return registers.ax;
}

bool bios_key_waiting(Pc& pc) {
    CpuRegisters registers{};
    registers.ax = make_word(keyboard_function::peek_key, 0);
    raise_interrupt(pc, keyboard_interrupt, registers);
    // 01h clears the zero flag when a key waits, hence the negation.
    return !registers.zero;
}

}  // namespace tolm

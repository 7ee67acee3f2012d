/*
 * Turns BIOS keyboard words into the program's one-byte key codes, and reads keys through the BIOS
 * keyboard interrupt with fresh registers.
 */
#include "calls/key_codes.h"

#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"

namespace tolm {

KeyCode key_code_of(std::uint16_t key_word) {
    const std::uint8_t character = low_byte(key_word);
    if (character != 0) return character;
    const std::uint8_t scan_code = high_byte(key_word);
    for (const ScanCodePair& pair : scan_code_table) {
        // The closing pair matches any scan code not listed earlier, so the loop ends there with
        // key_other. Word 0x4800, for example, has character 0 and scan code 0x48 and gives
        // key_up.
        if (pair.scan_code == scan_code || pair.scan_code == 0) return pair.key_code;
    }
    return key_other;
}

KeyCode read_key(Pc& pc) {
    CpuRegisters registers{};
    registers.ax = make_word(keyboard_function::read_key, 0);
    raise_interrupt(pc, keyboard_interrupt, registers);
    return key_code_of(registers.ax);
}

KeyCode poll_key(Pc& pc) {
    CpuRegisters registers{};
    registers.ax = make_word(keyboard_function::peek_key, 0);
    raise_interrupt(pc, keyboard_interrupt, registers);
    // A set zero flag means no key waits. Otherwise the key is still in the buffer, and read_key
    // takes it out.
    if (registers.zero) return 0;
    return read_key(pc);
}

}  // namespace tolm

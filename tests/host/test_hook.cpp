/*
 * Implements the test keyboard hook that install_test_hook chains in front of INT 16h.
 * test_hook_service sees every call: it answers the installation check itself and passes other
 * calls to the saved previous handler. When a function 00h read returns the hook's scan code while
 * Alt is the only one of the low four shift flags set, it sets busy and runs run_window.
 * run_window saves the text page, draws its lines and reads keys through the previous handler
 * until Esc, then puts the page back. The service then clears busy and answers the read with a
 * fresh key from rom_keyboard_entry.
 */
#include "host/test_hook.h"

#include <cstring>

#include "host/resident_link.h"
#include "pc/bios_video.h"
#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {

namespace {

// AX as function 00h returns it for Esc: scan code 01h in AH, ASCII 1Bh in AL.
constexpr std::uint16_t esc_key = 0x011B;
constexpr std::uint8_t window_attribute = 0x1F;
constexpr int window_row = 2;
constexpr int window_column = 10;
constexpr int typed_capacity = 40;

void write_line(Pc& pc, int row, const char* text) {
    const FarAddress page = video_page_address(pc, 0);
    // Stops at the string's end or at the last text column, so a long line is cut off rather than
    // wrapping onto the next row.
    for (int i = 0; text[i] != '\0' && window_column + i < text_columns; ++i) {
        // Each cell is two bytes, character then attribute; on an 80-column page, row 2 column 10
        // is (2*80+10)*2 = 340 bytes from the page start.
        const auto offset =
            static_cast<std::uint16_t>(page.offset + (row * text_columns + window_column + i) * 2);
        write_byte(pc, FarAddress{page.segment, offset}, static_cast<std::uint8_t>(text[i]));
        write_byte(pc, FarAddress{page.segment, static_cast<std::uint16_t>(offset + 1)},
                   window_attribute);
    }
}

// Calls the handler directly with AH set to function and AL zero, and returns AX as the handler
// leaves it.
std::uint16_t read_through(Pc& pc, FarAddress handler, std::uint8_t function) {
    CpuRegisters registers{};
    registers.ax = make_word(function, 0);
    run_handler_at(pc, handler, registers);
    return registers.ax;
}

void run_window(Pc& pc, TestHook& hook) {
    // Saves the whole page so that closing the window restores whatever lay under it.
    std::uint8_t saved[text_page_bytes];
    const FarAddress page = video_page_address(pc, 0);
    copy_from_memory(pc, page, saved, sizeof saved);
    ++hook.windows_opened;
    write_line(pc, window_row, "TEST WINDOW  (Esc closes)");
    char typed[typed_capacity + 1] = "typed: ";
    std::size_t length = std::strlen(typed);
    write_line(pc, window_row + 1, typed);
    for (;;) {
        // Reads keys through the previous handler rather than through INT 16h, so this hook is not
        // entered again while the window is open.
        const std::uint16_t key = read_through(pc, hook.previous_handler, 0x00);
        if (key == esc_key) break;
        const std::uint8_t character = low_byte(key);
        // Only printable ASCII is kept, and at most typed_capacity characters in total, including
        // the 7-character prefix.
        if (character >= 0x20 && character < 0x7F && length < typed_capacity) {
            typed[length++] = static_cast<char>(character);
            typed[length] = '\0';
        }
        write_line(pc, window_row + 1, typed);
    }
    copy_to_memory(pc, page, saved, sizeof saved);
}

void test_hook_service(Pc& pc, CpuRegisters& registers, void* context) {
    TestHook& hook = *static_cast<TestHook*>(context);
    // While the window is open, every call goes straight on, whatever its function.
    if (hook.busy) {
        run_handler_at(pc, hook.previous_handler, registers);
        return;
    }
    // Swapping AX and BX and putting the letter in CL tells the caller the hook is present; the
    // call goes no further.
    if (registers.ax == installation_check_ax && registers.bx == installation_check_bx) {
        registers.ax = installation_check_bx;
        registers.bx = installation_check_ax;
        set_low_byte(registers.cx, test_hook_letter);
        return;
    }
    if (high_byte(registers.ax) != 0x00) {
        run_handler_at(pc, hook.previous_handler, registers);
        return;
    }
    // The read is done first; a key with any other scan code is returned as it was read.
    run_handler_at(pc, hook.previous_handler, registers);
    if (high_byte(registers.ax) != test_hook_scan_code) return;
    const std::uint16_t key = registers.ax;
    const std::uint8_t flags = low_byte(read_through(pc, hook.previous_handler, 0x02));
    registers.ax = key;
    // In the BIOS shift flags, bits 0-3 are right Shift, left Shift, Ctrl and Alt, so 08h means
    // Alt is held and none of the others is.
    if ((flags & 0x0F) != 0x08) return;
    hook.busy = true;
    run_window(pc, hook);
    hook.busy = false;
    // The Alt+J key is used up by the window, and AX 0 asks the ROM entry's function 00h for the
    // next key to answer the interrupted read.
    registers.ax = 0;
    run_handler_at(pc, rom_keyboard_entry, registers);
}

}  // namespace

void install_test_hook(Pc& pc, TestHook& hook) {
    // The old vector is saved before it is overwritten, so calls can be chained on to it.
    hook = TestHook{get_vector(pc, 0x16), false, 0};
    install_handler(pc, test_hook_entry, test_hook_service, &hook);
    set_vector(pc, 0x16, test_hook_entry);
}

}  // namespace tolm

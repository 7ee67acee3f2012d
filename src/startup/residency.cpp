#include "startup/residency.h"

#include <utility>

#include "calls/console.h"
#include "calls/interrupt_requests.h"
#include "host/resident_link.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "pc/pc.h"
#include "pc/us_keyboard.h"
#include "phonetic/text.h"
#include "window/program_state.h"

namespace tolm {

namespace {

// Each row of the keyboard with the scan code of its first key.
struct KeyRow {
    const char* keys;
    int lower;  // number of keys in the lower-case half
    std::uint8_t first_scan_code;
};

const KeyRow letter_rows[] = {
    {"qwertyuiopQWERTYUIOP", 10, 0x10},
    {"asdfghjklASDFGHJKL", 9, 0x1E},
    {"zxcvbnmZXCVBNM", 7, 0x2C},
};
const char digit_row[] = "1234567890-=";
constexpr std::uint8_t j_scan_code = 0x24;

// Answers a read (00h) or a look (01h) with the next key of the word being typed, if any is left:
// a read takes it. Returns whether it answered.
bool typing_word(ResidentCopy& copy, CpuRegisters& registers) {
    if (copy.typing == nullptr || *copy.typing == '\0') return false;
    const std::uint8_t function = high_byte(registers.ax);
    if (function != keyboard_function::read_key && function != keyboard_function::peek_key) {
        return false;
    }
    registers.ax = key_for_character(static_cast<std::uint8_t>(*copy.typing)).word;
    registers.zero = false;
    if (function == keyboard_function::read_key) ++copy.typing;
    return true;
}

}  // namespace

std::uint8_t scan_code_of_letter(char character) {
    const int digit = char_pos(character, digit_row);
    if (digit != 0) return static_cast<std::uint8_t>(0x77 + digit);
    for (const KeyRow& row : letter_rows) {
        const int p = char_pos(character, row.keys);
        if (p == 0) continue;
        const int column = p <= row.lower ? p - 1 : p - 1 - row.lower;
        return static_cast<std::uint8_t>(row.first_scan_code + column);
    }
    return j_scan_code;
}

int find_resident_copy(Pc& pc, char& letter) {
    const InstallationAnswer answer =
        request_installation_check(pc, installation_check_ax, installation_check_bx);
    if (answer.ax != installation_check_bx || answer.bx != installation_check_ax) return 0;
    letter = static_cast<char>(answer.cx & 0x7F);
    return 1;
}

void go_resident(Pc& pc, ResidentCopy& copy, std::uint8_t scan_code, char letter) {
    HookCells& cells = copy.cells;
    cells.hook_scan_code = scan_code;
    cells.hook_letter = static_cast<std::uint8_t>(letter);

    cells.previous_keyboard_handler = request_vector(pc, keyboard_interrupt);

    console_write(pc, " TOLM is now resident.\n");

    install_handler(pc, keyboard_hook_entry, keyboard_hook, &copy);
    request_set_vector(pc, keyboard_interrupt, keyboard_hook_entry);

    // Keep everything from the program segment prefix up to the paragraph of the stack's top.
    const std::uint32_t stack_top = linear_address({program_data_segment, copy.initial_stack_top});
    request_stay_resident(pc, static_cast<std::uint16_t>(stack_top / 16 - psp_segment + 1));
}

void keyboard_hook(Pc& pc, CpuRegisters& registers, void* context) {
    ResidentCopy& copy = *static_cast<ResidentCopy*>(context);
    HookCells& cells = copy.cells;
    if (cells.hook_busy == 1) {
        run_handler_at(pc, cells.previous_keyboard_handler, registers);
        return;
    }
    if (registers.ax == installation_check_ax && registers.bx == installation_check_bx) {
        set_low_byte(registers.cx, cells.hook_letter);
        std::swap(registers.ax, registers.bx);
        return;
    }
    if (typing_word(copy, registers)) return;
    if (high_byte(registers.ax) != keyboard_function::read_key) {
        run_handler_at(pc, cells.previous_keyboard_handler, registers);
        return;
    }

    CpuRegisters key = registers;
    run_handler_at(pc, cells.previous_keyboard_handler, key);
    if (high_byte(key.ax) != cells.hook_scan_code) {
        registers = key;
        return;
    }
    CpuRegisters flags = registers;
    flags.ax = make_word(keyboard_function::shift_flags, 0);
    run_handler_at(pc, cells.previous_keyboard_handler, flags);
    if ((low_byte(flags.ax) & 0x0F) != shift_alt) {
        registers = key;
        return;
    }

    // The hot key: the session runs on the program's own state, and the interrupted program
    // gets its registers back unchanged but for the key it asked for.
    cells.hook_busy = 1;
    cells.hook_caller_ds = registers.ds;
    const CpuRegisters saved = registers;
    const SessionEnd end = run_session(pc, *copy.program);
    if (end == SessionEnd::damaged_supermod) {
        copy.damaged_database = true;
        report_damaged_supermod(pc, copy.program->lookup);
        console_write(pc, "\n");
    }
    registers = saved;
    cells.hook_busy = 0;
    registers.ds = cells.hook_caller_ds;
    if (end == SessionEnd::taken) {
        if (copy.word_taken != nullptr) {
            copy.word_taken(copy.program->taken_word, copy.word_taken_context);
        }
        copy.typing = copy.program->taken_word;
        typing_word(copy, registers);
        return;
    }
    registers.ax = 0;
    run_handler_at(pc, rom_keyboard_entry, registers);
}

}  // namespace tolm

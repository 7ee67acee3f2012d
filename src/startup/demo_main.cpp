// A demonstration of the emulated PC on the terminal, until the session takes its place: a frame
// drawn with the screen services, and for each key typed its BIOS key word, shift flags and key
// code, until Esc.
#include <unistd.h>

#include <cstdio>

#include "platform/bios_keyboard.h"
#include "platform/dos_path.h"
#include "platform/interrupts.h"
#include "platform/pc.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "session/key_codes.h"

namespace {

using tolm::Pc;

// BIOS attribute bytes handed to set_clear_attribute and write_text.
constexpr std::int16_t frame_attribute = 0x1F;
constexpr std::int16_t title_attribute = 0x1E;
constexpr std::int16_t key_attribute = 0x1A;
// Frame corners, rows and columns inclusive: 18 rows by 60 columns.
constexpr std::int16_t top = 3;
constexpr std::int16_t left = 10;
constexpr std::int16_t bottom = 20;
constexpr std::int16_t right = 69;

void write_at(Pc& pc, std::int16_t row, std::int16_t column, const char* text,
              std::int16_t attribute) {
    tolm::set_cursor(pc, row, column);
    tolm::write_text(pc, text, attribute);
}

// A double-line frame in code page 437 box characters.
void draw_frame(Pc& pc) {
    tolm::set_clear_attribute(pc, frame_attribute);
    tolm::clear_box(pc, top, left, bottom, right);
    // 61 bytes: 60 frame columns and a NUL; inner is the 58 columns between the corners.
    char line[right - left + 2];
    const int inner = right - left - 1;
    line[0] = static_cast<char>(0xC9);
    for (int i = 1; i <= inner; ++i) line[i] = static_cast<char>(0xCD);
    line[inner + 1] = static_cast<char>(0xBB);
    line[inner + 2] = '\0';
    write_at(pc, top, left, line, frame_attribute);
    // The bottom line reuses the horizontal run; only its two end bytes change.
    line[0] = static_cast<char>(0xC8);
    line[inner + 1] = static_cast<char>(0xBC);
    write_at(pc, bottom, left, line, frame_attribute);
    const char side[] = {static_cast<char>(0xBA), '\0'};
    // Side bars on rows 4 to 19, between the corner rows.
    for (std::int16_t row = top + 1; row < bottom; ++row) {
        write_at(pc, row, left, side, frame_attribute);
        write_at(pc, row, right, side, frame_attribute);
    }
    write_at(pc, top + 2, left + 15, "TOLM keyboard and screen check", title_attribute);
    write_at(pc, top + 4, left + 4, "Type any key to see what the BIOS reports.", frame_attribute);
    write_at(pc, top + 5, left + 4, "Esc ends.", frame_attribute);
}

void show_key(Pc& pc, std::uint16_t word, std::uint8_t flags, tolm::KeyCode code) {
    char text[64];
    std::snprintf(text, sizeof text, "Key word %04X  shift flags %02X  key code %3u", word, flags,
                  static_cast<unsigned>(code));
    write_at(pc, top + 8, left + 4, text, key_attribute);
}

}  // namespace

int main() {
    static Pc pc;
    char exe_dir[tolm::host_path_capacity];
    // With the executable's directory unknown, the current directory stands in.
    if (!tolm::executable_dir(exe_dir, sizeof exe_dir)) exe_dir[0] = '\0';
    tolm::reset_pc(pc, exe_dir[0] != '\0' ? exe_dir : ".");
    // Static, so its address, which open_terminal hands to the keyboard feed and the renderer,
    // stays valid for the whole run.
    static tolm::Terminal terminal;
    if (!tolm::open_terminal(terminal, pc, STDIN_FILENO, STDOUT_FILENO)) {
        std::fputs("tolm: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    tolm::read_video_mode(pc);
    draw_frame(pc);
    tolm::hide_cursor(pc);
    for (;;) {
        tolm::CpuRegisters registers{};
        // Interrupt 16h function 00h waits for a key and returns its key word in AX; function 02h
        // then returns the shift flags in AL.
        registers.ax = tolm::make_word(0x00, 0);
        tolm::raise_interrupt(pc, 0x16, registers);
        const std::uint16_t word = registers.ax;
        registers.ax = tolm::make_word(0x02, 0);
        tolm::raise_interrupt(pc, 0x16, registers);
        const tolm::KeyCode code = tolm::key_code_of(word);
        // Key code 27, the Esc key, ends the loop before it is shown.
        if (code == 27) break;
        show_key(pc, word, tolm::low_byte(registers.ax), code);
    }
    // Reached only after Esc; it restores the terminal, the keyboard feed and the earlier signal
    // handlers.
    tolm::close_terminal(terminal);
    return 0;
}

// A small stand-in for the resident copy's keyboard hook, for tests of the resident host.
//
// Installed in the INT 16h vector, it answers the installation check with its letter, passes
// everything but function 00h on, and when function 00h reads Alt+J (Alt alone in the shift
// flags) it opens a "window": it saves the first 4000 bytes of video memory, writes a marker
// line, reads keys through the previous handler until Esc (showing what was typed), puts video
// memory back and answers the interrupted read with the next key from the ROM BIOS entry.
#pragma once

#include <cstdint>

#include "pc/memory.h"

namespace tolm {

struct Pc;

struct TestHook {
    FarAddress previous_handler;
    bool busy;
    int windows_opened;
};

inline constexpr FarAddress test_hook_entry{0x1010, 0x0200};
inline constexpr std::uint8_t test_hook_scan_code = 0x24;
inline constexpr char test_hook_letter = 'j';
// The marker the window shows on its first row.
inline constexpr char test_window_marker[] = "TEST WINDOW";

// Chains hook in front of pc's INT 16h.
void install_test_hook(Pc& pc, TestHook& hook);

}  // namespace tolm

// The program's data segment: where the program's globals that the emulated PC reaches lie.
//
// The screen save area comes first, then the register block of call_interrupt and the screen
// services' video state. Both are kept in emulated memory, one instance each, as the program's
// own data; the typed accessors in call_interrupt.h and screen.h read and write them.
#pragma once

#include <cstdint>

#include "pc/memory.h"

namespace tolm {

struct Pc;

// The 4000 bytes of video memory a session saves.
inline constexpr std::uint16_t screen_save_bytes = 4000;
inline constexpr FarAddress screen_save_area{program_data_segment, 0};

// The RegisterBlock: two flag bytes, then AX, BX, CX, DX, SI, DI, ES and DS as words.
inline constexpr std::uint16_t register_block_bytes = 18;
inline constexpr FarAddress register_block_area{program_data_segment, screen_save_bytes};

// The VideoState: mode and page bytes, the row count as a word, the clear attribute byte.
inline constexpr std::uint16_t video_state_bytes = 5;
inline constexpr FarAddress video_state_area{
    program_data_segment, static_cast<std::uint16_t>(screen_save_bytes + register_block_bytes)};

// Puts the program's initialised data in place, as loading the program does: the register
// block at zero and the video state at its start values. Run it after reset_pc, before the
// program's calls are used.
void load_program_data(Pc& pc);

}  // namespace tolm

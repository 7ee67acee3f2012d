// The program's requests to the BIOS and DOS that go through call_interrupt: each fills the
// registers it names in the program's RegisterBlock, leaves the others as they stand, raises the
// interrupt and reads its answer back from the block.
#pragma once

#include <cstdint>

#include "pc/bios_video.h"
#include "pc/memory.h"

namespace tolm {

struct Pc;

// The cursor of display page 0 (INT 10h AH = 03h, BH = 0).
CursorPosition request_cursor_position(Pc& pc);

// The video mode the BIOS reports (INT 10h AX = 0F00h): AL.
std::uint8_t request_video_mode(Pc& pc);

// The major version of DOS (INT 21h AX = 3000h): AL.
std::uint8_t request_dos_version(Pc& pc);

// Ends the process with code (INT 21h AH = 4Ch). Returns only when DOS hands control back, as
// it does for a hosted program.
void request_exit(Pc& pc, std::uint8_t code);

// The far address in vector number (INT 21h AH = 35h): ES:BX.
FarAddress request_vector(Pc& pc, std::uint8_t number);

// Points vector number at handler (INT 21h AH = 25h, DS:DX = handler).
void request_set_vector(Pc& pc, std::uint8_t number, FarAddress handler);

// Ends the process with exit code 0, keeping paragraphs paragraphs from the program segment
// prefix on in memory (INT 21h AX = 3100h). Returns only when DOS hands control back.
void request_stay_resident(Pc& pc, std::uint16_t paragraphs);

// What INT 16h answered to an installation check.
struct InstallationAnswer {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
};

// Raises INT 16h with AX = ax and BX = bx, the question a resident copy answers.
InstallationAnswer request_installation_check(Pc& pc, std::uint16_t ax, std::uint16_t bx);

}  // namespace tolm

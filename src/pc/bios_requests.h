// Typed requests to the emulated BIOS for code that drives the PC from outside the program (the
// hosts): each raises its interrupt with registers of its own, so the program's state is left
// alone.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

// Moves the cursor of page to row and column (INT 10h AH = 02h).
void bios_set_cursor(Pc& pc, std::uint8_t page, std::uint8_t row, std::uint8_t column);

// Writes character on page by teletype (INT 10h AH = 0Eh).
void bios_teletype(Pc& pc, std::uint8_t page, std::uint8_t character);

// Waits for a key through INT 16h AH = 00h, as the vector stands. Returns the BIOS key word.
std::uint16_t bios_read_key(Pc& pc);

// Whether a key waits, through INT 16h AH = 01h as the vector stands; the key is left waiting.
bool bios_key_waiting(Pc& pc);

}  // namespace tolm

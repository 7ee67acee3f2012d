// Interrupts of the emulated PC: the vector table and the code installed at far addresses.
//
// The 256 vectors are far addresses stored at 0000:0000 as on a PC. Code is "installed" at a far
// address as a handler function; raising an interrupt looks its vector up and runs the handler
// found at that address. An address without installed code behaves as a bare IRET: the registers
// come back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/memory.h"

namespace tolm {

struct Pc;

// The processor registers an interrupt service sees and returns, with the two flags the
// services report through.
struct CpuRegisters {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
    std::uint16_t si;
    std::uint16_t di;
    std::uint16_t bp;
    std::uint16_t ds;
    std::uint16_t es;
    bool carry;
    bool zero;
};

inline std::uint8_t low_byte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}
inline std::uint8_t high_byte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
inline std::uint16_t make_word(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
}
inline void set_low_byte(std::uint16_t& word, std::uint8_t value) {
    word = make_word(high_byte(word), value);
}
inline void set_high_byte(std::uint16_t& word, std::uint8_t value) {
    word = make_word(value, low_byte(word));
}

// Code at a far address: it gets the registers of the INT that reached it and changes them into
// what the interrupt returns. context is what was given to install_handler.
using InterruptHandler = void (*)(Pc& pc, CpuRegisters& registers, void* context);

inline constexpr std::size_t handler_capacity = 16;

struct InstalledHandler {
    FarAddress address;
    InterruptHandler handler;
    void* context;
};

// The vectors of the emulated services.
inline constexpr std::uint8_t video_interrupt = 0x10;
inline constexpr std::uint8_t keyboard_interrupt = 0x16;
inline constexpr std::uint8_t dos_interrupt = 0x21;

// Fixed far addresses of the emulated BIOS and DOS.
inline constexpr FarAddress bios_video_entry{0xF000, 0xF065};
inline constexpr FarAddress rom_keyboard_entry{0xF000, 0xE82E};
inline constexpr FarAddress dos_entry{0x0200, 0x0010};
inline constexpr FarAddress dummy_iret_entry{0xF000, 0xFF53};

// Installs handler at address (replacing code installed there before). Returns false when the
// table of installed code is full.
bool install_handler(Pc& pc, FarAddress address, InterruptHandler handler, void* context);

// Vector number as stored in the table at 0000:0000.
FarAddress get_vector(const Pc& pc, std::uint8_t number);
void set_vector(Pc& pc, std::uint8_t number, FarAddress address);

// Runs the code at address as an interrupt service, as a far jump or an interrupt-style call to
// it would (an address without code returns at once).
void run_handler_at(Pc& pc, FarAddress address, CpuRegisters& registers);

// Raises software interrupt number: runs the code its vector points at with registers.
void raise_interrupt(Pc& pc, std::uint8_t number, CpuRegisters& registers);

}  // namespace tolm

// The program's generic software-interrupt call and its register block.
//
// Requests that need registers the other services do not set go through call_interrupt: the
// caller fills the RegisterBlock in the program's data segment, raises the interrupt, and reads
// the returned registers and flags back from the block.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

// The program's register block, members in the order the program keeps them.
struct RegisterBlock {
    std::uint8_t carry_flag;
    std::uint8_t zero_flag;
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
    std::uint16_t si;
    std::uint16_t di;
    std::uint16_t es;
    std::uint16_t ds;
};

// ds value that keeps DS at the program's data segment for the interrupt.
inline constexpr std::uint16_t keep_program_ds = 0xFFFF;

// The register block as it stands in the program's data segment.
RegisterBlock load_register_block(const Pc& pc);

// Writes block over the register block in the program's data segment.
void store_register_block(Pc& pc, const RegisterBlock& block);

// Raises interrupt number with the registers of the register block (DS from ds unless it holds
// keep_program_ds) and stores the returned registers, DS and the carry and zero flags back.
void call_interrupt(Pc& pc, std::uint8_t number);

}  // namespace tolm

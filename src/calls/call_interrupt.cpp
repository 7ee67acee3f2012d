/*
 * Moves the program's register block between emulated memory and host structs, and runs an
 * interrupt through it. call_interrupt loads the block, copies its words into CPU registers,
 * raises the interrupt, then stores the returned registers and the carry and zero flags back. Each
 * member is addressed by its byte offset from register_block_area.
 */
#include "calls/call_interrupt.h"

#include "calls/program_data.h"
#include "pc/interrupts.h"
#include "pc/memory.h"

namespace tolm {

namespace {

// Offsets of the members within the block.
constexpr std::uint16_t carry_offset = 0;
constexpr std::uint16_t zero_offset = 1;
// Word registers follow the two flag bytes, two bytes apart: word i is at 2 + 2*i, so ds (i = 7)
// is at offset 16.
constexpr std::uint16_t first_word_offset = 2;

FarAddress member(std::uint16_t offset) {
    return FarAddress{register_block_area.segment,
                      static_cast<std::uint16_t>(register_block_area.offset + offset)};
}

// The word registers of a block in their order in memory.
constexpr int word_count = 8;

FarAddress word_member(int index) {
    return member(static_cast<std::uint16_t>(first_word_offset + 2 * index));
}

}  // namespace

RegisterBlock load_register_block(const Pc& pc) {
    RegisterBlock block{};
    block.carry_flag = read_byte(pc, member(carry_offset));
    block.zero_flag = read_byte(pc, member(zero_offset));
    // This order must match the word layout and the order used in store_register_block.
    std::uint16_t* const words[word_count] = {&block.ax, &block.bx, &block.cx, &block.dx,
                                              &block.si, &block.di, &block.es, &block.ds};
    for (int i = 0; i < word_count; ++i) *words[i] = read_word(pc, word_member(i));
    return block;
}

void store_register_block(Pc& pc, const RegisterBlock& block) {
    write_byte(pc, member(carry_offset), block.carry_flag);
    write_byte(pc, member(zero_offset), block.zero_flag);
    const std::uint16_t words[word_count] = {block.ax, block.bx, block.cx, block.dx,
                                             block.si, block.di, block.es, block.ds};
    for (int i = 0; i < word_count; ++i) write_word(pc, word_member(i), words[i]);
}

void call_interrupt(Pc& pc, std::uint8_t number) {
    RegisterBlock block = load_register_block(pc);
    CpuRegisters cpu{};
    cpu.ax = block.ax;
    cpu.bx = block.bx;
    cpu.cx = block.cx;
    cpu.dx = block.dx;
    cpu.si = block.si;
    cpu.di = block.di;
    cpu.es = block.es;
    // With keep_program_ds, 0xFFFF itself can never be passed as DS.
    cpu.ds = block.ds == keep_program_ds ? program_data_segment : block.ds;
    raise_interrupt(pc, number, cpu);
    // The DS actually used is stored back, so a caller that passed keep_program_ds reads back the
    // real segment, not 0xFFFF.
    block.ds = cpu.ds;
    block.carry_flag = cpu.carry ? 1 : 0;
    block.zero_flag = cpu.zero ? 1 : 0;
    block.ax = cpu.ax;
    block.bx = cpu.bx;
    block.cx = cpu.cx;
    block.dx = cpu.dx;
    block.si = cpu.si;
    block.di = cpu.di;
    block.es = cpu.es;
    store_register_block(pc, block);
}

}  // namespace tolm

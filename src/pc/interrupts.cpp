#include "pc/interrupts.h"

#include "pc/pc.h"

namespace tolm {

namespace {

FarAddress vector_slot(std::uint8_t number) {
    return FarAddress{0, static_cast<std::uint16_t>(number * 4)};
}

FarAddress next_word(FarAddress address) {
    return FarAddress{address.segment, static_cast<std::uint16_t>(address.offset + 2)};
}

}  // namespace

bool install_handler(Pc& pc, FarAddress address, InterruptHandler handler, void* context) {
    for (std::size_t i = 0; i < pc.handler_count; ++i) {
        if (pc.handlers[i].address == address) {
            pc.handlers[i] = InstalledHandler{address, handler, context};
            return true;
        }
    }
    if (pc.handler_count == handler_capacity) return false;
    pc.handlers[pc.handler_count++] = InstalledHandler{address, handler, context};
    return true;
}

FarAddress get_vector(const Pc& pc, std::uint8_t number) {
    const FarAddress slot = vector_slot(number);
    return FarAddress{read_word(pc, next_word(slot)), read_word(pc, slot)};
}

void set_vector(Pc& pc, std::uint8_t number, FarAddress address) {
    const FarAddress slot = vector_slot(number);
    write_word(pc, slot, address.offset);
    write_word(pc, next_word(slot), address.segment);
}

void run_handler_at(Pc& pc, FarAddress address, CpuRegisters& registers) {
    for (std::size_t i = 0; i < pc.handler_count; ++i) {
        const InstalledHandler& installed = pc.handlers[i];
        if (installed.address == address) {
            installed.handler(pc, registers, installed.context);
            return;
        }
    }
}

void raise_interrupt(Pc& pc, std::uint8_t number, CpuRegisters& registers) {
    run_handler_at(pc, get_vector(pc, number), registers);
}

void call_interrupt(Pc& pc, std::uint8_t number) {
    RegisterBlock& block = pc.registers;
    CpuRegisters cpu{};
    cpu.ax = block.ax;
    cpu.bx = block.bx;
    cpu.cx = block.cx;
    cpu.dx = block.dx;
    cpu.si = block.si;
    cpu.di = block.di;
    cpu.es = block.es;
    cpu.ds = block.ds == keep_program_ds ? program_data_segment : block.ds;
    raise_interrupt(pc, number, cpu);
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
}

}  // namespace tolm

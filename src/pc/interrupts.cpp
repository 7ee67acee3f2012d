/*
 * Keeps the interrupt vector table in emulated low memory, plus a small table of host functions
 * keyed by far address. set_vector and get_vector read and write the vector table. raise_interrupt
 * follows a vector to an address, and run_handler_at finds the function installed there. An
 * address needs install_handler before an interrupt raised through it can do anything.
 */
#include "pc/interrupts.h"

#include "pc/pc.h"

namespace tolm {

namespace {

// Each vector takes four bytes, offset word first and segment word after it, so vector 21h sits at
// 0000:0084.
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
    // Replacing code at an address that is already installed never needs room; only a new address
    // fails once all handler_capacity slots are used.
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
    // Addresses match on segment and offset separately, so 1000:0010 and 1001:0000 are different
    // entries even though they share a linear address.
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

}  // namespace tolm

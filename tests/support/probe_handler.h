// Code to install at a far address of the emulated PC that records how it was entered.
#pragma once

#include "pc/interrupts.h"
#include "pc/memory.h"

namespace tolm {

// Records the registers it was entered with and returns fixed ones.
struct Probe {
    CpuRegisters seen{};
    int calls = 0;
};

inline void probe_handler(Pc&, CpuRegisters& registers, void* context) {
    auto& probe = *static_cast<Probe*>(context);
    probe.seen = registers;
    ++probe.calls;
    registers =
        CpuRegisters{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0, 0x7777, 0x8888, true, true};
}

// Where tests install the probe: inside the program's code segment.
inline constexpr FarAddress probe_address{0x1010, 0x0100};

}  // namespace tolm

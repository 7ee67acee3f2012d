#include "pc/interrupts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pc/bios_keyboard.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

using Interrupts = FreshPc;

// Records the registers it was entered with and returns fixed ones.
struct Probe {
    CpuRegisters seen{};
    int calls = 0;
};

void probe_handler(Pc&, CpuRegisters& registers, void* context) {
    auto& probe = *static_cast<Probe*>(context);
    probe.seen = registers;
    ++probe.calls;
    registers =
        CpuRegisters{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0, 0x7777, 0x8888, true, true};
}

constexpr FarAddress probe_address{0x1010, 0x0100};

TEST_F(Interrupts, FreshPcPointsTheServicesAtTheirFixedAddresses) {
    EXPECT_EQ(get_vector(pc, 0x10), bios_video_entry);
    EXPECT_EQ(get_vector(pc, 0x16), (FarAddress{0xF000, 0xE82E}));
    EXPECT_EQ(get_vector(pc, 0x21), dos_entry);
    // The table is the one at 0000:0000, offset first.
    EXPECT_EQ(read_word(pc, FarAddress{0, 0x16 * 4}), 0xE82E);
    EXPECT_EQ(read_word(pc, FarAddress{0, 0x16 * 4 + 2}), 0xF000);
    EXPECT_EQ(get_vector(pc, 0x13), dummy_iret_entry);
}

TEST_F(Interrupts, VectorWithoutCodeReturnsTheRegistersUnchanged) {
    CpuRegisters registers{1, 2, 3, 4, 5, 6, 7, 8, 9, false, true};
    const CpuRegisters before = registers;
    raise_interrupt(pc, 0x60, registers);
    EXPECT_EQ(0, std::memcmp(&before, &registers, sizeof registers));
}

TEST_F(Interrupts, CallInterruptPassesTheBlockAndStoresWhatComesBack) {
    Probe probe;
    ASSERT_TRUE(install_handler(pc, probe_address, probe_handler, &probe));
    set_vector(pc, 0x60, probe_address);
    pc.registers = RegisterBlock{0, 0, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x0102, 0x0304};
    call_interrupt(pc, 0x60);

    EXPECT_EQ(probe.seen.ax, 0xA1);
    EXPECT_EQ(probe.seen.bx, 0xB2);
    EXPECT_EQ(probe.seen.cx, 0xC3);
    EXPECT_EQ(probe.seen.dx, 0xD4);
    EXPECT_EQ(probe.seen.si, 0xE5);
    EXPECT_EQ(probe.seen.di, 0xF6);
    EXPECT_EQ(probe.seen.es, 0x0102);
    EXPECT_EQ(probe.seen.ds, 0x0304);

    const RegisterBlock& block = pc.registers;
    EXPECT_EQ(block.carry_flag, 1);
    EXPECT_EQ(block.zero_flag, 1);
    EXPECT_EQ(block.ax, 0x1111);
    EXPECT_EQ(block.bx, 0x2222);
    EXPECT_EQ(block.cx, 0x3333);
    EXPECT_EQ(block.dx, 0x4444);
    EXPECT_EQ(block.si, 0x5555);
    EXPECT_EQ(block.di, 0x6666);
    EXPECT_EQ(block.es, 0x8888);
    EXPECT_EQ(block.ds, 0x7777);
}

TEST_F(Interrupts, DsFFFFKeepsTheProgramDataSegment) {
    Probe probe;
    install_handler(pc, probe_address, probe_handler, &probe);
    set_vector(pc, 0x60, probe_address);
    pc.registers.ds = keep_program_ds;
    call_interrupt(pc, 0x60);
    EXPECT_EQ(probe.seen.ds, program_data_segment);

    // Flags come back cleared when the interrupt returns them cleared.
    pc.registers.ax = 0x0100;
    call_interrupt(pc, 0x16);
    EXPECT_EQ(pc.registers.carry_flag, 0);
    EXPECT_EQ(pc.registers.zero_flag, 1);
    pc.registers.ax = 0x3000;
    call_interrupt(pc, 0x21);
    EXPECT_EQ(pc.registers.zero_flag, 0);
}

// A hook chained in front of the keyboard service the way a resident program installs one:
// vector read with 35h, replaced with 25h, previous handler reached by its far address.
struct Hook {
    FarAddress previous{};
    int requests = 0;
};

void hook_handler(Pc& pc, CpuRegisters& registers, void* context) {
    auto& hook = *static_cast<Hook*>(context);
    ++hook.requests;
    run_handler_at(pc, hook.previous, registers);
}

TEST_F(Interrupts, HookInstalledThroughDosIsChainedInFrontOfTheKeyboard) {
    Hook hook;
    install_handler(pc, probe_address, hook_handler, &hook);
    pc.registers.ax = 0x3516;
    call_interrupt(pc, 0x21);
    hook.previous = FarAddress{pc.registers.es, pc.registers.bx};
    EXPECT_EQ(hook.previous, rom_keyboard_entry);

    pc.registers.ax = 0x2516;
    pc.registers.ds = probe_address.segment;
    pc.registers.dx = probe_address.offset;
    call_interrupt(pc, 0x21);
    EXPECT_EQ(get_vector(pc, 0x16), probe_address);

    push_key(pc, KeyStroke{0x2400, shift_alt});
    pc.registers.ax = 0x0000;
    call_interrupt(pc, 0x16);
    EXPECT_EQ(pc.registers.ax, 0x2400);
    pc.registers.ax = 0x0200;
    call_interrupt(pc, 0x16);
    EXPECT_EQ(pc.registers.ax & 0xFF, shift_alt);
    EXPECT_EQ(hook.requests, 2);
}

TEST_F(Interrupts, InstalledCodeIsLimitedAndReplaceable) {
    Probe first;
    Probe second;
    install_handler(pc, probe_address, probe_handler, &first);
    install_handler(pc, probe_address, probe_handler, &second);
    CpuRegisters registers{};
    run_handler_at(pc, probe_address, registers);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);

    std::size_t installed = 0;
    for (std::uint16_t offset = 0; offset < 64; ++offset) {
        if (install_handler(pc, FarAddress{0x3000, offset}, probe_handler, &first)) ++installed;
    }
    EXPECT_EQ(installed + 4, handler_capacity);
}

}  // namespace
}  // namespace tolm

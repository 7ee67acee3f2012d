/*
 * Checks the interrupt table of a freshly built PC from the FreshPc fixture: which vectors point
 * where, that a vector with no installed code leaves the registers alone, and that installed
 * handlers replace one another at the same address and run out at handler_capacity.
 */
#include "pc/interrupts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fresh_pc.h"
#include "support/probe_handler.h"

namespace tolm {
namespace {

using Interrupts = FreshPc;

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
    // Vector 0x60 has nothing installed on a fresh PC, and memcmp over the whole struct catches a
    // change in any field.
    raise_interrupt(pc, 0x60, registers);
    EXPECT_EQ(0, std::memcmp(&before, &registers, sizeof registers));
}

TEST_F(Interrupts, InstalledCodeIsLimitedAndReplaceable) {
    Probe first;
    Probe second;
    install_handler(pc, probe_address, probe_handler, &first);
    // Installing again at the same address replaces the first handler, so only the second probe
    // sees the call.
    install_handler(pc, probe_address, probe_handler, &second);
    CpuRegisters registers{};
    run_handler_at(pc, probe_address, registers);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);

    std::size_t installed = 0;
    for (std::uint16_t offset = 0; offset < 64; ++offset) {
        // Installs beyond the table's capacity are refused, and four slots are already in use
        // before the loop, so the count reaches exactly the slots that remain.
        if (install_handler(pc, FarAddress{0x3000, offset}, probe_handler, &first)) ++installed;
    }
    EXPECT_EQ(installed + 4, handler_capacity);
}

}  // namespace
}  // namespace tolm

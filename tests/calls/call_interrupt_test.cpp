/*
 * Tests call_interrupt and the request helpers built on it, which run a handler through its vector
 * with the register block kept in the program's data segment. Each test installs a handler at
 * probe_address, points an interrupt vector at it, stores a register block, then raises the
 * interrupt. call_interrupt loads the block into the registers the handler sees and writes the
 * registers the handler leaves back into the block. The probe records what it saw, and its answer
 * (0x1111 to 0x8888, both flags set) is what the block must hold afterwards.
 */
#include "calls/call_interrupt.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calls/interrupt_requests.h"
#include "calls/program_data.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "support/fresh_pc.h"
#include "support/probe_handler.h"

namespace tolm {
namespace {

using CallInterrupt = FreshPc;

// Every register goes in with its own value, so a swapped or dropped register shows up in the
// probe's record.
TEST_F(CallInterrupt, PassesTheBlockAndStoresWhatComesBack) {
    Probe probe;
    ASSERT_TRUE(install_handler(pc, probe_address, probe_handler, &probe));
    set_vector(pc, 0x60, probe_address);
    // The braced order is carry_flag, zero_flag, ax, bx, cx, dx, si, di, es, ds, as the assertions
    // below read it back.
    store_register_block(pc,
                         RegisterBlock{0, 0, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x0102, 0x0304});
    call_interrupt(pc, 0x60);

    EXPECT_EQ(probe.seen.ax, 0xA1);
    EXPECT_EQ(probe.seen.bx, 0xB2);
    EXPECT_EQ(probe.seen.cx, 0xC3);
    EXPECT_EQ(probe.seen.dx, 0xD4);
    EXPECT_EQ(probe.seen.si, 0xE5);
    EXPECT_EQ(probe.seen.di, 0xF6);
    EXPECT_EQ(probe.seen.es, 0x0102);
    EXPECT_EQ(probe.seen.ds, 0x0304);

    const RegisterBlock block = load_register_block(pc);
    EXPECT_EQ(block.carry_flag, 1);
    EXPECT_EQ(block.zero_flag, 1);
    EXPECT_EQ(block.ax, 0x1111);
    EXPECT_EQ(block.bx, 0x2222);
    EXPECT_EQ(block.cx, 0x3333);
    EXPECT_EQ(block.dx, 0x4444);
    EXPECT_EQ(block.si, 0x5555);
    EXPECT_EQ(block.di, 0x6666);
    // es comes back as 0x8888 and ds as 0x7777. A mix-up between the two segment registers on the
    // way back would fail here.
    EXPECT_EQ(block.es, 0x8888);
    EXPECT_EQ(block.ds, 0x7777);
}

// The ds value keep_program_ds is not passed on as it stands: the handler sees
// program_data_segment instead.
TEST_F(CallInterrupt, DsFFFFKeepsTheProgramDataSegment) {
    Probe probe;
    install_handler(pc, probe_address, probe_handler, &probe);
    set_vector(pc, 0x60, probe_address);
    RegisterBlock block{};
    block.ds = keep_program_ds;
    store_register_block(pc, block);
    call_interrupt(pc, 0x60);
    EXPECT_EQ(probe.seen.ds, program_data_segment);

    // Flags come back cleared when the interrupt returns them cleared.
    block = load_register_block(pc);
    block.ax = 0x0100;
    store_register_block(pc, block);
    call_interrupt(pc, 0x16);
    EXPECT_EQ(load_register_block(pc).carry_flag, 0);
    EXPECT_EQ(load_register_block(pc).zero_flag, 1);
    block = load_register_block(pc);
    block.ax = 0x3000;
    store_register_block(pc, block);
    call_interrupt(pc, 0x21);
    EXPECT_EQ(load_register_block(pc).zero_flag, 0);
}

// A fresh machine has an all-zero block. The 18 stored bytes are one byte per flag, then eight
// little-endian words: ax 0x3412 is stored as 12 34 and ds 0xFFFF as FF FF.
TEST_F(CallInterrupt, TheBlockLivesInTheDataSegmentAfterTheScreenSaveArea) {
    const RegisterBlock start = load_register_block(pc);
    const RegisterBlock zero{};
    EXPECT_EQ(0, std::memcmp(&start, &zero, sizeof zero)) << "the block starts at zero";
    store_register_block(pc, RegisterBlock{1, 0, 0x3412, 0, 0, 0, 0, 0, 0, 0xFFFF});
    const std::uint8_t expected[register_block_bytes] = {1, 0, 0x12, 0x34, 0, 0, 0, 0,    0,
                                                         0, 0, 0,    0,    0, 0, 0, 0xFF, 0xFF};
    std::uint8_t stored[register_block_bytes];
    copy_from_memory(pc, register_block_area, stored, sizeof stored);
    EXPECT_EQ(0, std::memcmp(stored, expected, sizeof stored));
    EXPECT_EQ(register_block_area.segment, program_data_segment);
    EXPECT_GE(register_block_area.offset, screen_save_area.offset + screen_save_bytes);
}

// A hook chained in front of the keyboard service the way a resident program installs one:
// vector read with 35h, replaced with 25h, previous handler reached by its far address.
struct Hook {
    // The far address that held the keyboard vector before the hook, read through DOS 35h. Each
    // call is forwarded there.
    FarAddress previous{};
    int requests = 0;
};

// Counts the request, then runs the earlier handler on the same registers, so the ROM keyboard
// service still gives the answer.
void hook_handler(Pc& pc, CpuRegisters& registers, void* context) {
    auto& hook = *static_cast<Hook*>(context);
    ++hook.requests;
    run_handler_at(pc, hook.previous, registers);
}

TEST_F(CallInterrupt, HookInstalledThroughDosIsChainedInFrontOfTheKeyboard) {
    Hook hook;
    install_handler(pc, probe_address, hook_handler, &hook);
    hook.previous = request_vector(pc, keyboard_interrupt);
    EXPECT_EQ(hook.previous, rom_keyboard_entry);

    request_set_vector(pc, keyboard_interrupt, probe_address);
    EXPECT_EQ(get_vector(pc, 0x16), probe_address);

    // A read (ah 0) must return the queued word 0x2400, and the shift-flags request (ah 2) must
    // give shift_alt in al. Both calls pass through the hook, so it counts 2.
    push_key(pc, KeyStroke{0x2400, shift_alt});
    RegisterBlock block = load_register_block(pc);
    block.ax = 0x0000;
    store_register_block(pc, block);
    call_interrupt(pc, 0x16);
    EXPECT_EQ(load_register_block(pc).ax, 0x2400);
    block = load_register_block(pc);
    block.ax = 0x0200;
    store_register_block(pc, block);
    call_interrupt(pc, 0x16);
    EXPECT_EQ(load_register_block(pc).ax & 0xFF, shift_alt);
    EXPECT_EQ(hook.requests, 2);
}

// Each request sets the registers it names, leaves the others as the block held them, and
// raises its interrupt; what the service answers comes back through the block.
TEST_F(CallInterrupt, RequestsSetOnlyTheirRegisters) {
    // seen is the full CpuRegisters record the probe must hold. Its fields are ax, bx, cx, dx, si,
    // di, a seventh expected as 0, ds, es and the two flags.
    struct Case {
        const char* name;
        std::uint8_t number;
        void (*request)(Pc& pc);
        CpuRegisters seen;
    };
    // What the block holds before each request: every register set apart.
    const RegisterBlock held{0, 0, 0xA0A0, 0xB0B0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0xE5E5, 0xD5D5};
    // The cursor-position request also clears bx (page 0). The set-vector request puts the offset
    // 0x5678 in dx and the segment 0x1234 in ds. Every other register keeps the value the held
    // block gave it.
    const Case cases[] = {
        {"cursor position",
         0x10,
         [](Pc& p) { request_cursor_position(p); },
         {0x0300, 0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"video mode",
         0x10,
         [](Pc& p) { request_video_mode(p); },
         {0x0F00, 0xB0B0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"DOS version",
         0x21,
         [](Pc& p) { request_dos_version(p); },
         {0x3000, 0xB0B0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"exit",
         0x21,
         [](Pc& p) { request_exit(p, 3); },
         {0x4C03, 0xB0B0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"get vector",
         0x21,
         [](Pc& p) { request_vector(p, 0x16); },
         {0x3516, 0xB0B0, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"set vector",
         0x21,
         [](Pc& p) {
             request_set_vector(p, 0x16, FarAddress{0x1234, 0x5678});
         },
         {0x2516, 0xB0B0, 0xC0C0, 0x5678, 0x5151, 0xD1D1, 0, 0x1234, 0xE5E5, false, false}},
        {"stay resident",
         0x21,
         [](Pc& p) { request_stay_resident(p, 0x0456); },
         {0x3100, 0xB0B0, 0xC0C0, 0x0456, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
        {"installation check",
         0x16,
         [](Pc& p) { request_installation_check(p, 0x1357, 0x2468); },
         {0x1357, 0x2468, 0xC0C0, 0xD0D0, 0x5151, 0xD1D1, 0, 0xD5D5, 0xE5E5, false, false}},
    };
    // A new probe and a fresh held block for each case, so a call count of 1 and the record belong
    // to that request alone.
    for (const Case& c : cases) {
        Probe probe;
        install_handler(pc, probe_address, probe_handler, &probe);
        set_vector(pc, c.number, probe_address);
        store_register_block(pc, held);
        c.request(pc);
        EXPECT_EQ(probe.calls, 1) << c.name;
        EXPECT_EQ(0, std::memcmp(&probe.seen, &c.seen, sizeof probe.seen)) << c.name;
        EXPECT_EQ(load_register_block(pc).ax, 0x1111) << c.name << ": the answer is kept";
    }
}

// No probe here: the requests reach the emulated services. The vector at 0x16*4 is stored offset
// first, then segment. The cursor is read from page 0 even with page 1 active.
TEST_F(CallInterrupt, RequestsReadTheirAnswers) {
    write_word(pc, FarAddress{0, 0x16 * 4}, 0x5678);
    write_word(pc, FarAddress{0, 0x16 * 4 + 2}, 0x1234);
    EXPECT_EQ(request_vector(pc, 0x16), (FarAddress{0x1234, 0x5678}));
    EXPECT_EQ(request_dos_version(pc), 5);
    EXPECT_EQ(request_video_mode(pc), 3);
    pc.bios_video.cursor[0] = CursorPosition{12, 34};
    pc.bios_video.cursor[1] = CursorPosition{1, 2};
    pc.bios_video.active_page = 1;
    const CursorPosition cursor = request_cursor_position(pc);
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.column, 34);
}

}  // namespace
}  // namespace tolm

/*
 * Tests the emulated BIOS keyboard service (interrupt 16h) and the key-reading helpers on top of
 * it. Keys are queued with push_key or type_text into a ring of key_queue_capacity entries. They
 * are read with ah 0, peeked with ah 1 and their shift flags read with ah 2. read_key and poll_key
 * turn the key word into a KeyCode, using the scan code table when the character byte is 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "calls/key_codes.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "pc/us_keyboard.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

class Keyboard : public FreshPc {
  protected:
    // Raises interrupt 16h with the given ax on fresh registers and returns what the service left
    // in them.
    CpuRegisters keyboard(std::uint16_t ax) {
        CpuRegisters registers{};
        registers.ax = ax;
        raise_interrupt(pc, 0x16, registers);
        return registers;
    }
};

// A peek reports the first key with zero clear but does not remove it: both keys stay queued.
TEST_F(Keyboard, PeekShowsTheNextKeyAndReadTakesKeysInOrder) {
    EXPECT_TRUE(keyboard(0x0100).zero);
    push_key(pc, KeyStroke{0x2400, shift_alt});
    push_key(pc, KeyStroke{0x1E61, 0});
    const CpuRegisters peek = keyboard(0x0100);
    EXPECT_FALSE(peek.zero);
    EXPECT_EQ(peek.ax, 0x2400);
    EXPECT_EQ(keyboard(0x0100).ax, 0x2400);
    EXPECT_EQ(queued_keys(pc), 2u);
    // Shift flags are those of the key read last, not of the one waiting.
    EXPECT_EQ(low_byte(keyboard(0x0200).ax), 0);
    EXPECT_EQ(keyboard(0x0000).ax, 0x2400);
    EXPECT_EQ(low_byte(keyboard(0x0200).ax), shift_alt);
    EXPECT_EQ(keyboard(0x0000).ax, 0x1E61);
    EXPECT_EQ(low_byte(keyboard(0x0200).ax), 0);
    EXPECT_TRUE(keyboard(0x0100).zero);
}

// A push onto a full ring returns false and the key is dropped. Keys come out in the order they
// went in.
TEST_F(Keyboard, TheQueueHoldsFifteenKeys) {
    for (std::size_t i = 0; i < key_queue_capacity; ++i) {
        EXPECT_TRUE(push_key(pc, KeyStroke{static_cast<std::uint16_t>(0x1E00 + i), 0}));
    }
    EXPECT_FALSE(push_key(pc, KeyStroke{0x3062, 0}));
    for (std::size_t i = 0; i < key_queue_capacity; ++i) {
        EXPECT_EQ(keyboard(0x0000).ax, 0x1E00 + i);
    }
    // The ring goes round.
    push_key(pc, KeyStroke{0x3062, 0});
    EXPECT_EQ(keyboard(0x0000).ax, 0x3062);
}

// With no feed, a read on an empty queue returns ax 0 and counts one starved read. A feed is asked
// with wait false for a peek and wait true for a read. A key it pushes satisfies the read, so the
// starved count stays at 1.
TEST_F(Keyboard, AnEmptyQueueAsksTheFeedAndWithoutOneReadsZero) {
    EXPECT_EQ(keyboard(0x0000).ax, 0);
    EXPECT_EQ(pc.keyboard.starved_reads, 1u);

    struct Feed {
        std::vector<bool> waits;
    } feed;
    pc.keyboard.feed = [](Pc& machine, bool wait, void* context) {
        static_cast<Feed*>(context)->waits.push_back(wait);
        if (wait) push_key(machine, KeyStroke{0x011B, 0});
    };
    pc.keyboard.feed_context = &feed;
    EXPECT_TRUE(keyboard(0x0100).zero);
    EXPECT_EQ(keyboard(0x0000).ax, 0x011B);
    EXPECT_EQ(feed.waits, (std::vector<bool>{false, true}));
    EXPECT_EQ(pc.keyboard.starved_reads, 1u);
}

// A nonzero character byte is returned as it is, even for an arrow-key scan code (0x4838 gives
// '8'). Only a character of 0 is looked up by scan code, and an unknown scan code gives 255.
TEST_F(Keyboard, ReadKeyGivesCharactersAndLooksExtendedKeysUp) {
    struct Case {
        std::uint16_t word;
        KeyCode code;
    };
    const Case cases[] = {
        {0x1E61, 'a'}, {0x1C0D, 13},  {0x011B, 27},  {0x0E08, 8},   {0x0F09, 9},   {0x4838, '8'},
        {0x2B1C, 28},  {0x0082, 130}, {0x4800, 30},  {0x5000, 31},  {0x4B00, 29},  {0x4D00, 28},
        {0x4700, 200}, {0x4F00, 201}, {0x4900, 202}, {0x5100, 203}, {0x7700, 204}, {0x7500, 205},
        {0x5200, 206}, {0x5300, 207}, {0x7300, 209}, {0x7400, 208}, {0x3B00, 210}, {0x4400, 219},
        {0x6800, 255}, {0x2400, 255}, {0x0F00, 255}, {0x0000, 255}, {0x0300, 255},
    };
    for (const Case& c : cases) {
        push_key(pc, KeyStroke{c.word, 0});
        EXPECT_EQ(read_key(pc), c.code) << std::hex << c.word;
    }
    // Every pair of the table, F1 to F10 included.
    for (const ScanCodePair& pair : scan_code_table) {
        // Entries with scan code 0 are skipped, since key words with both bytes 0 are expected to
        // give 255.
        if (pair.scan_code == 0) continue;
        EXPECT_EQ(key_code_of(static_cast<std::uint16_t>(pair.scan_code << 8)), pair.key_code);
    }
}

// poll_key returns 0 when no key waits, and removes the key it returns.
TEST_F(Keyboard, PollKeyIsZeroWithoutAKeyAndTakesAWaitingOne) {
    EXPECT_EQ(poll_key(pc), 0);
    push_key(pc, KeyStroke{0x5000, 0});
    EXPECT_EQ(poll_key(pc), key_down);
    EXPECT_EQ(queued_keys(pc), 0u);
    // A key with character 0 and an unknown scan code is 255, never 0.
    push_key(pc, KeyStroke{0x0000, 0});
    EXPECT_EQ(poll_key(pc), key_other);
}

TEST_F(Keyboard, TypedTextUsesUsLayoutKeys) {
    EXPECT_EQ(type_text(pc, "aZ1!\r\x1b\x01\x82"), 8u);
    const KeyStroke expected[] = {{0x1E61, 0},          {0x2C5A, shift_left}, {0x0231, 0},
                                  {0x0221, shift_left}, {0x1C0D, 0},          {0x011B, 0},
                                  {0x1E01, shift_ctrl}, {0x0082, 0}};
    for (const KeyStroke& key : expected) {
        // The shift flags are checked on the ring's head before the read removes it. Shifted and
        // control characters carry their US-layout scan code and shift flags.
        EXPECT_EQ(pc.keyboard.queue[pc.keyboard.first].shift_flags, key.shift_flags);
        EXPECT_EQ(keyboard(0x0000).ax, key.word);
    }
    // Typing stops once the ring is full: 20 characters queue only key_queue_capacity keys.
    EXPECT_EQ(type_text(pc, "0123456789abcdefghij"), key_queue_capacity);
}

}  // namespace
}  // namespace tolm

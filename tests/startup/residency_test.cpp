/*
 * Drives the copy made resident with *j on the emulated PC through INT 16h calls, as an
 * interrupted program would make them. Keys other than the hot key pass through, the hot key on a
 * read opens the window and the read then answers with the key typed after it, the installation
 * check answers with the letter, and a word taken with Tab is replayed as keys. The Resident
 * fixture starts the copy before each test and fills the colour text screen with a known pattern;
 * ask fills every register with a marker so a test can see which ones changed.
 */
#include "startup/residency.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calls/key_codes.h"
#include "host/resident_link.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "pc/us_keyboard.h"
#include "startup_fixture.h"
#include "window/key_script.h"

namespace tolm {
namespace {

// Bits ORed into a keystroke's shift flags; the hot key must still be recognised with either lock
// on.
constexpr std::uint8_t caps_lock = 0x40;
constexpr std::uint8_t num_lock = 0x20;

// Starts from the plain Alt+j stroke and lets a test add a shift or lock bit to it.
KeyStroke alt_j(std::uint8_t more_flags = 0) {
    KeyStroke key = alt_key_for_character('j');
    key.shift_flags |= more_flags;
    return key;
}

class Resident : public StartupTest {
  protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test if the start fails or the copy did not stay resident,
        // since every test here relies on the hook.
        ASSERT_EQ(start({"*j"}), 0);
        ASSERT_TRUE(pc.dos.process_end.resident);
        // What the interrupted program shows.
        for (int i = 0; i < 2000; ++i) {
            shell_screen[2 * i] = static_cast<std::uint8_t>('a' + i % 26);
            shell_screen[2 * i + 1] = 0x07;
        }
        std::memcpy(pc.memory + linear_address({colour_video_segment, 0}), shell_screen, 4000);
    }

    // The interrupted program asks INT 16h for function ah with the other registers it holds.
    CpuRegisters ask(std::uint8_t ah) {
        CpuRegisters r{};
        // The function goes in AH with AL zero; the other registers get distinct markers so a
        // register the hook changes is caught afterwards.
        r.ax = make_word(ah, 0);
        r.bx = 0x1111;
        r.cx = 0x2222;
        r.dx = 0x3333;
        r.si = 0x4444;
        r.di = 0x5555;
        r.bp = 0x6666;
        r.ds = 0x7777;
        r.es = 0x8888;
        // r is updated in place and holds what the handler returned.
        raise_interrupt(pc, 0x16, r);
        return r;
    }

    // True only when video memory still holds exactly the pattern SetUp wrote, so the window left
    // no trace.
    bool screen_is_the_shells() const {
        return std::memcmp(pc.memory + linear_address({colour_video_segment, 0}), shell_screen,
                           4000) == 0;
    }

    std::uint8_t shell_screen[4000];
};

// Plain j and Alt+Shift+j are not the hot key: each read returns the stroke's own word, BX keeps
// its marker, hook_busy stays 0 and the screen is never drawn over.
TEST_F(Resident, OtherKeysPassUnchanged) {
    const KeyStroke plain_j = key_for_character('j');
    KeyStroke alt_shift_j = alt_j(shift_left);
    for (const KeyStroke key : {plain_j, alt_shift_j}) {
        push_key(pc, key);
        const CpuRegisters r = ask(0x00);
        EXPECT_EQ(r.ax, key.word);
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(state.resident.cells.hook_busy, 0);
    }
    EXPECT_TRUE(screen_is_the_shells());
}

TEST_F(Resident, HotKeyOpensTheWindowAndTheNextKeyAnswers) {
    for (const std::uint8_t locks : {std::uint8_t{0}, caps_lock, num_lock}) {
        // A peek sees the hot key and opens nothing.
        push_key(pc, alt_j(locks));
        // Function 01h only looks: ZF clear says a key is waiting, AX equals the plain Alt+j word
        // even with a lock on, and no window opens.
        const CpuRegisters peek = ask(0x01);
        EXPECT_FALSE(peek.zero);
        EXPECT_EQ(peek.ax, alt_j().word);
        EXPECT_TRUE(screen_is_the_shells());

        // The read opens the window; the session reads Esc; the read answers with 'x'.
        int window_drawn = 0;
        struct Feed {
            int* drawn;
            int step;
        } feed{&window_drawn, 0};
        // Called when the emulated keyboard is read; only waiting reads push a key, first Esc for
        // the session, then x for the interrupted read. The lambda captures nothing, so its state
        // comes through feed_context.
        pc.keyboard.feed = [](Pc& p, bool wait, void* context) {
            Feed& f = *static_cast<Feed*>(context);
            if (!wait) return;
            // The frame's top-left corner is drawn before the session's first read.
            if (f.step == 0) *f.drawn = p.memory[linear_address({colour_video_segment, 2 * 12})];
            push_key(p, f.step++ == 0 ? key_for_character(27) : key_for_character('x'));
        };
        pc.keyboard.feed_context = &feed;
        const CpuRegisters r = ask(0x00);
        // Cleared because feed_context points at a local that dies with this loop iteration.
        pc.keyboard.feed = nullptr;
        EXPECT_EQ(window_drawn, 0xC9) << "locks " << int(locks);
        EXPECT_EQ(r.ax, key_for_character('x').word);
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(r.cx, 0x2222);
        EXPECT_EQ(r.dx, 0x3333);
        EXPECT_EQ(r.si, 0x4444);
        EXPECT_EQ(r.di, 0x5555);
        EXPECT_EQ(r.bp, 0x6666);
        EXPECT_EQ(r.ds, 0x7777);
        EXPECT_EQ(r.es, 0x8888);
        EXPECT_EQ(state.resident.cells.hook_busy, 0);
        EXPECT_TRUE(screen_is_the_shells());
    }
}

// The check swaps AX and BX and puts the hot key letter in CL while CH keeps 0xAB from 0xABCD,
// giving 0xAB00 | 'j'; DX, SI and DS stay as they were.
TEST_F(Resident, InstallationCheckChangesOnlyAxBxAndCl) {
    CpuRegisters r{};
    r.ax = installation_check_ax;
    r.bx = installation_check_bx;
    r.cx = 0xABCD;
    r.dx = 0x1234;
    r.si = 0x4444;
    r.ds = 0x7777;
    raise_interrupt(pc, 0x16, r);
    EXPECT_EQ(r.ax, installation_check_bx);
    EXPECT_EQ(r.bx, installation_check_ax);
    EXPECT_EQ(r.cx, 0xAB00 | 'j');
    EXPECT_EQ(r.dx, 0x1234);
    EXPECT_EQ(r.si, 0x4444);
    EXPECT_EQ(r.ds, 0x7777);

    char letter = 0;
    // Runs the same check from outside; it returns 1 here and writes the letter it got through the
    // reference.
    EXPECT_EQ(find_resident_copy(pc, letter), 1);
    EXPECT_EQ(letter, 'j');
}

TEST_F(Resident, TheHotKeyInsideTheWindowIsAnOrdinaryKey) {
    // hook_busy set, as while the window is open, makes Alt+j come back to the reader as a key
    // (read_key gives 255) instead of opening a second window; it is reset so later code sees the
    // hook idle.
    state.resident.cells.hook_busy = 1;
    push_key(pc, alt_j());
    EXPECT_EQ(read_key(pc), 255);
    state.resident.cells.hook_busy = 0;
}

TEST_F(Resident, ADamagedDatabaseInAPopUpLeavesTheInterruptedProgramRunning) {
    // The SuperMod references of the loaded suffix table are damaged.
    for (int i = 0; i < 6; ++i) copy_text(".9", program.db.suffix_table.entries[i]);
    console.clear();
    push_key(pc, alt_j());
    KeyScript script;
    script.type("walk").enter().type("x");
    script.install(pc);
    const CpuRegisters r = ask(0x00);
    EXPECT_TRUE(script.used_up());
    EXPECT_EQ(r.ax, key_for_character('x').word);
    EXPECT_EQ(state.resident.cells.hook_busy, 0);
    EXPECT_TRUE(state.resident.damaged_database);
    EXPECT_NE(console.find("Error in SuperMod walk 9"), std::string::npos) << console;
    EXPECT_EQ(get_vector(pc, 0x16), keyboard_hook_entry);
}

// The word taken with Tab reaches the interrupted program as the keys that type it, one read
// each, after the screen is back and before the key typed after the pop-up.
TEST_F(Resident, AWordTakenInAPopUpIsTypedBeforeTheNextKey) {
    push_key(pc, alt_j());
    KeyScript script;
    // Tab takes the word looked up; the x after it must reach the interrupted program only after
    // that word.
    script.type("walk").enter().type("\t").type("x");
    script.install(pc);
    std::string typed;
    CpuRegisters r = ask(0x00);
    EXPECT_TRUE(screen_is_the_shells());
    EXPECT_EQ(state.resident.cells.hook_busy, 0);
    EXPECT_EQ(r.bx, 0x1111);
    EXPECT_EQ(r.ds, 0x7777);
    // The first read returns w; each of the next three reads is preceded by a peek that must show
    // the same key, giving a, l and k.
    typed += static_cast<char>(low_byte(r.ax));
    for (int i = 0; i < 3; ++i) {
        const CpuRegisters peek = ask(0x01);
        EXPECT_FALSE(peek.zero);
        r = ask(0x00);
        EXPECT_EQ(peek.ax, r.ax) << "a look shows the key the read then takes";
        EXPECT_EQ(r.ax, key_for_character(static_cast<std::uint8_t>(low_byte(r.ax))).word);
        typed += static_cast<char>(low_byte(r.ax));
    }
    EXPECT_EQ(typed, "walk");
    // The word typed, keys come from the keyboard again.
    EXPECT_TRUE(ask(0x01).zero);
    EXPECT_EQ(ask(0x00).ax, key_for_character('x').word);
    EXPECT_TRUE(script.used_up());
}

TEST(HotKey, ScanCodesOfLetters) {
    struct Case {
        char c;
        std::uint8_t scan;
    };
    // Upper and lower case of a letter give the same code, and ';' and '\0' give the same code as
    // j.
    const Case cases[] = {{'1', 0x78}, {'0', 0x81},  {'=', 0x83}, {'q', 0x10}, {'P', 0x19},
                          {'a', 0x1E}, {'L', 0x26},  {'z', 0x2C}, {'M', 0x32}, {'k', 0x25},
                          {';', 0x24}, {'\0', 0x24}, {'j', 0x24}, {'J', 0x24}};
    for (const Case& c : cases) EXPECT_EQ(scan_code_of_letter(c.c), c.scan) << c.c;
}

}  // namespace
}  // namespace tolm

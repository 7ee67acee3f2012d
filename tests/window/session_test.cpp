// The session loop on a fresh emulated PC: what it leaves behind, and what it does when the
// database is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calls/program_data.h"
#include "calls/screen.h"
#include "dict/file_format.h"
#include "pc/interrupts.h"
#include "phonetic/text.h"
#include "window/session_fixture.h"
#include "window/window_picture.h"

namespace tolm {
namespace {

const std::vector<std::string> dictionary = {
    "bat\ta flying animal\tbats",
    "bet\tto risk money on an outcome\tbets|betting",
    "bit\ta tiny piece\tbits",
    "Boston\ta city in Massachusetts\t",
};

// Fills the first 4000 bytes of the video memory at segment with every byte value in turn, from
// first on.
void fill_video(Pc& pc, std::uint16_t segment, int first) {
    for (std::uint16_t i = 0; i < screen_save_bytes; ++i) {
        write_byte(pc, FarAddress{segment, i}, static_cast<std::uint8_t>((first + i * 7) & 0xFF));
    }
}

std::vector<std::uint8_t> video_bytes(const Pc& pc, std::uint16_t segment) {
    std::vector<std::uint8_t> bytes(screen_save_bytes);
    copy_from_memory(pc, FarAddress{segment, 0}, bytes.data(), bytes.size());
    return bytes;
}

void set_mode(Pc& pc, std::uint8_t mode) {
    CpuRegisters registers{};
    registers.ax = mode;
    raise_interrupt(pc, 0x10, registers);
}

struct Console {
    std::string text;
    static void keep(std::uint8_t byte, void* context) {
        static_cast<Console*>(context)->text += static_cast<char>(byte);
    }
    void attach(Pc& pc) {
        pc.dos.console_output = keep;
        pc.dos.console_context = this;
    }
};

using SessionLoop = SessionTest;

TEST_F(SessionLoop, EscPutsTheScreenAndTheCursorBackExactly) {
    install(dictionary);
    fill_video(pc, colour_video_segment, 3);
    const std::vector<std::uint8_t> before = video_bytes(pc, colour_video_segment);
    set_cursor(pc, 12, 40);
    KeyScript script;
    script.look()
        .type("bet")
        .enter()
        .press(ExtendedKey::right)
        .press(ExtendedKey::up)
        .type("Zebra")
        .enter()
        .type("x")
        .escape()
        .type("kitchen")
        .enter()
        .escape();
    EXPECT_EQ(run(script), SessionEnd::closed);

    ASSERT_EQ(script.screens.size(), 1u);
    // While the window is up the cursor is hidden and the window is drawn over the screen.
    EXPECT_TRUE(cursor_shape_hidden(script.screens[0].cursor_shape));
    expect_main_window(script.screens[0], default_colours);

    EXPECT_EQ(video_bytes(pc, colour_video_segment), before);
    EXPECT_EQ(pc.bios_video.cursor[0].row, 12);
    EXPECT_EQ(pc.bios_video.cursor[0].column, 40);
    // The cursor shape is not saved: it becomes the text mode's default.
    EXPECT_EQ(pc.bios_video.cursor_shape, 0x0607);
    // The file is open only during the session.
    EXPECT_EQ(program.db.database_handle, -1);
    for (const DosFile& f : pc.dos.files) EXPECT_FALSE(f.open);
}

TEST_F(SessionLoop, InMonochromeModeTheScreenIsSavedFromB000) {
    install(dictionary);
    set_mode(pc, 7);
    fill_video(pc, mono_video_segment, 5);
    fill_video(pc, colour_video_segment, 11);
    const std::vector<std::uint8_t> mono = video_bytes(pc, mono_video_segment);
    const std::vector<std::uint8_t> colour = video_bytes(pc, colour_video_segment);
    KeyScript script;
    script.look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 1u);
    expect_main_window(script.screens[0], default_colours);
    EXPECT_EQ(video_bytes(pc, mono_video_segment), mono);
    EXPECT_EQ(video_bytes(pc, colour_video_segment), colour);
    EXPECT_EQ(pc.bios_video.cursor_shape, 0x0C0D);
}

TEST_F(SessionLoop, AMissingDatabaseIsReportedAndTheScreenIsNotTouched) {
    install(dictionary);
    std::filesystem::remove(database());
    fill_video(pc, colour_video_segment, 1);
    const std::vector<std::uint8_t> before = video_bytes(pc, colour_video_segment);
    Console console;
    console.attach(pc);
    KeyScript script;
    EXPECT_EQ(run(script), SessionEnd::database_missing);
    EXPECT_EQ(console.text, "\r\n ** ERROR- \\tolm\\tolm.dat not found.");
    EXPECT_EQ(video_bytes(pc, colour_video_segment), before);
}

TEST_F(SessionLoop, ADamagedSuperModReferenceEndsTheSessionWithTheScreenPutBack) {
    std::vector<Byte> bytes = compile({"walk\tto go on foot\twalks|walked|walking|walker"});
    // Turn every SuperMod reference of the suffix table into one that names no list.
    int damaged = 0;
    for (std::size_t at = suffix_table_offset;
         at + suffix_entry_size <= bytes.size() &&
         at < suffix_table_offset + suffix_full_entries * suffix_entry_size;
         at += suffix_entry_size) {
        if (bytes[at] == '.') {
            bytes[at + 1] = '9';
            ++damaged;
        }
    }
    ASSERT_GT(damaged, 0);
    install_bytes(bytes);
    fill_video(pc, colour_video_segment, 9);
    const std::vector<std::uint8_t> before = video_bytes(pc, colour_video_segment);
    KeyScript script;
    script.type("walk").enter();
    EXPECT_EQ(run(script), SessionEnd::damaged_supermod);
    EXPECT_EQ(video_bytes(pc, colour_video_segment), before);
    EXPECT_EQ(program.db.database_handle, -1);

    Console console;
    console.attach(pc);
    report_damaged_supermod(pc, program.lookup);
    EXPECT_EQ(console.text, "\r\nError in SuperMod walk 9");
}

// The word and reference come from the file: bytes a terminal takes as commands do not reach it.
TEST_F(SessionLoop, TheSuperModMessageShowsControlBytesAsQuestionMarks) {
    struct Case {
        const char* base;
        char reference;
        const char* shown;
    };
    const Case cases[] = {
        {"walk", '9', "walk 9"},
        {"wa\x1b[2Jlk", '\x1b', "wa?[2Jlk ?"},
        {"\x1b"
         "c\x9b"
         "1m",
         '\x7f', "?c?1m ?"},
    };
    for (const Case& c : cases) {
        copy_text(c.base, program.lookup.supermod_fault_base);
        program.lookup.supermod_fault_char = c.reference;
        Console console;
        console.attach(pc);
        report_damaged_supermod(pc, program.lookup);
        EXPECT_EQ(console.text, std::string("\r\nError in SuperMod ") + c.shown) << c.shown;
    }
}

TEST_F(SessionLoop, BrowseKeysDoNothingBeforeALookUpAndAfterOneThatFoundNothing) {
    install(dictionary);
    KeyScript script;
    script.press(ExtendedKey::right)
        .look()
        .type("bet")
        .enter()
        .type("kitchen")
        .enter()
        .look()
        .press(ExtendedKey::left)
        .type("4")
        .look()
        .escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 3u);
    expect_main_window(script.screens[0], default_colours);

    const Screen& not_found = script.screens[1];
    EXPECT_EQ(not_found.text(1, 14, 21), "kitchen" + std::string(14, ' '));
    EXPECT_EQ(not_found.text(1, 38, 3), " ? ");
    EXPECT_TRUE(not_found.attribute_over(1, 38, 3, 0x1A));
    // The previous result stays beside the " ? ".
    EXPECT_EQ(not_found.trimmed(1, 45, 21), "bet");
    EXPECT_EQ(not_found.trimmed(3, 14, 52), "bet");
    EXPECT_EQ(not_found.trimmed(4, 15, 51), "to risk money on an outcome");
    EXPECT_EQ(not_found.trimmed(20, 14, 21), "bit");

    EXPECT_EQ(script.screens[2].cells, not_found.cells);
}

// Tab on an empty entry line takes the word the window shows and ends the session as Esc does;
// with no word shown it does nothing.
TEST_F(SessionLoop, TheTakeKeyEndsTheSessionWithTheWordShown) {
    install(dictionary);
    struct Case {
        const char* what;
        KeyScript script;
        SessionEnd end;
        const char* taken;
    };
    Case cases[] = {
        {"the chosen form after a look-up", KeyScript().type("bets").enter().type("\t"),
         SessionEnd::taken, "bets"},
        {"as the window shows it", KeyScript().type("boston").enter().type("\t"), SessionEnd::taken,
         "Boston"},
        {"the head word after a browse step",
         KeyScript().type("bets").enter().press(ExtendedKey::right).type("\t"), SessionEnd::taken,
         "bit"},
        {"Tab inside a word is no take", KeyScript().type("be\tt").enter().type("\t"),
         SessionEnd::taken, "bet"},
        {"nothing before a look-up", KeyScript().type("\t").type("\x1b"), SessionEnd::closed, ""},
        {"nothing after a look-up that found nothing",
         KeyScript().type("bet").enter().type("kitchen").enter().type("\t").type("\x1b"),
         SessionEnd::closed, ""},
        {"nothing after a scan",
         KeyScript()
             .type("bet")
             .enter()
             .press(ExtendedKey::up)
             .type("\x1b")
             .type("\t")
             .type("\x1b"),
         SessionEnd::closed, ""},
    };
    for (Case& c : cases) {
        fill_video(pc, colour_video_segment, 3);
        const std::vector<std::uint8_t> before = video_bytes(pc, colour_video_segment);
        set_cursor(pc, 12, 40);
        program.taken_word[0] = 'x';
        EXPECT_EQ(run(c.script), c.end) << c.what;
        EXPECT_STREQ(program.taken_word, c.taken) << c.what;
        EXPECT_EQ(video_bytes(pc, colour_video_segment), before) << c.what;
        EXPECT_EQ(pc.bios_video.cursor[0].row, 12) << c.what;
        EXPECT_EQ(pc.bios_video.cursor[0].column, 40) << c.what;
        EXPECT_EQ(program.db.database_handle, -1) << c.what;
    }
}

// A form of a damaged file that holds what no typed word can (here an Esc from its suffix) is
// shown as a glyph but cannot be taken: it would reach the program or the terminal raw.
TEST_F(SessionLoop, AFormNoWordCanHoldIsNotTaken) {
    std::vector<Byte> bytes = compile(dictionary);
    // The most used suffix, "s", right after the SuperMod references, becomes "s" and Esc.
    const std::size_t suffix = suffix_table_offset + suffix_entry_size * 6;
    ASSERT_EQ(bytes[suffix], 's');
    bytes[suffix + 1] = 0x1B;
    install_bytes(bytes);
    KeyScript script;
    script.type("bets").enter().type("\t").type("\x1b");
    EXPECT_EQ(run(script), SessionEnd::closed);
    EXPECT_STREQ(program.lookup.chosen_form, "bets\x1b");
    EXPECT_STREQ(program.taken_word, "");
}

}  // namespace
}  // namespace tolm

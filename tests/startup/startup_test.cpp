/*
 * Runs the start-up routine on the emulated PC and checks what each command line leads to: the
 * dictionary path, the colour scheme, whether a session ran or the copy stayed resident with its
 * hot key, the console text and the exit code. Further tests cover the DOS command tail written
 * and split again, the limit on directory length, a database whose key index does not fit the
 * file, the memory check, and a copy already resident being found through the installation check.
 * The table rows run as a parameterised suite.
 */
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "host/resident_link.h"
#include "pc/interrupts.h"
#include "startup/exit_codes.h"
#include "startup_fixture.h"
#include "support/case_names.h"

namespace tolm {
namespace {

// write_command_tail joins argv into the program's command tail and split_command_tail cuts it
// again; in every case entry 0 of the list comes back empty and the arguments after the program
// name follow it.
TEST(CommandTail, JoinedAndSplitAgain) {
    auto pc = std::make_unique<Pc>();
    reset_pc(*pc, "/nonexistent");
    // 200 characters overflow the tail, so only the first 126 come back.
    const std::string long_argument(200, 'x');
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {{"tolm"}, {""}},
        {{"tolm", "\\dict", "*k", "T"}, {"", "\\dict", "*k", "T"}},
        // Quotes mean nothing; blanks and tabs inside an argument split it.
        {{"tolm", "\"a b\"", "c\td"}, {"", "\"a", "b\"", "c", "d"}},
        // The tail holds 126 characters at most.
        {{"tolm", long_argument.c_str()}, {"", std::string(126, 'x')}},
    };
    for (const Case& c : cases) {
        write_command_tail(*pc, static_cast<int>(c.argv.size()), c.argv.data());
        ArgumentList list;
        split_command_tail(*pc, list);
        std::vector<std::string> got(list.arguments, list.arguments + list.count);
        EXPECT_EQ(got, c.arguments);
    }
}

// One row: the arguments, the database path and colours expected after the start, the sessions
// run, whether the copy stayed resident and with which letter and scan code, the console text and
// the exit code.
struct CommandLine {
    const char* what;
    std::vector<const char*> arguments;
    const char* path;
    ColourScheme colours;
    int sessions;
    bool resident;
    char letter;
    std::uint8_t scan_code;
    const char* console;
    int code;
};

// Shows a case by its name when it fails.
void PrintTo(const CommandLine& c, std::ostream* out) {
    *out << c.what;
}

// Expected schemes for T and for R then T; braced initialisers fill ColourScheme's members in
// their declared order.
const ColourScheme defaults = default_colour_scheme;
const ColourScheme t_scheme{0x77, 0x70, 0x6E, 0x00};
const ColourScheme rt_scheme{0x77, 0x70, 0x6E, 0x50};
// The default dictionary's path, and what a copy made resident says.
const char* const home_dat = "\\tolm\\tolm.dat";
// The leading blank and the CR LF are part of what the console receives.
const char* const now_resident = " TOLM is now resident.\r\n";

// A drive alone or a folder ending in a backslash gets \tolm.dat appended as it stands, the last
// folder given wins, a colour letter counts by its first character and case, other options are
// ignored, * alone takes j, J and ; become j, ! becomes 1, and a later *m replaces *k. Not found
// and version mismatch both exit with 3 and run no session, even with *k.
const CommandLine command_lines[] = {
    {"no_arguments", {}, home_dat, defaults, 1, false, 0, 0, "", 0},
    {"drive_only_not_found",
     {"C:"},
     "C:\\tolm.dat",
     defaults,
     0,
     false,
     0,
     0,
     "\r\n ** ERROR- C:\\tolm.dat not found.\r\n",
     3},
    {"trailing_backslash_not_found",
     {"\\dict\\"},
     "\\dict\\\\tolm.dat",
     defaults,
     0,
     false,
     0,
     0,
     "\r\n ** ERROR- \\dict\\\\tolm.dat not found.\r\n",
     3},
    {"last_folder_counts", {"\\nowhere", "\\tolm"}, home_dat, defaults, 1, false, 0, 0, "", 0},
    {"drive_T_not_found",
     {"T:"},
     "T:\\tolm.dat",
     defaults,
     0,
     false,
     0,
     0,
     "\r\n ** ERROR- T:\\tolm.dat not found.\r\n",
     3},
    {"other_version_refused",
     {"\\v51"},
     "\\v51\\tolm.dat",
     defaults,
     0,
     false,
     0,
     0,
     "\r\n ERROR- The Database and Program files are mis-matched.\r\n        TOLM Ver is 50 and "
     "DataBase Ver is 51\r\n",
     3},
    {"colours_R_then_T", {"R", "T"}, home_dat, rt_scheme, 1, false, 0, 0, "", 0},
    {"colour_T_from_Tx", {"Tx"}, home_dat, t_scheme, 1, false, 0, 0, "", 0},
    {"other_options_ignored", {"b", "-T", "/R", "t"}, home_dat, defaults, 1, false, 0, 0, "", 0},
    {"resident_j_by_default", {"*"}, home_dat, defaults, 0, true, 'j', 0x24, now_resident, 0},
    {"resident_J_as_j", {"*J"}, home_dat, defaults, 0, true, 'j', 0x24, now_resident, 0},
    {"resident_k", {"*k"}, home_dat, defaults, 0, true, 'k', 0x25, now_resident, 0},
    {"resident_Z_kept", {"*Z"}, home_dat, defaults, 0, true, 'Z', 0x2C, now_resident, 0},
    {"resident_bang_as_1", {"*!"}, home_dat, defaults, 0, true, '1', 0x78, now_resident, 0},
    {"resident_equals", {"*="}, home_dat, defaults, 0, true, '=', 0x83, now_resident, 0},
    {"resident_semicolon_j", {"*;"}, home_dat, defaults, 0, true, 'j', 0x24, now_resident, 0},
    {"resident_last_letter_colour_B",
     {"*k", "B", "*m"},
     home_dat,
     {0x10, 0x10, 0x0E, 0x00},
     0,
     true,
     'm',
     0x32,
     now_resident,
     0},
    {"resident_other_version",
     {"*k", "\\v51"},
     "\\v51\\tolm.dat",
     defaults,
     0,
     false,
     0,
     0,
     "\r\n ERROR- The Database and Program files are mis-matched.\r\n        TOLM Ver is 50 and "
     "DataBase Ver is 51\r\n",
     3},
};

class CommandLines : public StartupTest, public ::testing::WithParamInterface<CommandLine> {};

// Every row ends the process; resident rows check the hook vector, the letter and scan code cells
// the hook reads and that the handler it chains to is the ROM one, while the other rows check the
// exit code DOS was given.
TEST_P(CommandLines, GiveTheirPathColoursAndWayOut) {
    const CommandLine& c = GetParam();
    EXPECT_EQ(start(c.arguments), c.code);
    EXPECT_STREQ(program.db.database_path, c.path);
    EXPECT_EQ(program.colour_scheme.banner_mask, c.colours.banner_mask);
    EXPECT_EQ(program.colour_scheme.text_mask, c.colours.text_mask);
    EXPECT_EQ(program.colour_scheme.window_attribute, c.colours.window_attribute);
    EXPECT_EQ(program.colour_scheme.field_mask, c.colours.field_mask);
    EXPECT_EQ(sessions, c.sessions);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(pc.dos.process_end.ended, true);
    EXPECT_EQ(pc.dos.process_end.resident, c.resident);
    if (c.resident) {
        EXPECT_EQ(state.hot_key_letter, c.letter);
        EXPECT_EQ(state.hot_key_scan_code, c.scan_code);
        EXPECT_EQ(get_vector(pc, 0x16), keyboard_hook_entry);
        EXPECT_EQ(state.resident.cells.hook_letter, static_cast<std::uint8_t>(c.letter));
        EXPECT_EQ(state.resident.cells.hook_scan_code, c.scan_code);
        EXPECT_EQ(state.resident.cells.previous_keyboard_handler, rom_keyboard_entry);
        // Kept: from the program segment prefix up to the paragraph of the stack's top.
        EXPECT_EQ(pc.dos.process_end.resident_paragraphs, 0x2000);
    } else {
        EXPECT_EQ(pc.dos.process_end.exit_code, c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, CommandLines, ::testing::ValuesIn(command_lines), NamedByWhat());

TEST_F(StartupTest, ADirectoryTooLongIsRefused) {
    // A backslash and 40 letters, 41 characters, are refused with the limit in the message and no
    // session runs.
    const std::string directory = "\\" + std::string(40, 'd');
    EXPECT_EQ(start({directory.c_str()}), 3);
    EXPECT_NE(console.find("is too long: at most 40 characters"), std::string::npos) << console;
    EXPECT_EQ(sessions, 0);

    // 39 characters fit with "\tolm.dat" and the NUL.
    console.clear();
    const std::string fits = "\\" + std::string(38, 'd');
    // 39 characters pass the length check and fail only because no dictionary is there.
    EXPECT_EQ(start({fits.c_str()}), 3);
    EXPECT_EQ(console, "\r\n ** ERROR- " + fits + "\\tolm.dat not found.\r\n");
}

// A cut or rearranged file would show wrong or empty results: it is refused before a session.
TEST_F(StartupTest, AKeyIndexThatDoesNotFitTheFileIsRefusedAsDamaged) {
    const std::vector<Byte> good = compile({"walk\tto go on foot\twalks", "cat\ta pet\tcats"});
    // index is the offset of the key index, found through the decoded header of a good file.
    const std::size_t index = key_index_offset(decode_header(good.data() + header_offset));
    struct Case {
        const char* folder;
        std::vector<Byte> bytes;
    };
    std::vector<Byte> cut = good;
    // cut loses the last slot's bytes; falling gets 0 written two bytes into the second index
    // entry.
    cut.resize(cut.size() - slot_size);
    std::vector<Byte> falling = good;
    write_word(falling.data() + index + index_entry_size + 2, 0);  // the second key's first slot
    // Each file goes into its own folder and is started through that folder; both exit with
    // exit_damaged_database, a message naming the path, and no session.
    for (const Case& c : {Case{"cut", cut}, Case{"falling", falling}}) {
        std::filesystem::create_directories(root / "share" / c.folder);
        write_file(root / "share" / c.folder / "tolm.dat", c.bytes);
        console.clear();
        sessions = 0;
        const std::string folder = std::string("\\") + c.folder;
        EXPECT_EQ(start({folder.c_str()}), exit_damaged_database) << c.folder;
        EXPECT_EQ(console, "\r\n ERROR- " + folder +
                               "\\tolm.dat is damaged: its key index does not fit the file.\r\n")
            << c.folder;
        EXPECT_EQ(sessions, 0) << c.folder;
    }
}

// The word at offset 2 of the PSP is the top of memory as a paragraph; per these cases 0x2100 and
// below give exit 2 and "not enough memory", while 0x3000 and 0xA000 start one session.
TEST_F(StartupTest, MemoryCheck) {
    struct Case {
        std::uint16_t memory_top;
        bool enough;
    };
    for (const Case& c : {Case{0x2100, false}, Case{0x2000, false}, Case{0x1F00, false},
                          Case{0x3000, true}, Case{0xA000, true}}) {
        console.clear();
        sessions = 0;
        write_word(pc, {psp_segment, 2}, c.memory_top);
        const int code = start({});
        EXPECT_EQ(code, c.enough ? 0 : 2) << std::hex << c.memory_top;
        EXPECT_EQ(console, c.enough ? "" : "not enough memory\r\n") << std::hex << c.memory_top;
        EXPECT_EQ(sessions, c.enough ? 1 : 0);
    }
}

// A copy already resident: its hook answers the installation check with its letter.
void answer_as_resident(Pc& pc, CpuRegisters& r, void* context) {
    // Only the installation check is answered, by putting q in CL and swapping AX and BX; any
    // other call goes to the handler whose address comes through context.
    if (r.ax == installation_check_ax && r.bx == installation_check_bx) {
        set_low_byte(r.cx, 'q');
        std::swap(r.ax, r.bx);
        return;
    }
    run_handler_at(pc, *static_cast<FarAddress*>(context), r);
}

TEST_F(StartupTest, ACopyAlreadyResidentIsReportedOnlyWithStar) {
    // Kept at a fixed place that the handler reads through its context pointer for every INT 16h
    // raised during this test.
    static FarAddress previous;
    previous = get_vector(pc, 0x16);
    const FarAddress hook{0x0400, 0x0010};
    install_handler(pc, hook, answer_as_resident, &previous);
    set_vector(pc, 0x16, hook);

    // With *k, the copy found is reported with its own letter q, the new one does not stay
    // resident, and the exit code is 0.
    EXPECT_EQ(start({"*k"}), 0);
    EXPECT_EQ(console, "\r\n TOLM is already resident. Use <Alt>q\r\n");
    EXPECT_FALSE(pc.dos.process_end.resident);
    EXPECT_EQ(state.hot_key_letter, 'q');

    console.clear();
    // Without * the check leads to no report: one session runs and nothing is printed.
    EXPECT_EQ(start({}), 0);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(console, "");
}

}  // namespace
}  // namespace tolm

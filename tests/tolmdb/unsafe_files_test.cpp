// tolmdb on crafted files and input: bytes that could act on a terminal are shown escaped, JSON
// stays valid UTF-8, a damaged index is walked only as far as the file goes, and what tolm
// refuses tolmdb refuses too.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dict/file_format.h"
#include "run_tool.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

// Every crafted database starts from this fixture file.
const std::string fixture = std::string(FIXTURE_DIR) + "/small.dat";

// The fixture with the first occurrence of what (inside [from, to)) replaced by with, as long.
std::string crafted(const std::string& what, const std::string& with, std::size_t from = 0,
                    std::size_t to = std::string::npos) {
    // Replacing with text of the same length keeps every offset in the file valid.
    std::string bytes = read_text_file(fixture);
    const std::size_t at = bytes.find(what, from);
    // A match outside [from, to) or a length mismatch fails the test, but the bytes are returned
    // all the same, unchanged when nothing matched.
    EXPECT_TRUE(at != std::string::npos && at < to) << what;
    EXPECT_EQ(what.size(), with.size());
    if (at != std::string::npos) bytes.replace(at, what.size(), with);
    return bytes;
}

// Both outputs of "tolmdb ARGS", read at most limit bytes: a walk that runs away is cut short
// and fails the test instead of filling the disk.
ToolRun run_bounded(const std::string& args, std::size_t limit = 200000) {
    ToolRun run;
    // Standard error joins standard output, the shell appends "exit N", and head cuts the whole
    // stream at limit bytes.
    const std::string command = "{ " + std::string(TOLMDB_PATH) + " " + args +
                                " 2>&1; echo \"exit $?\"; } | head -c " + std::to_string(limit);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // pclose reports on the pipeline ending in head, so the program's own status is taken from the
    // appended line.
    pclose(pipe);
    const std::size_t at = run.out.rfind("exit ");
    // The last "exit " is used, so earlier output cannot be mistaken for it; if head cut the line
    // off, status stays -1.
    if (at != std::string::npos) run.status = std::stoi(run.out.substr(at + 5));
    return run;
}

// True for any byte below 0x20 other than newline and tab, and for DEL; bytes from 0x80 up pass
// here.
bool has_terminal_controls(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

class UnsafeFiles : public ::testing::Test {
  protected:
    // Writes bytes as tolm.dat in a folder of its own; returns the folder.
    std::string install(const std::string& name, const std::string& bytes) {
        // Each case gets a folder of its own, because lookup takes a folder and reads the tolm.dat
        // inside it.
        const std::filesystem::path dir = folder / name;
        std::filesystem::create_directories(dir);
        write_file(dir / "tolm.dat", bytes);
        return dir.string();
    }

    const TempFolder folder{"tolmdb-unsafe"};
};

TEST_F(UnsafeFiles, ControlBytesFromAFileOrTypedReachNoTerminalRaw) {
    // An ESC and three letters take the place of "tota" in the gloss of add up, "to find the total
    // of numbers", which then shows as "the \x1bcxxl of".
    const std::string gloss = install("gloss", crafted("tota",
                                                       "\x1b"
                                                       "cxx"));
    // The search is kept between the suffix table and the key index, so it is the suffix "ing"
    // with its ending zero byte that changes, not "ing" elsewhere; buy takes that suffix, as the
    // cases below show.
    const std::string suffix =
        install("suffix", crafted(std::string("ing\0", 4), std::string("\x1b#8\0", 4),
                                  suffix_table_offset, key_index_base_offset));
    const std::string source = (folder / "hostile.src").string();
    // Escape sequences sit in a head word on the first line and in a form on the second, so plan
    // and build must print both escaped.
    write_file(source, "fo\x1b[2Jne\tgloss\t\nfone\tgloss\tf\x1b]0;t\x07x\n");
    struct Case {
        const char* what;
        std::string args;
        int status;
        std::string shown;  // the escaped text the output must hold
    };
    // Each output must hold the escaped text and no raw control byte; typed words come back in
    // lower case, so the J of ESC [2J shows as j.
    const Case cases[] = {
        {"plan of a head word", "plan " + source, 1, "fo\\x1b[2Jne"},
        {"plan of a form", "plan " + source, 1, "f\\x1b]0;t\\x07x"},
        {"build of a form", "build " + source + " -o " + source + ".dat 2>&1", 1,
         "f\\x1b]0;t\\x07x"},
        {"lookup of a gloss", "lookup -d " + gloss + " 'add up'", 0, "the \\x1bcxxl of"},
        {"explain of a gloss", "explain -d " + gloss + " 'add up'", 0, "the \\x1bcxxl of"},
        {"check of a gloss", "check " + gloss + "/tolm.dat", 1, "not printable ASCII"},
        {"dump of a gloss", "dump " + gloss + "/tolm.dat", 1, "the \\x1bcxxl of"},
        {"lookup of a suffix", "lookup -d " + suffix + " buy", 0, "buy\\x1b#8"},
        {"check of a suffix", "check " + suffix + "/tolm.dat", 1, "ASCII: \\x1b#8"},
        {"dump of a suffix", "dump " + suffix + "/tolm.dat", 1, "buy\\x1b#8"},
        {"typed word to lookup", "lookup -d " + gloss + " \"$(printf 'a\\033[2J')\"", 1,
         "a\\x1b[2j"},
        {"typed word to codes", "codes \"$(printf 'a\\033c')\"", 1, "a\\x1bc"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_bounded(c.args);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out;
        EXPECT_FALSE(has_terminal_controls(run.out)) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.what << "\n" << run.out;
    }
    // What dump cannot write as source it leaves out: the rest still builds.
    const ToolRun dumped = run_tolmdb("dump " + suffix + "/tolm.dat 2>/dev/null");
    EXPECT_EQ(dumped.out.find("buy\t"), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("add up\t"), std::string::npos) << dumped.out;
}

TEST_F(UnsafeFiles, HighBytesShowAsThePcCharactersInUtf8) {
    // Four bytes from the upper half replace "tota" in add up's gloss.
    const std::string dir = install("high", crafted("tota", "\x82\x9b\x9b\xe1"));
    const ToolRun json = run_tolmdb("lookup --json -d " + dir + " 'add up'");
    ASSERT_EQ(json.status, 0) << json.out;
    const std::vector<nlohmann::json> lines = json_lines(json.out);
    ASSERT_EQ(lines.size(), 1u);
    // In JSON each byte comes out as the PC character in UTF-8, e.g. 0x82 as é; the readable
    // output must show the same characters.
    EXPECT_EQ(lines[0]["gloss"], "to find the \u00e9\u00a2\u00a2\u00dfl of numbers");
    const ToolRun readable = run_tolmdb("lookup -d " + dir + " 'add up'");
    EXPECT_NE(readable.out.find("the \u00e9\u00a2\u00a2\u00dfl of"), std::string::npos)
        << readable.out;
    EXPECT_EQ(readable.out.find('\x9b'), std::string::npos);  // a C1 control introducer
}

// An index whose first slots fall from key to key: each difference wraps to thousands of slots
// when counted in 16 bits.
TEST_F(UnsafeFiles, AFallingIndexIsReportedOnceAndWalkedNoFurtherThanTheFile) {
    std::string bytes = read_text_file(fixture);
    // The key count is a little-endian 16-bit value at index_count_offset.
    const std::size_t keys =
        static_cast<unsigned char>(bytes[index_count_offset]) |
        static_cast<std::size_t>(static_cast<unsigned char>(bytes[index_count_offset + 1])) << 8;
    ASSERT_GT(keys, 2u);
    for (std::size_t i = 0; i < keys; ++i) {
        // Entries are index_entry_size bytes apart from key_index_base_offset; bytes 2 and 3 of
        // each, the first slot, are set to keys - i, e.g. 5, 4, 3, 2, 1 for five keys.
        const std::size_t at = key_index_base_offset + index_entry_size * i + 2;
        bytes[at] = static_cast<char>(keys - i);
        bytes[at + 1] = 0;
    }
    const std::string dir = install("falling", bytes);
    const std::string file = dir + "/tolm.dat";
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    // check reports the fall and ends with 1; dump, stats and lookup refuse the file with 2.
    const Case cases[] = {
        {"check " + file, 1, "first slot does not rise (and at"},
        {"dump " + file, 2, "is damaged: its key index does not fit the file"},
        {"stats " + file, 2, "is damaged: its key index does not fit the file"},
        {"lookup -d " + dir + " add", 2, "is damaged: its key index does not fit the file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_bounded(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out.substr(0, 2000);
        // Output shorter than the file shows no wrapped difference was walked, and the second find
        // shows the message appears only once.
        EXPECT_LT(run.out.size(), bytes.size()) << c.args;
        const std::size_t at = run.out.find(c.message);
        EXPECT_NE(at, std::string::npos) << c.args << "\n" << run.out.substr(0, 2000);
        EXPECT_EQ(run.out.find(c.message, at + 1), std::string::npos) << c.args;
    }
}

TEST_F(UnsafeFiles, WhatTolmRefusesTolmdbRefuses) {
    std::string other_version = read_text_file(fixture);
    // A version byte one below the program's gives the mismatch message, naming both numbers.
    other_version[version_offset] = static_cast<char>(database_version - 1);
    const std::string version = install("version", other_version);
    const std::filesystem::path folder_dir = folder / "folder";
    // A folder, a FIFO and a link to /dev/zero each sit where tolm.dat belongs; opening the FIFO
    // to read would wait for a writer, and /dev/zero never ends.
    std::filesystem::create_directories(folder_dir / "tolm.dat");
    const std::filesystem::path fifo_dir = folder / "fifo";
    std::filesystem::create_directories(fifo_dir);
    ASSERT_EQ(mkfifo((fifo_dir / "tolm.dat").c_str(), 0600), 0);
    const std::filesystem::path zero_dir = folder / "zero";
    std::filesystem::create_directories(zero_dir);
    std::filesystem::create_symlink("/dev/zero", zero_dir / "tolm.dat");

    const std::string mismatched = "The Database and Program files are mis-matched. TOLM Ver is " +
                                   std::to_string(database_version) + " and DataBase Ver is " +
                                   std::to_string(database_version - 1);
    struct Case {
        std::string dir;
        const char* message;
    };
    const Case cases[] = {
        {version, mismatched.c_str()},
        {folder_dir.string(), "is not a regular file"},
        {fifo_dir.string(), "is not a regular file"},
        {zero_dir.string(), "is not a regular file"},
    };
    for (const Case& c : cases) {
        const bool other = c.dir == version;
        for (const std::string& command :
             {"lookup -d " + c.dir + " add", "explain -d " + c.dir + " add",
              "dump " + c.dir + "/tolm.dat", "stats " + c.dir + "/tolm.dat",
              "check " + c.dir + "/tolm.dat"}) {
            // check alone takes the other version as one fault among others and ends with 1
            // without the refusal text; every other pair ends with 2 and names the problem.
            const bool checks = command.rfind("check", 0) == 0;
            const ToolRun run = run_bounded(command);
            // check lists another version among the faults of the file it reads.
            EXPECT_EQ(run.status, checks && other ? 1 : 2) << command << "\n" << run.out;
            if (!(checks && other)) {
                EXPECT_NE(run.out.find(c.message), std::string::npos) << command << "\n" << run.out;
            }
        }
    }
}

}  // namespace
}  // namespace tolm

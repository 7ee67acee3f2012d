#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "run_tool.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

const std::string fixture_source = std::string(FIXTURE_SOURCE_DIR) + "/small.src";
const std::string fixture = std::string(FIXTURE_DIR) + "/small.dat";

// A file of that name in a folder of the test program's own.
std::string temp(const std::string& name) {
    static const TempFolder folder{"tolmdb"};
    return (folder / name).string();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileCommands, DumpBuildDumpGivesTheSameText) {
    const ToolRun first = run_tolmdb("dump " + fixture);
    ASSERT_EQ(first.status, 0);
    EXPECT_NE(first.out.find("add up\tto find the total of numbers\tadds up|added up|adding up\n"),
              std::string::npos)
        << first.out;
    const std::string source = temp("dump.src");
    const std::string rebuilt = temp("rebuilt.dat");
    write_file(source, first.out);
    ASSERT_EQ(run_tolmdb("build " + source + " -o " + rebuilt).status, 0);
    const ToolRun second = run_tolmdb("dump " + rebuilt);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(read_file(rebuilt), read_file(fixture));
    std::remove(source.c_str());
    std::remove(rebuilt.c_str());
}

TEST(FileCommands, CheckFindsFaults) {
    const ToolRun clean = run_tolmdb("check " + fixture);
    EXPECT_EQ(clean.status, 0);
    EXPECT_NE(clean.out.find("no faults"), std::string::npos);

    const std::string good = read_file(fixture);
    const std::size_t index = 5490;  // no extra suffixes in the fixture
    std::string bad_supermods;       // the six SuperMod references lead the suffix table
    for (int i = 0; i < 6; ++i) bad_supermods += std::string(".9\0\0\0\0\0\0", 8);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"keys out of order", index, std::string("\xff\x7f", 2), "keys not sorted"},
        {"bad SuperMod references", 90, bad_supermods, "damaged SuperMod reference .9"},
        {"wrong version", 88, std::string("\x31\0", 2), "version 49"},
        {"file cut short", good.size() - 10, "", "its counts say"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.bytes.empty()) {
            bad.resize(c.at);
        } else {
            bad.replace(c.at, c.bytes.size(), c.bytes);
        }
        const std::string path = temp("bad.dat");
        write_file(path, bad);
        const ToolRun run = run_tolmdb("check " + path);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
        if (c.at == 90) {
            const ToolRun dump = run_tolmdb("dump " + path + " 2>&1 >/dev/null");
            EXPECT_EQ(dump.status, 1);
            EXPECT_NE(dump.out.find("damaged entry at slot"), std::string::npos) << dump.out;
        }
        std::remove(path.c_str());
    }
    EXPECT_EQ(run_tolmdb("check /nonexistent/tolm.dat 2>/dev/null").status, 2);
}

TEST(FileCommands, Stats) {
    const ToolRun run = run_tolmdb("stats " + fixture);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("entries: 30\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("keys: "), std::string::npos);
    EXPECT_NE(run.out.find("entries by size: 1 slot "), std::string::npos);
}

TEST(FileCommands, BuildReportsBadLinesAndKeepsTheOldFile) {
    const std::string source = temp("bad.src");
    const std::string output = temp("out.dat");
    write_file(source, "# comment\ncat\ta pet\tcats\nKomi\ta people\t\nno tabs here\n");
    write_file(output, "old");

    const ToolRun strict = run_tolmdb("build " + source + " -o " + output + " 2>&1");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find(source + ":3: refused: the prefix coding"), std::string::npos)
        << strict.out;
    EXPECT_NE(strict.out.find(source + ":4: refused: expected head"), std::string::npos);
    EXPECT_EQ(read_file(output), "old");

    const ToolRun lenient = run_tolmdb("build " + source + " -o " + output + " --skip-bad 2>&1");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_NE(lenient.out.find("2 entries skipped"), std::string::npos) << lenient.out;
    EXPECT_EQ(run_tolmdb("dump " + output).out, "cat\ta pet\tcats\n");

    EXPECT_EQ(run_tolmdb("build /nonexistent.src -o " + output + " 2>/dev/null").status, 2);
    std::remove(source.c_str());
    std::remove(output.c_str());
}

}  // namespace
}  // namespace tolm

/*
 * Checks tolmdb's lookup and explain commands from outside, through run_tolmdb and json_lines.
 * Most runs use the small fixture folder and compare JSON fields, or the first bytes of the
 * readable text, along with the exit statuses for a missing folder and a refused word and the
 * steps explain prints. The last test builds its own dictionary from one source line, patches
 * bytes inside the built file, and looks the entry up again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "run_tool.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

const std::string dir = std::string(FIXTURE_DIR) + "/small";

TEST(LookupCommand, JsonOfSuccessiveLookups) {
    // One run with four words writes one JSON line per word, in the order given; the shell quotes
    // make new york a single argument.
    const ToolRun run = run_tolmdb("lookup --json -d " + dir + " Phoned understnd zzz 'new york'");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0]["word"], "phoned");
    EXPECT_EQ(lines[0]["match"], "Exact");
    EXPECT_EQ(lines[0]["marker"], "***");
    EXPECT_EQ(lines[0]["chosen"], "phoned");
    EXPECT_EQ(lines[0]["head"], "phone");
    EXPECT_EQ(lines[0]["forms"][0], "phone");
    EXPECT_EQ(lines[0]["gloss"], "a device for talking with people at a distance");
    EXPECT_EQ(lines[0]["gloss_break"], 0);
    EXPECT_EQ(lines[0]["key"], 7024);
    for (const char* field : {"pass1", "pass2", "slot", "form"})
        EXPECT_TRUE(lines[0].contains(field));

    EXPECT_EQ(lines[1]["match"], "Close");
    EXPECT_EQ(lines[1]["head"], "understand");

    // Comparing the whole object also checks that a word with no match gets no other field.
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"word":"zzz","match":"None","marker":" ? ","key":27940})"));

    EXPECT_EQ(lines[3]["head"], "New York");
    EXPECT_GT(lines[3]["gloss_break"], 0);
}

TEST(LookupCommand, ReadableOutputAndErrors) {
    const ToolRun run = run_tolmdb("lookup -d " + dir + " walkin");
    ASSERT_EQ(run.status, 0);
    // Only the first 30 bytes are pinned: the word as typed, the marked form chosen, and the head
    // word.
    EXPECT_EQ(run.out.substr(0, 30), "walkin\n  *    walking\n  walk\n ") << run.out;

    // A folder that cannot be read ends with 2 and a refused word with 1; the run with 1abc and
    // walk still writes exactly one JSON line.
    EXPECT_EQ(run_tolmdb("lookup -d /nonexistent walk 2>/dev/null").status, 2);
    const ToolRun refused = run_tolmdb("lookup --json -d " + dir + " 1abc walk 2>/dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(json_lines(refused.out).size(), 1u);

    // Each piece is searched for anywhere in the trace, so their order is not checked.
    const ToolRun explain = run_tolmdb("explain walkin -d " + dir);
    ASSERT_EQ(explain.status, 0);
    for (const char* part : {"first try: word walkin", "read key 26583 (main key): 1 slots",
                             "walking: tail 1, score 75  <- best so far", "second try",
                             "selected: slot 0, form 3, Weak"}) {
        EXPECT_NE(explain.out.find(part), std::string::npos) << part << "\n" << explain.out;
    }
}

// A gloss the compiler never writes, as a damaged file holds it: a quote, control bytes, DEL and
// a byte of the PC's upper half. The JSON line must read back as the same text, the upper byte
// as the character the PC shows for it.
TEST(LookupCommand, JsonCarriesEveryByteOfAGloss) {
    const TempFolder folder{"lookup-json"};
    // The gloss holds only letters and spaces so that build accepts it; each capital from Q to W
    // marks a byte to patch in afterwards.
    ASSERT_TRUE(write_file(folder / "odd.src", "quote\tQhiQ zRzS zTUVWz\t\n"));
    ASSERT_EQ(run_tolmdb("build " + (folder / "odd.src").string() + " -o " +
                         (folder / "tolm.dat").string())
                  .status,
              0);
    std::ifstream in(folder / "tolm.dat", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The gloss must lie in the built file as plain text, or the patch below would have nothing to
    // change.
    const std::size_t gloss = file.find("QhiQ zRzS zTUVWz");
    ASSERT_NE(gloss, std::string::npos);
    const std::string marks = "QRSTUVW";
    const std::string bytes = "\"\r\x1f\x7f\x82\b\t";
    // Each marker letter among the gloss's 16 bytes becomes the byte at the same position in
    // bytes: for example, Q becomes a double quote and T becomes DEL, and the other letters stay.
    for (std::size_t i = gloss; i < gloss + 16; ++i) {
        const std::size_t m = marks.find(file[i]);
        if (m != std::string::npos) file[i] = bytes[m];
    }
    ASSERT_TRUE(write_file(folder / "tolm.dat", file));

    const ToolRun run = run_tolmdb("lookup --json -d " + folder.path().string() + " quote");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    // Read back, every control byte is unchanged and 0x82 comes out as é.
    EXPECT_EQ(lines[0]["gloss"], "\"hi\" z\rz\x1f z\x7f\u00e9\b\tz");
    EXPECT_NE(run.out.find(R"(\"hi\" z\rz\u001f z)"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tolm

/*
 * Checks tolmdb plan, which reports for each source line how build would store it: slot count,
 * gloss bytes, spare bytes, capitals, and why a line or form is refused. plan_json writes source
 * text to a temporary file and passes it on standard input through the "-" argument. stats_figure
 * pulls one number out of the stats command's text, so plan's totals can be set against the built
 * fixture. In the runs shown, refused lines end with status 1 and an unreadable source with 2.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "run_tool.h"

namespace tolm {
namespace {

// The first test compares plan of this source with stats of this file, so it holds only while
// small.dat is built from small.src.
const std::string fixture_source = std::string(FIXTURE_SOURCE_DIR) + "/small.src";
const std::string fixture = std::string(FIXTURE_DIR) + "/small.dat";

// Runs "tolmdb plan --json" on source text given through standard input.
ToolRun plan_json(const std::string& source) {
    // The process id keeps test processes running at once from sharing a file name.
    const std::string path = ::testing::TempDir() + "plan_" + std::to_string(getpid()) + ".src";
    // The unnamed stream is flushed and closed at the end of this statement, before plan runs.
    std::ofstream(path, std::ios::binary) << source;
    ToolRun run = run_tolmdb("plan --json - < " + path);
    std::remove(path.c_str());
    return run;
}

// Finds a line "name: N" and returns N, or -1 when there is none. The leading newline stops a name
// from matching inside a longer one, and the number starts name.size() + 3 bytes on, past the
// newline, colon and space; "\nslots: 12" gives 12.
int stats_figure(const std::string& stats, const std::string& name) {
    const std::size_t at = stats.find("\n" + name + ": ");
    return at == std::string::npos ? -1 : std::stoi(stats.substr(at + name.size() + 3));
}

TEST(PlanCommand, SlotsAreTheSlotsBuildWrites) {
    const ToolRun run = run_tolmdb("plan --json " + fixture_source);
    ASSERT_EQ(run.status, 0) << run.out;
    int slots = 0;
    int entries = 0;
    for (const nlohmann::json& entry : json_lines(run.out)) {
        // An empty reason means the entry is accepted, and every fixture entry must be.
        EXPECT_EQ(entry["reason"], "") << entry.dump();
        slots += entry["slots"].get<int>();
        ++entries;
    }
    // The newline put first lets stats_figure find a figure on stats' first line.
    std::string stats = "\n";
    stats += run_tolmdb("stats " + fixture).out;
    EXPECT_EQ(entries, stats_figure(stats, "entries"));
    EXPECT_EQ(slots, stats_figure(stats, "slots"));
}

TEST(PlanCommand, SpareBytesTakeALongerGlossWithoutAnotherSlot) {
    const std::string forms = "\twalks|walked|walking\n";
    const nlohmann::json first = json_lines(plan_json("walk\tuse feet" + forms).out).at(0);
    ASSERT_EQ(first["slots"], 1);
    EXPECT_EQ(first["gloss_bytes"], 8);
    // "use feet" takes 8 bytes of one slot; a gloss grown by exactly spare bytes must still fit
    // one slot with 0 spare, and one byte more must need a second.
    const int spare = first["spare"].get<int>();
    ASSERT_GT(spare, 0);

    // Two sources: the gloss grown by the spare bytes, and by one more.
    const std::string fits = "use feet" + std::string(static_cast<std::size_t>(spare), 'x');
    const std::vector<nlohmann::json> grown =
        json_lines(plan_json("walk\t" + fits + forms + "walk\t" + fits + "x" + forms).out);
    ASSERT_EQ(grown.size(), 2u);
    EXPECT_EQ(grown[0]["slots"], 1);
    EXPECT_EQ(grown[0]["spare"], 0);
    EXPECT_EQ(grown[1]["slots"], 2);

    // Frequent phrases are stored as one byte each; a leading '~' is stored twice.
    const std::vector<nlohmann::json> stored =
        json_lines(plan_json("friend\tstate of being friends\t\nfriend\t~tooth\t\n").out);
    // "state of being friends" has 22 characters but takes 19 bytes, so some of it is phrase
    // codes; "~tooth" has 6 characters and takes 7.
    EXPECT_EQ(stored.at(0)["gloss_bytes"], 19);
    EXPECT_EQ(stored.at(1)["gloss_bytes"], 7);
}

TEST(PlanCommand, TellsWhyAnEntryOrAFormCannotBeStored) {
    const ToolRun run = plan_json(
        "come\tmove toward\tcomes|came|coming\n"
        "CD\tcompact disc\tCDs\n"
        "Christian\ta believer\tChristians|christian's\n"
        "Komi\tFinno-Ugric people\t\n"
        "aaaaaaaaaaaaaaaaaaaaaa\ttoo long\t\n"
        "walk\ta_b\t\n"
        "no tabs here\n");
    // One refused line makes the run end with 1, yet all seven lines are still reported.
    EXPECT_EQ(run.status, 1);
    const std::vector<nlohmann::json> lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 7u) << run.out;

    const nlohmann::json& come = lines[0];
    // The entry's reason names the form "came"; only that form carries a reason of its own.
    EXPECT_NE(come["reason"].get<std::string>().find("\"came\""), std::string::npos);
    EXPECT_EQ(come["capitals"], 0);
    ASSERT_EQ(come["forms"].size(), 3u);
    EXPECT_EQ(come["forms"][0]["reason"], "");
    EXPECT_NE(come["forms"][1]["reason"].get<std::string>().find("suffix mode"), std::string::npos);
    EXPECT_EQ(come["forms"][2]["reason"], "");

    const nlohmann::json& cd = lines[1];
    EXPECT_TRUE(cd["capitals"].is_null());
    EXPECT_NE(cd["reason"].get<std::string>().find("capitalisation"), std::string::npos);
    EXPECT_EQ(cd["forms"][0]["capitals"], false);

    const nlohmann::json& christian = lines[2];
    EXPECT_TRUE(christian["capitals"].is_null());
    EXPECT_EQ(christian["forms"][0]["capitals"], true);
    EXPECT_EQ(christian["forms"][1]["capitals"], false);

    const struct {
        std::size_t line;
        const char* reason;
    } refused[] = {
        {3, "the prefix coding does not give the word back"},
        {4, "head word longer than 21 characters"},
        {5, "gloss holds '_', which reads back as a phrase code"},
        {6, "expected head, gloss and forms separated by tabs"},
    };
    // Each refused line reports its 1-based source line, and a missing slots field counts as 0.
    for (const auto& r : refused) {
        EXPECT_EQ(lines[r.line]["line"], r.line + 1);
        EXPECT_EQ(lines[r.line]["reason"], r.reason);
        EXPECT_EQ(lines[r.line].value("slots", 0), 0);
    }
    // A head word that cannot be stored has no forms to judge.
    EXPECT_TRUE(lines[3]["forms"].empty());
}

TEST(PlanCommand, TextReport) {
    const std::string path = ::testing::TempDir() + "plan_text_" + std::to_string(getpid());
    std::ofstream(path) << "walk\tuse feet\twalks\ncome\tmove toward\tcame\n";
    const ToolRun run = run_tolmdb("plan " + path);
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 1);
    // Each entry is reported as "line: head:"; a refused entry's reason follows, then is repeated
    // on an indented line below.
    EXPECT_NE(run.out.find("1: walk: 1 slot, 8 gloss bytes, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2: come: refused: no suffix mode can write the form \"came\"\n"
                           "    no suffix mode can write the form \"came\"\n"),
              std::string::npos)
        << run.out;
    // A source that cannot be opened ends with 2.
    EXPECT_EQ(run_tolmdb("plan /nonexistent.src 2>/dev/null").status, 2);
}

}  // namespace
}  // namespace tolm

/*
 * Checks tolmdb suggest on the small fixture: one JSON object per word with at most -n
 * suggestions, best score first; readable output for words read from standard input; and exit
 * status 1 for a refused word and 2 for a missing folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_tool.h"

namespace tolm {
namespace {

const std::string dir = std::string(FIXTURE_DIR) + "/small";

TEST(SuggestCommand, JsonOneObjectAWord) {
    const ToolRun run = run_tolmdb("suggest --json -n 3 -d " + dir + " Walkd zzqxv");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["word"], "walkd");
    const auto& found = lines[0]["suggestions"];
    ASSERT_GE(found.size(), 2u);
    EXPECT_LE(found.size(), 3u);
    // The best suggestion is pinned whole; the next needs only score no higher.
    EXPECT_EQ(found[0], nlohmann::json::parse(R"({"form":"walked","head":"walk","score":81})"));
    EXPECT_LE(found[1]["score"], found[0]["score"]);
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"word":"zzqxv","suggestions":[]})"));
}

TEST(SuggestCommand, ReadableOutputStandardInputAndErrors) {
    // With no words given as arguments, words are read one to a line from standard input, here
    // from a here-document.
    const ToolRun run = run_tolmdb("suggest -n 1 -d " + dir + " <<'end'\nnashun\nwalkd\nend\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "nashun\n  no suggestions\nwalkd\n   81  walked  (walk)\n");

    const ToolRun refused = run_tolmdb("suggest --json -d " + dir + " 1abc walk 2>/dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(json_lines(refused.out).size(), 1u);
    EXPECT_EQ(run_tolmdb("suggest -d /nonexistent walk 2>/dev/null").status, 2);
}

}  // namespace
}  // namespace tolm

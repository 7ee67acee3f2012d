/*
 * Runs the tolmdb codes command through run_tolmdb and checks its JSON lines, its readable form,
 * the words it refuses, words read from standard input, and the usage exit status 2. Coded forms
 * are compared as hex strings of the stored bytes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "run_tool.h"

namespace tolm {
namespace {

TEST(CodesCommand, JsonGivesTheWholeChain) {
    // One JSON line per word, in the order given; the capitalised Mistery is reported in
    // lowercase.
    const ToolRun run = run_tolmdb("codes --json Mistery commit");
    ASSERT_EQ(run.status, 0);
    const auto lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 2u);

    const auto& mistery = lines[0];
    EXPECT_EQ(mistery["word"], "mistery");
    EXPECT_EQ(mistery["coded"], "2474657279");  // <mis>tery
    EXPECT_EQ(mistery["full"], "2474657279");
    EXPECT_EQ(mistery["consonant"], "247472");
    EXPECT_EQ(mistery["key"], 14693);
    EXPECT_EQ(mistery["respell"]["count"], 1);
    EXPECT_EQ(mistery["respell"]["word"], "6d797374657279");  // mystery
    EXPECT_EQ(mistery["respell"]["consonant"], "6d737472");
    EXPECT_EQ(mistery["respell"]["key"], 13954);
    // The first 18 characters are compared as text because the parsed JSON does not keep field
    // order.
    EXPECT_EQ(run.out.substr(0, 18), "{\"word\":\"mistery\",");  // fields in the documented order

    const auto& commit = lines[1];
    EXPECT_EQ(commit["key"], 4280);
    EXPECT_EQ(commit["respell"], nlohmann::json({{"count", 0}}));
}

TEST(CodesCommand, ReadableOutputNamesPrefixCodes) {
    const ToolRun run = run_tolmdb("codes commit chrome");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("coded <com>mit, full <com>it, consonant <com>t, key 4280"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("full <kr>ome"), std::string::npos) << run.out;
}

TEST(CodesCommand, RefusedWordsAreReportedAndTheRestAnswered) {
    // A leading blank, an empty word, a digit first or inside, a 22-letter word and one holding a
    // double quote; each run still answers fone, so one line comes out and the status is nonzero.
    const char* refused[] = {"' abc'",     "''", "'1abc'", "'ab1c'", "'abcdefghijklmnopqrstuv'",
                             "\"a'b\\\"\""};
    for (const char* word : refused) {
        const ToolRun run = run_tolmdb(std::string("codes --json fone ") + word + " 2>/dev/null");
        EXPECT_NE(run.status, 0) << word;
        const auto lines = json_lines(run.out);
        EXPECT_EQ(lines.size(), 1u) << word;
    }
    // Apostrophes, hyphens and blanks inside a word are taken.
    EXPECT_EQ(run_tolmdb("codes \"o'clock\" x-ray 'ad hoc' >/dev/null").status, 0);
}

TEST(CodesCommand, WordsFromStandardInput) {
    // The blank line yields no output line, and the carriage return is dropped from nashun.
    const ToolRun run = run_tolmdb("codes --json <<'EOF'\nfone\n\nnashun\r\nEOF\n");
    ASSERT_EQ(run.status, 0);
    const auto lines = json_lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["key"], 7020);
    EXPECT_EQ(lines[1]["word"], "nashun");
    EXPECT_EQ(lines[1]["respell"]["key"], 15491);
}

TEST(CodesCommand, UsageErrors) {
    EXPECT_EQ(run_tolmdb("2>/dev/null").status, 2);
    EXPECT_EQ(run_tolmdb("codes --bogus 2>/dev/null").status, 2);
}

}  // namespace
}  // namespace tolm

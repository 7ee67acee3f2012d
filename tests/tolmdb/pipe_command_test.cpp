/*
 * Feeds text on standard input to the pipe command, and to the separate spell program, and
 * compares the whole output with a fixed banner plus the expected answer. run_with_input writes
 * the input to a temporary file and redirects the shell's standard input from it, so any bytes
 * arrive unchanged. Each row of the table pins one rule of the line protocol: markers, suggestions
 * and offsets, and the one-character commands that change mode or add words.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "run_tool.h"

namespace tolm {
namespace {

const std::string dir = std::string(FIXTURE_DIR) + "/small";
// Every run starts its output with this line, so each expected answer is the banner followed by
// the case's own text.
const std::string banner = "@(#) International Ispell Version 3.1.20 (but really TOLM 5.0.0)\n";

// Runs PROGRAM ARGS with input on standard input, through a file so that any bytes pass.
ToolRun run_with_input(const std::string& program, const std::string& args,
                       const std::string& input) {
    // mkstemp replaces the trailing XXXXXX in place and opens the file, so path must be a writable
    // array rather than a literal.
    char path[] = "/tmp/tolm_pipe_input_XXXXXX";
    const int fd = mkstemp(path);
    // On failure the run comes back empty with status -1, which fails any status check.
    if (fd < 0) return {};
    FILE* file = fdopen(fd, "w");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    ToolRun run;
    // The command goes through the shell, so args may carry redirections; the file is removed only
    // after pclose, once the program has read it.
    FILE* pipe = popen((program + " " + args + " < " + path).c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(path);
    return run;
}

// One row of the table: a label shown on failure, the bytes fed in, and the output expected after
// the banner.
struct PipeCase {
    const char* what;
    std::string input;
    std::string answer;  // after the banner
};

// An answer holds * for a right word, "& word count offset: suggestions" for a wrong word with
// suggestions, "# word offset" for one without, and an empty line ending each input line. Offsets
// count characters from the line start: walkd in "walk walkd" is at 5, and in ^!walkd the caret
// counts, putting walkd at 2.
TEST(PipeCommand, AnswersEachLineAsTheProtocolSays) {
    const PipeCase cases[] = {
        {"right words, and unknown words with and without suggestions", "walk walkd zzqxv the\n",
         "*\n& walkd 5 5: walked, walks, walk, walker, walking\n# zzqxv 11\n*\n\n"},
        {"an empty line", "\n", "\n"},
        {"capitals are checked as lower case and kept in suggestions", "NASA nasa Teh WALKD\n",
         "*\n*\n& Teh 1 10: The\n& WALKD 5 14: WALKED, WALKS, WALK, WALKER, WALKING\n\n"},
        {"apostrophes inside a word, quotes around it, and a possessive",
         "O'Neil o'neil 'walk' walk's don't\n", "*\n*\n*\n*\n# don't 28\n\n"},
        {"hyphens: a stored whole, stored parts, an unknown part, a trailing dash",
         "Jean-Paul x-ray walk-phone walk-zzq walk--\n",
         "*\n*\n*\n& walk-zzq 3 27: walks, walked, walker\n*\n\n"},
        {"a line of text after a caret, which counts in the offsets", "^!walkd\n",
         "& walkd 5 2: walked, walks, walk, walker, walking\n\n"},
        {"terse mode leaves out right words, until verbose mode again", "!\nwalk walkd\n%\nwalk\n",
         "& walkd 5 5: walked, walks, walk, walker, walking\n\n*\n\n"},
        {"a word added to the personal dictionary, or accepted for the session",
         "*Walkd\n@zzqxv\nwalkd zzqxv\n", "*\n*\n\n"},
        {"commands with nothing to answer", "#\n~tex\n+\n-\n`\n$$cr\nwalk\n", "*\n\n"},
        {"letters beyond A to Z, and offsets in characters",
         "caf\xc3\xa9 \xe2\x80\x9cwalkd\xe2\x80\x9d\n",
         "*\n& walkd 5 6: walked, walks, walk, walker, walking\n\n"},
        {"bytes that are not UTF-8 part words", "\xff\xfewalkd\xc3\n",
         "& walkd 5 2: walked, walks, walk, walker, walking\n\n"},
        {"a word too long to be stored", "aaaaaaaaaaaaaaaaaaaaaa walk\n",
         "# aaaaaaaaaaaaaaaaaaaaaa 0\n*\n\n"},
        {"a carriage return before the line end", "walkd\r\n",
         "& walkd 5 0: walked, walks, walk, walker, walking\n\n"},
    };
    // Each case starts a fresh process, so a mode or added word from one case never carries into
    // the next.
    for (const PipeCase& c : cases) {
        const ToolRun run = run_with_input(TOLMDB_PATH, "pipe -a -d " + dir, c.input);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.out, banner + c.answer) << c.what;
    }
}

TEST(PipeCommand, LongLine) {
    // Terse mode, so that the one unknown word at the end is the whole answer.
    std::string line;
    while (line.size() < 100000) line += "phone ";
    // The loop adds "phone " 16667 times, 100002 bytes, so walkd's expected offset, the line size
    // less the 6 bytes of "walkd\n", is 100002 and must be counted over the whole line.
    line += "walkd\n";
    const ToolRun run = run_with_input(TOLMDB_PATH, "pipe -a -d " + dir, "!\n" + line);
    EXPECT_EQ(run.out, banner + "& walkd 5 " + std::to_string(line.size() - 6) +
                           ": walked, walks, walk, walker, walking\n\n");
}

// The spell program must take the options an editor passes, even a personal dictionary that does
// not exist, and answer exactly as plain pipe does.
TEST(PipeCommand, SpellProgramTakesEditorOptions) {
    const std::string input = "walk walkd\n";
    const std::string editor_options = " -m -B -C -p /nonexistent --encoding=utf-8 -d " + dir;
    const ToolRun plain = run_with_input(TOLMDB_PATH, "pipe -a -d " + dir, input);
    EXPECT_EQ(plain.out, banner + "*\n& walkd 5 5: walked, walks, walk, walker, walking\n\n");
    for (const std::string& command :
         {std::string(TOLMDB_PATH) + " pipe -a", std::string(TOLM_SPELL_PATH) + " -a"}) {
        const ToolRun run = run_with_input(command, editor_options, input);
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_EQ(run.out, plain.out) << command;
    }

    // A language name in place of a folder: the default dictionary, as with no -d at all
    // (the build may leave the default dictionary out, so the two are compared).
    const ToolRun language = run_with_input(TOLM_SPELL_PATH, "-a -d english 2>&1", "nation\n");
    const ToolRun default_one = run_with_input(TOLM_SPELL_PATH, "-a 2>&1", "nation\n");
    EXPECT_EQ(language.status, default_one.status);
    EXPECT_EQ(language.out, default_one.out);
    // Standard error is captured too, so the language name must not show up even in an error
    // message.
    EXPECT_EQ(language.out.find("english"), std::string::npos);

    // -vv prints only the banner and exits 0.
    const ToolRun version = run_with_input(TOLM_SPELL_PATH, "-vv", "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, banner);
    EXPECT_EQ(run_with_input(TOLM_SPELL_PATH, "-d " + dir + " 2>/dev/null", "walk\n").status, 2);
}

}  // namespace
}  // namespace tolm

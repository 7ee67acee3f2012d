/*
 * Checks how read_command_line splits the arguments into the program's own options and the DOS
 * arguments it passes on, how it reports errors, how escape_wait_ms picks the Esc wait, and which
 * DOS arguments dos_argument_warning names together with the option meant. Each test runs a table
 * of cases through a helper that puts the program name in front, as argv holds it.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include "terminal/key_decoder.h"

#include <string>
#include <vector>

namespace tolm {
namespace {

// Takes the vector by value so the program name can go in front without touching the caller's
// list; data() stays valid for the whole read_command_line call because the vector outlives it.
CommandLine read(std::vector<const char*> arguments) {
    // read_command_line sees argv as main would, with argv[0] the program name, so the case lists
    // hold only what follows it.
    arguments.insert(arguments.begin(), "tolm");
    return read_command_line(static_cast<int>(arguments.size()), arguments.data());
}

// The options come in front of the DOS arguments, which go on unchanged; what the options add
// comes after them, so that it is taken over a DOS directory or colour.
TEST(CommandLine, OptionsAndDosArguments) {
    // An empty dictionary or word means that option was not given; dos_arguments is the whole list
    // expected to be passed on, in its order.
    struct Case {
        std::vector<const char*> arguments;
        std::string dictionary;
        std::string word;
        std::vector<std::string> dos_arguments;
    };
    const Case cases[] = {
        {{"C:dict", "T", "*j"}, "", "", {"C:dict", "T", "*j"}},
        {{"-d", "/tmp/my dicts/english", "C:dict"},
         "/tmp/my dicts/english",
         "",
         {"C:dict", "D:\\"}},
        {{"--dictionary=/srv/d"}, "/srv/d", "", {"D:\\"}},
        {{"-w", "fone"}, "", "fone", {}},
        {{"--word", "new york", "R"}, "", "new york", {"R"}},
        {{"--colours", "B", "T"}, "", "", {"T", "B"}},
        {{"--", "-w", "x"}, "", "", {"-w", "x"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        // Names a failing case by its first argument; an empty argument list gets an empty label.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(line.error, "");
        EXPECT_FALSE(line.help);
        EXPECT_FALSE(line.version);
        EXPECT_EQ(line.dictionary, c.dictionary);
        EXPECT_EQ(line.word, c.word);
        EXPECT_EQ(line.dos_arguments, c.dos_arguments);
    }
    // These cases set a flag instead of the fields the table compares, so they are checked on
    // their own; --help followed by C:dict still sets help.
    EXPECT_TRUE(read({"-h"}).help);
    EXPECT_TRUE(read({"--help", "C:dict"}).help);
    EXPECT_TRUE(read({"-V"}).version);
    EXPECT_TRUE(read({"--copy", "*j"}).copy);
    EXPECT_FALSE(read({"-w", "fone"}).copy);
}

// Each error message must contain what is wrong: the unknown option, the option that lacks its
// value, or the bad value itself.
TEST(CommandLine, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        const char* said;
    };
    // An empty value after -d counts as missing, and --esc-wait refuses a value that is not a
    // number, a negative one, and 10001.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},         {{"-x"}, "-x"},
        {{"-d"}, "--dictionary"},         {{"-w"}, "--word"},
        {{"--colours", "X"}, "X not in"}, {{"-d", ""}, "--dictionary"},
        {{"--esc-wait"}, "--esc-wait"},   {{"--esc-wait", "soon"}, "soon"},
        {{"--esc-wait", "-1"}, "-1"},     {{"--esc-wait", "10001"}, "10001"},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        // Searching rather than comparing lets the rest of the message change without breaking the
        // test.
        EXPECT_NE(line.error.find(c.said), std::string::npos)
            << c.arguments[0] << ": " << line.error;
    }
}

// --esc-wait over $ESCDELAY (as curses programs read it) over the default; an ESCDELAY that is no
// number of milliseconds is passed over.
TEST(CommandLine, TheEscWaitComesFromTheOptionElseEscdelay) {
    // escdelay is the environment value handed to escape_wait_ms, with nullptr for an unset
    // variable.
    struct Case {
        std::vector<const char*> arguments;
        const char* escdelay;
        int wait_ms;
    };
    // The option wins over ESCDELAY (250 over 40), 0 is accepted, and an empty, suffixed, negative
    // or too large ESCDELAY falls back to default_escape_wait_ms.
    const Case cases[] = {
        {{}, nullptr, default_escape_wait_ms},    {{"*j"}, "40", 40},
        {{"--esc-wait", "250", "*j"}, "40", 250}, {{"--esc-wait=0"}, nullptr, 0},
        {{}, "", default_escape_wait_ms},         {{}, "25ms", default_escape_wait_ms},
        {{}, "-5", default_escape_wait_ms},       {{}, "99999999999", default_escape_wait_ms},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        SCOPED_TRACE(c.escdelay != nullptr ? c.escdelay : "no ESCDELAY");
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(escape_wait_ms(line, c.escdelay), c.wait_ms);
    }
    // The value after --esc-wait is taken by the option and is not passed on as a DOS argument.
    EXPECT_EQ(read({"--esc-wait", "250", "*j"}).dos_arguments, std::vector<std::string>{"*j"});
}

// What the DOS rules ignore, or take otherwise than it looks, is named with the option meant.
TEST(CommandLine, WarningsForDosArgumentsThatAreNotWhatTheyLookLike) {
    struct Case {
        const char* argument;
        const char* warning;
    };
    // Lowercase t is warned of while T is not, so colour letters count by case; a word starting
    // with a colour letter, as Rome, is taken as that colour, and a path starting with / or ./
    // points at -d.
    const Case cases[] = {
        {"phone",
         "tolm: 'phone' is not a directory, a colour or a hot key; to look a word up use -w phone"},
        {"Rome", "tolm: 'Rome' is taken as the colour choice R; to look a word up use -w Rome"},
        {"/home/me/dict",
         "tolm: '/home/me/dict' is not a directory, a colour or a hot key; to use the dictionary "
         "in "
         "a folder use -d /home/me/dict"},
        {"./dict",
         "tolm: './dict' is not a directory, a colour or a hot key; to use the dictionary in a "
         "folder use -d ./dict"},
        {"t", "tolm: 't' is not a directory, a colour or a hot key; to look a word up use -w t"},
        {"T", ""},
        {"C:dict", ""},
        {"\\dict", ""},
        {"*j", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_argument_warning(c.argument), c.warning);
}

}  // namespace
}  // namespace tolm

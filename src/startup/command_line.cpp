/*
 * Reads tolm's Linux options with CLI11 into a CommandLine and folds -d and --colours into the DOS
 * arguments. It also picks the escape wait, gives the usage text, escapes control bytes for
 * messages and words warnings for DOS arguments. Help and parse errors come back in the struct
 * instead of ending the process, so main chooses what to print and the exit status.
 */
#include "startup/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "terminal/key_decoder.h"

namespace tolm {

namespace {

// A wait longer than this is no wait for the rest of a key.
constexpr int max_escape_wait_ms = 10000;

bool is_colour_letter(char c) {
    return c == 'T' || c == 'B' || c == 'R';
}

// An argument that reads as a Linux path: the DOS rules take it for no directory.
bool looks_like_a_host_path(const std::string& argument) {
    // Needs a non-empty argument; dos_argument_warning returns early on an empty one.
    return argument.find('/') != std::string::npos || argument[0] == '.' || argument[0] == '~';
}

}  // namespace

// For example "-d /x T" gives dos_arguments T then D:\, so the option's directory comes last.
CommandLine read_command_line(int argc, const char* const* argv) {
    CommandLine line;
    std::string colours;
    CLI::App app{"tolm: the phonetic spelling dictionary", "tolm"};
    app.set_help_flag("-h,--help");
    app.add_flag("-V,--version", line.version);
    app.add_option("-d,--dictionary", line.dictionary);
    app.add_option("-w,--word", line.word);
    app.add_option("--colours", colours)->check(CLI::IsMember({"T", "B", "R"}));
    app.add_flag("--copy", line.copy);
    app.add_option("--esc-wait", line.escape_wait_ms)
        ->check(CLI::Range(0, max_escape_wait_ms))
        ->option_text("MS");
    // Takes every argument no option claims, including all after "--".
    app.add_option("arguments", line.dos_arguments);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        line.help = true;
        return line;
    } catch (const CLI::ParseError& e) {
        line.error = e.what();
        return line;
    }
    // "-d ''" is counted but leaves dictionary empty, which elsewhere means not given, so without
    // this it would be ignored silently.
    if (app.count("--dictionary") > 0 && line.dictionary.empty()) {
        line.error = "--dictionary: the folder is empty";
        return line;
    }
    // The options come after the DOS arguments: when both give a directory or a colour, the
    // later one is taken.
    if (!line.dictionary.empty())
        line.dos_arguments.push_back(std::string(1, dictionary_drive) + ":\\");
    if (!colours.empty()) line.dos_arguments.push_back(colours);
    return line;
}

int escape_wait_ms(const CommandLine& line, const char* escdelay) {
    // -1 means --esc-wait was not given; the range check keeps a given value within 0 to 10000.
    if (line.escape_wait_ms >= 0) return line.escape_wait_ms;
    if (escdelay != nullptr && *escdelay != '\0') {
        char* end = nullptr;
        const long ms = std::strtol(escdelay, &end, 10);
        // Only a whole number in range counts: "25" gives 25, while "25ms" (end left on m), "-1"
        // and "20000" fall to the default, as does an overflow, which strtol returns as LONG_MAX.
        if (*end == '\0' && ms >= 0 && ms <= max_escape_wait_ms) return static_cast<int>(ms);
    }
    return default_escape_wait_ms;
}

std::string usage_text() {
    return "Usage: tolm [OPTIONS] [--] [DOS ARGUMENTS...]\n"
           "Looks up a word typed the way it sounds in a window over the terminal.\n"
           "\n"
           "Options:\n"
           "  -h, --help              show this text and exit\n"
           "  -V, --version           show the version and the dictionary format version\n"
           "  -d, --dictionary DIR    use DIR/tolm.dat (any Linux path)\n"
           "  -w, --word WORD         open the window with WORD looked up\n"
           "      --colours T|B|R     the window's colours\n"
           "      --copy              also copy the word taken with Tab to the terminal's\n"
           "                          clipboard (OSC 52)\n"
           "      --esc-wait MS       how long a lone Esc waits for more bytes before it is\n"
           "                          the Esc key (default $ESCDELAY, else 10); raise it over\n"
           "                          a slow link\n"
           "\n"
           "DOS arguments, as the program has always taken them:\n"
           "  C:\\path or \\path        the folder of tolm.dat (C: is the host's /, \\ the data "
           "drive)\n"
           "  T, B or R               the window's colours\n"
           "  *LETTER                 stay resident over a new shell; Alt+LETTER opens the window\n"
           "\n"
           "Exit status: 0 after a session, 1 damaged dictionary or input ended, 3 dictionary\n"
           "cannot be used, 4 no usable terminal, 64 bad command line; resident: the shell's.\n";
}

// The escape byte becomes the four characters \x1b; bytes from 0x80 up pass unchanged; hex holds
// those four characters and the terminating NUL.
std::string shown_safely(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        out += hex;
    }
    return out;
}

// Checked in order: an empty argument, a backslash start, a colon second and a star need no
// warning; a lone T, B or R is a colour; a longer one starting with those, such as "Tree", is
// taken as its first letter; a path-like one gets the -d hint, anything else the -w hint.
std::string dos_argument_warning(const std::string& argument) {
    if (argument.empty()) return "";
    const char c0 = argument[0];
    const char c1 = argument.size() > 1 ? argument[1] : '\0';
    if (c0 == '\\' || c1 == ':' || c0 == '*') return "";
    const std::string quoted = "'" + argument + "'";
    if (is_colour_letter(c0)) {
        if (argument.size() == 1) return "";
        return "tolm: " + quoted + " is taken as the colour choice " + std::string(1, c0) +
               "; to look a word up use -w " + argument;
    }
    if (looks_like_a_host_path(argument)) {
        return "tolm: " + quoted +
               " is not a directory, a colour or a hot key; to use the dictionary in a folder "
               "use -d " +
               argument;
    }
    return "tolm: " + quoted +
           " is not a directory, a colour or a hot key; to look a word up use -w " + argument;
}

}  // namespace tolm

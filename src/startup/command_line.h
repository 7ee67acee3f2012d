// tolm's Linux options, read in front of the DOS command line:
//
//   tolm [-h] [-V] [-d DIR] [-w WORD] [--colours T|B|R] [--copy] [--esc-wait MS] [--]
//        [DOS ARGUMENTS...]
//
// The DOS arguments (a directory as "C:\path" or "\path", a colour letter, "*" and a hot key
// letter) go to the program's command tail as they are; -d mounts DIR as drive D: and adds "D:\"
// after them, --colours adds its letter, -w types WORD and Enter into the window first.
#pragma once

#include <string>
#include <vector>

namespace tolm {

// The drive -d mounts its folder as.
inline constexpr char dictionary_drive = 'D';

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dictionary;   // -d: a host folder, empty when not given
    std::string word;         // -w: typed into the window first, empty when not given
    bool copy = false;        // --copy: the word taken also goes to the terminal's clipboard
    int escape_wait_ms = -1;  // --esc-wait: milliseconds, -1 when not given
    std::vector<std::string> dos_arguments;
    // Why the command line cannot be used, empty when it can.
    std::string error;
};

// Reads argv. On an unknown option or a missing or bad value, error says so.
CommandLine read_command_line(int argc, const char* const* argv);

// How long a lone Esc waits for the rest of a sequence before it is the Esc key, in
// milliseconds: --esc-wait when given, else escdelay ($ESCDELAY, as curses programs take it) when
// it is a number of milliseconds, else the default.
int escape_wait_ms(const CommandLine& line, const char* escdelay);

// The usage text -h prints.
std::string usage_text();

// text with its control bytes as \xNN, so that an argument quoted in a message cannot command
// the terminal.
std::string shown_safely(const std::string& text);

// A warning for a DOS argument that the DOS rules ignore, or take as a colour although it is
// longer than one letter, with a hint at the option meant; empty when there is nothing to say.
std::string dos_argument_warning(const std::string& argument);

}  // namespace tolm

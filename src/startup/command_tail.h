// The command tail in the program segment prefix: how the host hands the program its arguments,
// and how the program splits them again.
#pragma once

#include <cstddef>

namespace tolm {

struct Pc;

// Longest command tail DOS passes.
inline constexpr std::size_t command_tail_max = 126;
// Most arguments a tail of 126 characters can hold, with entry 0.
inline constexpr int argument_capacity = 65;

// Joins the host's arguments (argv[1] on) with single blanks into the tail at PSP offset 81h,
// its length at 80h and a carriage return behind it. A longer tail is cut at 126 characters.
void write_command_tail(Pc& pc, int argc, const char* const* argv);

// The arguments split from the tail: entry 0 is empty, then the arguments in order.
struct ArgumentList {
    char text[command_tail_max + 2];
    const char* arguments[argument_capacity];
    int count;
};

// Splits the tail as the start-up routine does: a blank over the length byte and a carriage
// return at offset FFh; the tail runs from 81h to the first carriage return or line feed; blanks
// and tabs separate arguments; quotes have no meaning.
void split_command_tail(Pc& pc, ArgumentList& list);

}  // namespace tolm

// Output to a terminal, gathered in a small bounded buffer: text, cursor moves, numbers and the
// parameters of SGR colour sequences. The buffer goes out whenever it would overflow and on
// flush_terminal_writer.
#pragma once

#include <cstddef>

namespace tolm {

// Sends bytes to the terminal.
using TerminalOutput = void (*)(const char* bytes, std::size_t count, void* context);

inline constexpr std::size_t terminal_writer_capacity = 8192;

struct TerminalWriter {
    TerminalOutput output;
    void* output_context;
    char buffer[terminal_writer_capacity];
    std::size_t length;
};

// Which colour an SGR colour parameter sets; the values are the parameters' bases.
enum class ColourLayer { foreground = 30, background = 40 };

// A TerminalOutput that writes the bytes to the file descriptor *context (an int) with
// write_all.
void write_to_fd(const char* bytes, std::size_t count, void* context);

// Starts an empty writer that sends through output with context.
void start_terminal_writer(TerminalWriter& writer, TerminalOutput output, void* context);

// Sends what is gathered.
void flush_terminal_writer(TerminalWriter& writer);

void put_bytes(TerminalWriter& writer, const char* bytes, std::size_t count);
void put_text(TerminalWriter& writer, const char* text);

// The number in decimal.
void put_number(TerminalWriter& writer, int number);

// ";" and the number, as in a list of control sequence parameters.
void put_parameter(TerminalWriter& writer, int number);

// Moves the cursor to row, column (from 0).
void move_to(TerminalWriter& writer, int row, int column);

// The SGR parameters, each after a ";", that set layer to ANSI colour index (0-255): 30-37 or
// 40-47 for 0-7, 90-97 or 100-107 for 8-15, 38;5;index or 48;5;index above.
void put_indexed_colour(TerminalWriter& writer, ColourLayer layer, int index);

// The SGR parameters, each after a ";", that set layer to a direct colour.
void put_rgb_colour(TerminalWriter& writer, ColourLayer layer, int red, int green, int blue);

}  // namespace tolm

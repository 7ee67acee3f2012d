/*
 * Gathers bytes in the writer's fixed buffer and hands them to its output function only when the
 * next piece would not fit, or on flush, so the order of the bytes is kept. move_to writes a whole
 * cursor-position sequence, while the colour helpers write only ";"-led SGR parameters built with
 * put_number.
 */
#include "terminal/terminal_writer.h"

#include <cstring>

#include "terminal/fd_write.h"

namespace tolm {

void write_to_fd(const char* bytes, std::size_t count, void* context) {
    // context must point at an int file descriptor.
    write_all(*static_cast<const int*>(context), bytes, count);
}

void start_terminal_writer(TerminalWriter& writer, TerminalOutput output, void* context) {
    writer.output = output;
    writer.output_context = context;
    writer.length = 0;
}

void flush_terminal_writer(TerminalWriter& writer) {
    if (writer.length == 0) return;
    writer.output(writer.buffer, writer.length, writer.output_context);
    writer.length = 0;
}

void put_bytes(TerminalWriter& writer, const char* bytes, std::size_t count) {
    // What is gathered goes out first, so a large piece never overtakes earlier bytes.
    if (writer.length + count > sizeof writer.buffer) flush_terminal_writer(writer);
    // For example 10000 bytes do not fit even an empty 8192-byte buffer and are sent directly.
    if (count > sizeof writer.buffer) {
        // Too big to gather: it goes out as it is, after what came before it.
        writer.output(bytes, count, writer.output_context);
        return;
    }
    std::memcpy(writer.buffer + writer.length, bytes, count);
    writer.length += count;
}

void put_text(TerminalWriter& writer, const char* text) {
    put_bytes(writer, text, std::strlen(text));
}

void put_number(TerminalWriter& writer, int number) {
    // Digits from the last; room for the sign and the ten digits of any int.
    char text[12];
    std::size_t start = sizeof text;
    const bool negative = number < 0;
    // Counted as negative so that the lowest int has a magnitude too.
    int rest = negative ? number : -number;
    do {
        // rest is zero or negative, so rest % 10 is too, and '0' minus it is the digit: 42 gives
        // rest -42, then '2', then rest -4 gives '4'.
        text[--start] = static_cast<char>('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) text[--start] = '-';
    put_bytes(writer, text + start, sizeof text - start);
}

void put_parameter(TerminalWriter& writer, int number) {
    put_text(writer, ";");
    put_number(writer, number);
}

void move_to(TerminalWriter& writer, int row, int column) {
    put_text(writer, "\x1b[");
    // The control sequence counts from 1: row 0, column 0 gives ESC [ 1 ; 1 H.
    put_number(writer, row + 1);
    put_parameter(writer, column + 1);
    put_text(writer, "H");
}

void put_indexed_colour(TerminalWriter& writer, ColourLayer layer, int index) {
    const int base = static_cast<int>(layer);
    // For example foreground index 3 gives ;33, index 9 gives ;91, and background index 200 gives
    // ;48;5;200.
    if (index < 8) {
        put_parameter(writer, base + index);
    } else if (index < 16) {
        put_parameter(writer, base + 60 + index - 8);
    } else {
        put_parameter(writer, base + 8);
        put_parameter(writer, 5);
        put_parameter(writer, index);
    }
}

void put_rgb_colour(TerminalWriter& writer, ColourLayer layer, int red, int green, int blue) {
    // For example foreground 255, 0, 0 gives ;38;2;255;0;0.
    put_parameter(writer, static_cast<int>(layer) + 8);
    put_parameter(writer, 2);
    put_parameter(writer, red);
    put_parameter(writer, green);
    put_parameter(writer, blue);
}

}  // namespace tolm

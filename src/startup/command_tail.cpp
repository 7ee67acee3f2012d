/*
 * Copies the host's arguments into the command tail of the program segment prefix and splits the
 * tail back into arguments the way the start-up routine does.
 */
#include "startup/command_tail.h"

#include "pc/memory.h"
#include "pc/pc.h"

namespace tolm {

namespace {

constexpr std::uint16_t tail_length_offset = 0x80;
constexpr std::uint16_t tail_offset = 0x81;
constexpr std::uint16_t tail_end_offset = 0xFF;

}  // namespace

// Blanks go only between arguments and never past the limit: "C:\x" and "T" give "C:\x T", length
// 6, with the carriage return at 87h.
void write_command_tail(Pc& pc, int argc, const char* const* argv) {
    char tail[command_tail_max];
    std::size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1 && length < command_tail_max) tail[length++] = ' ';
        for (const char* c = argv[i]; *c != '\0' && length < command_tail_max; ++c) {
            tail[length++] = *c;
        }
    }
    copy_to_memory(pc, {psp_segment, tail_offset}, tail, length);
    write_byte(pc, {psp_segment, tail_length_offset}, static_cast<std::uint8_t>(length));
    write_byte(pc, {psp_segment, static_cast<std::uint16_t>(tail_offset + length)}, '\r');
}

void split_command_tail(Pc& pc, ArgumentList& list) {
    // The carriage return at FFh ends the scan within 126 bytes, so text with its NUL always fits.
    write_byte(pc, {psp_segment, tail_length_offset}, ' ');
    write_byte(pc, {psp_segment, tail_end_offset}, '\r');

    std::size_t n = 0;
    for (std::uint16_t at = tail_offset; at <= tail_end_offset; ++at) {
        const char c = static_cast<char>(read_byte(pc, {psp_segment, at}));
        if (c == '\r' || c == '\n') break;
        list.text[n++] = c;
    }
    list.text[n] = '\0';

    list.arguments[0] = "";
    list.count = 1;
    char previous = ' ';
    for (std::size_t i = 0; i < n; ++i) {
        const char c = list.text[i];
        const bool separator = c == ' ' || c == '\t';
        // An argument starts at a non-blank after a blank or tab; previous starts as a blank so a
        // first character counts, and entries past argument_capacity are dropped.
        if (!separator && (previous == ' ' || previous == '\t') && list.count < argument_capacity) {
            list.arguments[list.count++] = list.text + i;
        }
        previous = c;
        if (separator) list.text[i] = '\0';
    }
}

}  // namespace tolm

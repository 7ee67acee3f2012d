/*
 * Copies a block of emulated memory between two segment:offset addresses a 16-bit word at a time,
 * moving an odd byte on its own. The copy direction is chosen from the two offsets so that an
 * overlapping area within one segment is copied without overwriting bytes not yet read.
 */
#include "calls/far_copy.h"

#include "pc/memory.h"

namespace tolm {

namespace {

// The sum is cut to 16 bits, so offset 0xFFFF with index 2 gives offset 0x0001 in the same
// segment.
FarAddress at(std::uint16_t segment, std::uint16_t offset, unsigned index) {
    return FarAddress{segment, static_cast<std::uint16_t>(offset + index)};
}

// One 16-bit move: both bytes are read before either is written.
void move_word(Pc& pc, FarAddress from, FarAddress from_next, FarAddress to, FarAddress to_next) {
    const std::uint8_t first = read_byte(pc, from);
    const std::uint8_t second = read_byte(pc, from_next);
    write_byte(pc, to, first);
    write_byte(pc, to_next, second);
}

}  // namespace

void far_copy(Pc& pc, std::uint16_t count, std::uint16_t source_offset,
              std::uint16_t source_segment, std::uint16_t destination_offset,
              std::uint16_t destination_segment) {
    const unsigned words = count / 2u;
    const bool odd = (count & 1u) != 0;
    auto source = [&](unsigned i) { return at(source_segment, source_offset, i); };
    auto destination = [&](unsigned i) { return at(destination_segment, destination_offset, i); };
    if (source_offset < destination_offset) {
        // From the last word down, then the odd first byte.
        for (unsigned k = 1; k <= words; ++k) {
            // With count 5 the words start at 3 and then at 1, and byte 0 is moved last.
            const unsigned i = count - 2u * k;
            move_word(pc, source(i), source(i + 1), destination(i), destination(i + 1));
        }
        if (odd) write_byte(pc, destination(0), read_byte(pc, source(0)));
        return;
    }
    for (unsigned w = 0; w < words; ++w) {
        const unsigned i = 2u * w;
        move_word(pc, source(i), source(i + 1), destination(i), destination(i + 1));
    }
    // Going upward with count 5, the words start at 0 and at 2, and byte 4 goes last.
    if (odd) write_byte(pc, destination(count - 1u), read_byte(pc, source(count - 1u)));
}

}  // namespace tolm

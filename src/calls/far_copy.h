// Block copy between two far addresses of emulated memory.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

// Copies count bytes from source_segment:source_offset to destination_segment:destination_offset,
// safe for overlapping areas within one segment: from the end when the source offset is below the
// destination offset, else from the start. Only the offsets decide the direction. Offsets wrap
// within their segment as the processor's string moves do.
void far_copy(Pc& pc, std::uint16_t count, std::uint16_t source_offset,
              std::uint16_t source_segment, std::uint16_t destination_offset,
              std::uint16_t destination_segment);

}  // namespace tolm

// The scan's reading of the slot area: chunks of up to 600 slots into the candidate buffer.
#pragma once

#include <cstdint>

#include "dict/file_service.h"
#include "lookup/lookup_state.h"

namespace tolm {

// Reads the next chunk from the position of handle into buffer and returns the number of slots
// to examine, 0 at the end of the file (or when a read fails). From a full chunk the last entry
// is given back, its head slot included, by moving the file position back over it, so that the
// next chunk begins with it whether or not the read cut it: every entry is examined once, whole.
// A NUL is stored behind the last slot kept, so entry_size never counts slots beyond them.
std::int16_t read_scan_chunk(FileService& files, std::int16_t handle, CandidateBuffer& buffer);

}  // namespace tolm

#include "lookup/scan_reader.h"

namespace tolm {

std::int16_t read_scan_chunk(FileService& files, std::int16_t handle, CandidateBuffer& buffer) {
    const std::int32_t got =
        files.read(handle, buffer.slots, static_cast<std::uint16_t>(slot_size * candidate_slots));
    if (got <= 0) return 0;
    int n = got / static_cast<std::int32_t>(slot_size);
    if (n == 0) return 0;
    if (n == candidate_slots) {
        // The first slot always stays, so that every chunk moves the scan on, even in a damaged
        // file whose chunk holds no other head slot.
        while (n > 1 && !buffer.is_head(n - 1)) --n;
        if (n > 1) --n;
        // One move back over all the slots given back.
        files.seek(handle, -static_cast<std::int32_t>(slot_size) * (candidate_slots - n), 1);
    }
    buffer.slot(n)[0] = 0;
    return static_cast<std::int16_t>(n);
}

}  // namespace tolm

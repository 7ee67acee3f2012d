/*
 * Serves one already opened file from a byte vector. hold_file reads the whole file through a
 * FileService in chunks and records its handle. After that, seek and read on that handle work on
 * the vector, while other handles, and every open and close, go to the fallback service.
 * hold_in_memory does this for a dictionary's database handle.
 */
#include "memory_files.h"

#include <algorithm>
#include <cstring>

namespace tolm {

std::int16_t MemoryFiles::open(const char* path) {
    return fallback.open(path);
}

std::int32_t MemoryFiles::seek(std::int16_t h, std::int32_t offset, int origin) {
    if (h != handle) return fallback.seek(h, offset, origin);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // Origin 0 counts from the start, 1 from the current position, and any other value from the
    // end. With a size of 100, origin 2 and offset -10, the position becomes 90.
    const std::int64_t to = (origin == 0 ? 0 : origin == 1 ? at : size) + offset;
    // Positions before the start or beyond INT32_MAX are refused with -1 and leave the position
    // unchanged.
    if (to < 0 || to > INT32_MAX) return -1;
    at = to;
    return static_cast<std::int32_t>(at);
}

std::int32_t MemoryFiles::read(std::int16_t h, void* buffer, std::uint16_t count) {
    if (h != handle) return fallback.read(h, buffer, count);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // At or past the end, size minus at is zero or negative, so the read returns 0 bytes.
    const std::int64_t n = std::max<std::int64_t>(0, std::min<std::int64_t>(count, size - at));
    if (n > 0) std::memcpy(buffer, bytes.data() + at, static_cast<std::size_t>(n));
    at += n;
    return static_cast<std::int32_t>(n);
}

std::int16_t MemoryFiles::close(std::int16_t h) {
    return fallback.close(h);
}

bool hold_file(FileService& source, std::int16_t h, MemoryFiles& memory) {
    if (h < 0) return false;
    const std::int32_t size = source.seek(h, 0, 2);
    if (size < 0 || source.seek(h, 0, 0) != 0) return false;
    memory.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < memory.bytes.size()) {
        const auto chunk =
            static_cast<std::uint16_t>(std::min<std::size_t>(memory.bytes.size() - done, 32768));
        const std::int32_t n = source.read(h, memory.bytes.data() + done, chunk);
        if (n <= 0) {
            memory.bytes.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The handle is recorded only after every byte has been read. From then on, seek and read on
    // it are served from memory, starting at position 0.
    memory.handle = h;
    memory.at = 0;
    return true;
}

bool hold_in_memory(DictionaryFile& file, MemoryFiles& memory) {
    return hold_file(file.files, file.db->database_handle, memory);
}

}  // namespace tolm

// The four file calls the dictionary reader makes. The program routes them through the DOS
// services of its emulated PC; the dictionary tool and tests use host files directly.
#pragma once

#include <cstdint>

namespace tolm {

struct FileService {
    // Opens path, a regular file, for reading in binary mode; returns a handle, or -1 (also for a
    // folder, FIFO or device).
    virtual std::int16_t open(const char* path) = 0;
    // Moves the position of handle: origin 0 from the start, 1 from the current position, 2 from
    // the end.
    // Returns the new position, or -1.
    virtual std::int32_t seek(std::int16_t handle, std::int32_t offset, int origin) = 0;
    // Reads up to count bytes; returns the number read (0 at the end), or -1.
    virtual std::int32_t read(std::int16_t handle, void* buffer, std::uint16_t count) = 0;
    // Closes handle; returns 0, or -1.
    virtual std::int16_t close(std::int16_t handle) = 0;

  protected:
    ~FileService() = default;
};

}  // namespace tolm

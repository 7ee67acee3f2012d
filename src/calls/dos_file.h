// The program's file calls over DOS (INT 21h of the given emulated PC).
//
// Each call raises INT 21h with its own registers (the program's RegisterBlock is left alone).
// Paths and data pass through the DOS transfer area in emulated memory, as they would through a
// buffer of the program on a PC. Failures give -1; the DOS error code is not kept.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

// Opens a file for reading (INT 21h 3Dh, AL=0); returns the handle, or -1.
std::int16_t dos_open(Pc& pc, const char* dos_path);

// Moves the file position (INT 21h 42h), origin 0 from the start, 1 from the current position,
// 2 from the end; returns the new position, or -1.
std::int32_t dos_seek(Pc& pc, std::int16_t handle, std::int32_t offset, int origin);

// Reads up to count bytes into buffer (INT 21h 3Fh); returns the number read (0 at end of file),
// or -1.
std::int32_t dos_read(Pc& pc, std::int16_t handle, void* buffer, std::uint16_t count);

// Closes the handle (INT 21h 3Eh); returns 0, or -1.
std::int16_t dos_close(Pc& pc, std::int16_t handle);

}  // namespace tolm

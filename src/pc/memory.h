// Real-mode memory of the emulated PC: 1 MiB of bytes addressed by segment and offset.
//
// A far address means what it means on a PC: linear address = segment * 16 + offset, wrapping at
// 1 MiB. All accessors wrap the same way, so no access can leave the memory array.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

struct Pc;

inline constexpr std::size_t memory_size = 0x100000;

struct FarAddress {
    std::uint16_t segment;
    std::uint16_t offset;
};

inline bool operator==(FarAddress a, FarAddress b) {
    return a.segment == b.segment && a.offset == b.offset;
}

// Where things live. The program's segments lie where DOS would load a small program; the DOS
// transfer segment is a 64 KiB area below the top of memory that the file calls move data through.
inline constexpr std::uint16_t psp_segment = 0x1000;
inline constexpr std::uint16_t program_code_segment = 0x1010;
inline constexpr std::uint16_t program_data_segment = 0x2000;
inline constexpr std::uint16_t dos_transfer_segment = 0x9000;
inline constexpr std::uint16_t memory_top_segment = 0xA000;
inline constexpr std::uint16_t mono_video_segment = 0xB000;
inline constexpr std::uint16_t colour_video_segment = 0xB800;

// The linear address of a far address.
constexpr std::uint32_t linear_address(FarAddress address) {
    return ((static_cast<std::uint32_t>(address.segment) << 4) + address.offset) &
           (memory_size - 1);
}

std::uint8_t read_byte(const Pc& pc, FarAddress address);
void write_byte(Pc& pc, FarAddress address, std::uint8_t value);

// Little-endian words; the second byte is the next linear address.
std::uint16_t read_word(const Pc& pc, FarAddress address);
void write_word(Pc& pc, FarAddress address, std::uint16_t value);

// Block moves between host buffers and emulated memory over consecutive linear addresses.
void copy_to_memory(Pc& pc, FarAddress destination, const void* source, std::size_t count);
void copy_from_memory(const Pc& pc, FarAddress source, void* destination, std::size_t count);

}  // namespace tolm

/*
 * Reads and writes the Pc's 1 MiB byte array through far addresses. Every access first turns the
 * address into a linear index with linear_address. Word and block moves then wrap each following
 * byte back to linear 0 at the top of memory.
 */
#include "pc/memory.h"

#include <cstring>

#include "pc/pc.h"

namespace tolm {

namespace {

// memory_size is a power of two, so masking with memory_size - 1 keeps the low 20 bits: 0xFFFFF +
// 1 becomes 0.
std::uint32_t wrap(std::uint32_t linear) {
    return linear & (memory_size - 1);
}

}  // namespace

std::uint8_t read_byte(const Pc& pc, FarAddress address) {
    return pc.memory[linear_address(address)];
}

void write_byte(Pc& pc, FarAddress address, std::uint8_t value) {
    pc.memory[linear_address(address)] = value;
}

std::uint16_t read_word(const Pc& pc, FarAddress address) {
    const std::uint32_t at = linear_address(address);
    // The low byte comes from the address and the high byte from the next one, so a word at
    // FFFF:000F takes its high byte from linear 0.
    return static_cast<std::uint16_t>(pc.memory[at] | (pc.memory[wrap(at + 1)] << 8));
}

void write_word(Pc& pc, FarAddress address, std::uint16_t value) {
    const std::uint32_t at = linear_address(address);
    pc.memory[at] = static_cast<std::uint8_t>(value & 0xFF);
    pc.memory[wrap(at + 1)] = static_cast<std::uint8_t>(value >> 8);
}

void copy_to_memory(Pc& pc, FarAddress destination, const void* source, std::size_t count) {
    const auto* from = static_cast<const std::uint8_t*>(source);
    std::uint32_t at = linear_address(destination);
    while (count > 0) {
        // Copies up to the top of memory, then restarts at linear 0 for the rest; a count above
        // memory_size goes round more than once.
        const std::size_t piece = count < memory_size - at ? count : memory_size - at;
        std::memcpy(pc.memory + at, from, piece);
        from += piece;
        count -= piece;
        at = 0;
    }
}

void copy_from_memory(const Pc& pc, FarAddress source, void* destination, std::size_t count) {
    auto* to = static_cast<std::uint8_t*>(destination);
    std::uint32_t at = linear_address(source);
    while (count > 0) {
        // Splits the copy at the top of memory the same way copy_to_memory does.
        const std::size_t piece = count < memory_size - at ? count : memory_size - at;
        std::memcpy(to, pc.memory + at, piece);
        to += piece;
        count -= piece;
        at = 0;
    }
}

}  // namespace tolm

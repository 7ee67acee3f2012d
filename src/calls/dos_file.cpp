/*
 * Implements the program's file calls by filling fresh CPU registers, pointing DS:DX at the DOS
 * transfer area and raising the DOS interrupt on the emulated PC. A path is copied into the
 * transfer area before open, and read data is copied out of it afterwards. The transfer area is
 * therefore shared scratch space that each call may overwrite. A set carry flag on return marks
 * failure and becomes -1.
 */
#include "calls/dos_file.h"

#include <cstring>

#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/memory.h"
#include "pc/pc.h"

namespace tolm {

namespace {

constexpr FarAddress transfer_area{dos_transfer_segment, 0};

// Every call gets AH = function, AL = al and DS:DX at the transfer area, whether the function uses
// DS:DX or not; all other registers start at zero.
CpuRegisters dos_call(std::uint8_t function, std::uint8_t al) {
    CpuRegisters registers{};
    registers.ax = make_word(function, al);
    registers.ds = transfer_area.segment;
    registers.dx = transfer_area.offset;
    return registers;
}

}  // namespace

std::int16_t dos_open(Pc& pc, const char* dos_path) {
    // A path too long for DOS goes in without its NUL, and DOS refuses it.
    const std::size_t length = std::strlen(dos_path);
    // A 5-character path copies 6 bytes, its NUL included. A path of dos_path_capacity characters
    // or more copies exactly dos_path_capacity bytes.
    const std::size_t copied = length < dos_path_capacity ? length + 1 : dos_path_capacity;
    copy_to_memory(pc, transfer_area, dos_path, copied);
    CpuRegisters registers = dos_call(dos_function::open, 0);
    raise_interrupt(pc, dos_interrupt, registers);
    if (registers.carry) return -1;
    return static_cast<std::int16_t>(registers.ax);
}

std::int32_t dos_seek(Pc& pc, std::int16_t handle, std::int32_t offset, int origin) {
    // Any origin other than 0, 1 or 2 fails before DOS is called.
    if (origin < 0 || origin > 2) return -1;
    CpuRegisters registers = dos_call(dos_function::seek, static_cast<std::uint8_t>(origin));
    // The signed offset is split as an unsigned 32-bit value: 0x00012345 gives CX = 0x0001 and DX
    // = 0x2345, and -1 gives 0xFFFF in both.
    const auto distance = static_cast<std::uint32_t>(offset);
    registers.bx = static_cast<std::uint16_t>(handle);
    registers.cx = static_cast<std::uint16_t>(distance >> 16);
    registers.dx = static_cast<std::uint16_t>(distance & 0xFFFF);
    raise_interrupt(pc, dos_interrupt, registers);
    if (registers.carry) return -1;
    // The new position comes back in DX:AX, with the high word in DX.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(registers.dx) << 16) |
                                     registers.ax);
}

std::int32_t dos_read(Pc& pc, std::int16_t handle, void* buffer, std::uint16_t count) {
    CpuRegisters registers = dos_call(dos_function::read, 0);
    registers.bx = static_cast<std::uint16_t>(handle);
    registers.cx = count;
    raise_interrupt(pc, dos_interrupt, registers);
    if (registers.carry) return -1;
    // The count DOS reports is capped at count before copying, so buffer never receives more than
    // count bytes from the transfer area.
    const std::uint16_t read = registers.ax < count ? registers.ax : count;
    copy_from_memory(pc, transfer_area, buffer, read);
    return read;
}

std::int16_t dos_close(Pc& pc, std::int16_t handle) {
    CpuRegisters registers = dos_call(dos_function::close, 0);
    registers.bx = static_cast<std::uint16_t>(handle);
    raise_interrupt(pc, dos_interrupt, registers);
    return registers.carry ? -1 : 0;
}

}  // namespace tolm

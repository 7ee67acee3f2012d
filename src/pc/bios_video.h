// The emulated BIOS video service (INT 10h) over text video memory.
//
// Modes 3 (80x25 colour, video memory at B800h) and 7 (80x25 monochrome, at B000h) are drawn; each
// has eight pages of 4096 bytes, a cursor per page and one cursor shape. Functions: 00h set mode
// (3 or 7), 01h cursor shape, 02h set cursor, 03h read cursor, 06h scroll up or clear a rectangle,
// 09h write character and attribute, 0Eh teletype, 0Fh read mode. Any other mode number can be
// stored (tests use it for a graphics mode); in such a mode 06h, 09h and 0Eh draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/memory.h"

namespace tolm {

struct Pc;
struct CpuRegisters;

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;
inline constexpr int video_page_count = 8;
inline constexpr std::size_t video_page_bytes = 0x1000;
// Bytes of one 80x25 page in use: a character and an attribute per cell.
inline constexpr std::size_t text_page_bytes = text_columns * text_rows * 2;

// The INT 10h functions, in AH.
namespace video_function {
inline constexpr std::uint8_t set_mode = 0x00;
inline constexpr std::uint8_t cursor_shape = 0x01;
inline constexpr std::uint8_t set_cursor = 0x02;
inline constexpr std::uint8_t read_cursor = 0x03;
inline constexpr std::uint8_t scroll_up = 0x06;
inline constexpr std::uint8_t write_cells = 0x09;
inline constexpr std::uint8_t teletype = 0x0E;
inline constexpr std::uint8_t read_mode = 0x0F;
}  // namespace video_function

struct CursorPosition {
    std::uint8_t row;
    std::uint8_t column;
};

struct BiosVideo {
    std::uint8_t mode;
    std::uint8_t active_page;
    CursorPosition cursor[video_page_count];
    // Start scan line in the high byte, end scan line in the low byte.
    std::uint16_t cursor_shape;
    // Bells rung by the teletype so far; the terminal side rings one for each new one.
    std::uint32_t bell_count;
};

// Puts the video BIOS into mode 3 with blank pages, as after power-on.
void reset_bios_video(Pc& pc);

// The INT 10h service; installed at bios_video_entry.
void bios_video_service(Pc& pc, CpuRegisters& registers, void* context);

// 1 for the modes this BIOS draws (3 and 7).
bool is_drawn_mode(std::uint8_t mode);

// Address of the first cell of page in the current mode's video memory.
FarAddress video_page_address(const Pc& pc, int page);

// The text_page_bytes of a page as characters and attributes, row by row.
const std::uint8_t* video_page_cells(const Pc& pc, int page);

// 1 when a cursor shape shows no cursor: the hide bit (20h of the start line) set, or a start
// line below the end line.
bool cursor_shape_hidden(std::uint16_t shape);

}  // namespace tolm

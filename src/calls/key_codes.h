// Key codes: every key the program reads becomes one byte.
//
// A key whose BIOS character is not 0 keeps its character; a key with character 0 is looked up by
// its scan code in scan_code_table, 255 (key_other) when it is not there.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

using KeyCode = std::uint8_t;

inline constexpr KeyCode key_right = 28;
inline constexpr KeyCode key_left = 29;
inline constexpr KeyCode key_up = 30;
inline constexpr KeyCode key_down = 31;
inline constexpr KeyCode key_delete = 207;
inline constexpr KeyCode key_other = 255;

struct ScanCodePair {
    std::uint8_t scan_code;
    KeyCode key_code;
};

// Searched from the first pair on; the closing pair (0, 255) ends the table.
inline constexpr ScanCodePair scan_code_table[] = {
    {0x48, key_up}, {0x50, key_down},   {0x4B, key_left}, {0x4D, key_right}, {0x47, 200},
    {0x4F, 201},    {0x49, 202},        {0x51, 203},      {0x77, 204},       {0x75, 205},
    {0x52, 206},    {0x53, key_delete}, {0x73, 209},      {0x74, 208},       {0x3B, 210},
    {0x3C, 211},    {0x3D, 212},        {0x3E, 213},      {0x3F, 214},       {0x40, 215},
    {0x41, 216},    {0x42, 217},        {0x43, 218},      {0x44, 219},       {0, key_other},
};

// The KeyCode of a BIOS key word (scan code in the high byte, character in the low byte).
KeyCode key_code_of(std::uint16_t key_word);

// Waits for a key (INT 16h function 00h) and returns its KeyCode.
KeyCode read_key(Pc& pc);

// 0 when no key waits (INT 16h function 01h); otherwise reads it as read_key does.
KeyCode poll_key(Pc& pc);

}  // namespace tolm

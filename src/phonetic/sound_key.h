// Sound keys and the two phonetic alphabets they are computed with. The dictionary file is indexed
// by these keys, so both alphabets are part of its format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

// A NUL-terminated string of phonetic symbols: at most 21 symbols in 22 bytes.
inline constexpr std::size_t phonetic_code_size = 22;
using PhoneticCode = char[phonetic_code_size];

// 400 * i1 + 20 * i2 + i3 from the first three symbols of a consonant code; 0..27978.
using SoundKey = std::uint16_t;

// Symbols that may follow the first one in a consonant code, in key order.
inline constexpr char consonant_alphabet[] = "b!kdfghjlmnprtvwsx";
// Symbols that may stand first in a consonant code, in key order (69 bytes and a NUL).
inline constexpr char lead_alphabet[] = {
    0x61, 0x3F, 0x4B, 0x62, 0x15, 0x14, 0x21, 0x6B, 0x46, 0x5B,  //  1..10: a <ant> <app> b ...
    0x5D, 0x29, 0x12, 0x64, 0x0E, 0x65, 0x66, 0x41, 0x43, 0x47,  // 11..20
    0x4C, 0x6A, 0x67, 0x4A, 0x18, 0x2C, 0x68, 0x49, 0x69, 0x40,  // 21..30
    0x7E, 0x23, 0x6C, 0x6D, 0x17, 0x24, 0x25, 0x6E, 0x26, 0x6F,  // 31..40
    0x2A, 0x2D, 0x70, 0x3A, 0x5E, 0x5F, 0x2B, 0x3D, 0x16, 0x72,  // 41..50
    0x73, 0x27, 0x60, 0x3B, 0x53, 0x59, 0x5A, 0x74, 0x2F, 0x3C,  // 51..60
    0x3E, 0x75, 0x7B, 0x7D, 0x76, 0x77, 0x79, 0x78, 0x7A,        // 61..69: ... y x z
    0x00,
};

// Key of a consonant code: the first symbol ranked in lead_alphabet, the second and third in
// consonant_alphabet; a missing or unknown symbol counts 0 but keeps its place.
SoundKey make_sound_key(const char* code);

}  // namespace tolm

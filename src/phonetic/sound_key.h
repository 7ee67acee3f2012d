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
extern const char consonant_alphabet[];
// Symbols that may stand first in a consonant code, in key order (69 bytes and a NUL).
extern const char lead_alphabet[];

// Key of a consonant code: the first symbol ranked in lead_alphabet, the second and third in
// consonant_alphabet; a missing or unknown symbol counts 0 but keeps its place.
SoundKey make_sound_key(const char* code);

}  // namespace tolm

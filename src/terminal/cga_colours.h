// The CGA colour order of PC attributes against the ANSI colour order of terminals.
//
// Both have eight colours, the bright ones 8 higher; they differ in which of the low three bits
// is red and which is blue, so the one table maps either way.
#pragma once

namespace tolm {

// The ANSI colour (0-15) that shows CGA colour cga (0-15).
constexpr int ansi_of_cga(int cga);

// The CGA colour (0-15) of ANSI colour ansi (0-15).
constexpr int cga_of_ansi(int ansi);

// ANSI colour of each CGA colour 0-7: black, blue, green, cyan, red, magenta, brown, light grey.
inline constexpr int cga_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int ansi_of_cga(int cga) {
    return (cga & 8) | cga_to_ansi[cga & 7];
}

// Swapping red and blue is its own inverse.
constexpr int cga_of_ansi(int ansi) {
    return ansi_of_cga(ansi);
}

}  // namespace tolm

// The window's colours: four bytes from which every attribute on the screen is made, each
// attribute a fixed base value XOR one of the masks, or window_attribute itself.
#pragma once

#include <cstdint>

namespace tolm {

struct ColourScheme {
    std::uint8_t banner_mask;
    std::uint8_t text_mask;
    std::uint8_t window_attribute;
    std::uint8_t field_mask;
};

// Light green on blue, help lines light cyan, banner light red, captions bright white, scan hits
// yellow, the next-word field yellow on red.
inline constexpr ColourScheme default_colour_scheme{0x00, 0x00, 0x1A, 0x00};

// Applies a colour option: 'T', 'B' or 'R' overwrite the bytes they set and leave the others.
// Returns false, changing nothing, for any other character.
bool apply_colour_option(ColourScheme& scheme, char option);

// The attributes of the window's elements.
// Banner line.
std::uint8_t banner_attribute(const ColourScheme& scheme);
// Title, mode lines, match marker, results, entry count, scan instructions and glosses.
std::uint8_t text_attribute(const ColourScheme& scheme);
// Command help lines.
std::uint8_t help_attribute(const ColourScheme& scheme);
// Head words found by a scan.
std::uint8_t hit_attribute(const ColourScheme& scheme);
// Captions and status words.
std::uint8_t caption_attribute(const ColourScheme& scheme);
// The next-word field.
std::uint8_t field_attribute(const ColourScheme& scheme);

}  // namespace tolm

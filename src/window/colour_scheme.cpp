/*
 * Turns a one-letter colour option into masks, and makes each screen attribute by XORing a fixed
 * base with one of them.
 */
#include "window/colour_scheme.h"

namespace tolm {

// Options only overwrite, so they can be applied one after another; only 'R' sets field_mask.
bool apply_colour_option(ColourScheme& scheme, char option) {
    switch (option) {
        case 'T':
            scheme.text_mask = 0x70;
            scheme.banner_mask = 0x77;
            scheme.window_attribute = 0x6E;
            return true;
        case 'B':
            scheme.text_mask = 0x10;
            scheme.banner_mask = 0x10;
            scheme.window_attribute = 0x0E;
            return true;
        case 'R':
            scheme.text_mask = 0x50;
            scheme.banner_mask = 0x5B;
            scheme.window_attribute = 0x4E;
            scheme.field_mask = 0x50;
            return true;
        default:
            return false;
    }
}

std::uint8_t banner_attribute(const ColourScheme& scheme) {
    // With the default masks of 0 the bases themselves are the attributes: banner 0x1C, text 0x1A;
    // 'B' sets text_mask 0x10, so text becomes 0x0A.
    return scheme.banner_mask ^ 0x1C;
}

std::uint8_t text_attribute(const ColourScheme& scheme) {
    return scheme.text_mask ^ 0x1A;
}

std::uint8_t help_attribute(const ColourScheme& scheme) {
    return scheme.text_mask ^ 0x1B;
}

std::uint8_t hit_attribute(const ColourScheme& scheme) {
    return scheme.text_mask ^ 0x1E;
}

std::uint8_t caption_attribute(const ColourScheme& scheme) {
    return scheme.text_mask ^ 0x1F;
}

std::uint8_t field_attribute(const ColourScheme& scheme) {
    // The default gives 0x4E; 'R' gives 0x50 ^ 0x4E = 0x1E.
    return scheme.field_mask ^ 0x4E;
}

}  // namespace tolm

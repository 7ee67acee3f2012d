/*
 * Builds BIOS key words, with the shift flags held, for characters, Ctrl and Alt combinations and
 * extended keys, from tables of a US layout, and types text into a Pc through push_key.
 * key_for_character handles control characters itself and passes Ctrl-letter codes to
 * ctrl_key_for_character. For keys without a Ctrl code, ctrl_key_for_character falls back to
 * key_for_character. Printable characters are looked up in the key-cap table by their plain or
 * shifted character. extended_key picks one of four scan codes by the flags.
 */
#include "pc/us_keyboard.h"

namespace tolm {

namespace {

// One printable key: its character without and with Shift, and the scan code that both share.
struct KeyCap {
    char plain;
    char shifted;
    std::uint8_t scan_code;
};

// Every key that types a printable character, row by row.
constexpr KeyCap key_caps[] = {
    {'`', '~', 0x29},  {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A},
    {'0', ')', 0x0B},  {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11},
    {'e', 'E', 0x12},  {'r', 'R', 0x13},  {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16},
    {'i', 'I', 0x17},  {'o', 'O', 0x18},  {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'\\', '|', 0x2B}, {'a', 'A', 0x1E},  {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21},
    {'g', 'G', 0x22},  {'h', 'H', 0x23},  {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26},
    {';', ':', 0x27},  {'\'', '"', 0x28}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35},  {' ', ' ', 0x39},
};

// Scan codes of the extended keys: plain, with Shift, with Ctrl, with Alt.
struct ExtendedScanCodes {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// Indexed by the value of ExtendedKey, so the rows must stay in the enum's order.
constexpr ExtendedScanCodes extended_scan_codes[] = {
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x52, 0x52, 0x92, 0xA2},  // insert
    {0x53, 0x53, 0x93, 0xA3},  // delete
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
};

// Control characters that do not come from Ctrl with a letter.
struct ControlKey {
    std::uint8_t character;
    std::uint16_t word;
};

// Each word holds the scan code in the high byte and the control character in the low byte;
// 0x2B1C, for example, uses scan code 2Bh, the backslash key in key_caps.
constexpr ControlKey control_keys[] = {
    {0x00, 0x0300}, {0x1C, 0x2B1C}, {0x1D, 0x1B1D}, {0x1E, 0x071E}, {0x1F, 0x0C1F}, {0x7F, 0x0E7F},
};

// Keys whose character is a control character without Ctrl.
constexpr std::uint16_t backspace_key = 0x0E08;
constexpr std::uint16_t tab_key = 0x0F09;
constexpr std::uint16_t enter_key = 0x1C0D;
constexpr std::uint16_t escape_key = 0x011B;

// Searches in table order and checks plain before shifted, so space, which is the same in both,
// reports unshifted. Characters missing from the table give null and leave shifted untouched.
const KeyCap* find_cap(std::uint8_t character, bool& shifted) {
    for (const KeyCap& cap : key_caps) {
        if (static_cast<std::uint8_t>(cap.plain) == character) {
            shifted = false;
            return &cap;
        }
        if (static_cast<std::uint8_t>(cap.shifted) == character) {
            shifted = true;
            return &cap;
        }
    }
    return nullptr;
}

// For example, scan code 1Eh with 'a' (61h) gives 1E61h.
std::uint16_t key_word(std::uint8_t scan_code, std::uint8_t character) {
    return static_cast<std::uint16_t>((scan_code << 8) | character);
}

bool is_letter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

KeyStroke key_for_character(std::uint8_t character) {
    switch (character) {
        case 0x08:
            return KeyStroke{backspace_key, 0};
        case 0x09:
            return KeyStroke{tab_key, 0};
        case 0x0D:
            return KeyStroke{enter_key, 0};
        case 0x1B:
            return KeyStroke{escape_key, 0};
        case 0x0A:
            return KeyStroke{0x1C0A, shift_ctrl};
        default:
            break;
    }
    for (const ControlKey& control : control_keys) {
        if (control.character == character) return KeyStroke{control.word, shift_ctrl};
    }
    // The remaining codes 01h to 1Ah are Ctrl with a letter: 03h becomes 'c', whose scan code 2Eh
    // gives word 2E03h with Ctrl.
    if (character >= 0x01 && character <= 0x1A) {
        return ctrl_key_for_character(static_cast<std::uint8_t>('a' + character - 1));
    }
    // Characters from 80h on report scan code 0 with the character and no shift flags.
    if (character >= 0x80) return KeyStroke{key_word(0, character), 0};
    bool shifted = false;
    const KeyCap* cap = find_cap(character, shifted);
    // Any other character gives word 0 with no flags.
    if (cap == nullptr) return KeyStroke{0, 0};
    return KeyStroke{key_word(cap->scan_code, character), shifted ? shift_left : std::uint8_t{0}};
}

KeyStroke ctrl_key_for_character(std::uint8_t character) {
    if (is_letter(character)) {
        bool shifted = false;
        const KeyCap* cap = find_cap(character, shifted);
        // Masking with 1Fh gives the same code for either case: 'G' (47h) and 'g' (67h) both give
        // 07h, and the capital also reports left Shift.
        const auto control = static_cast<std::uint8_t>(character & 0x1F);
        const std::uint8_t flags = shifted ? shift_ctrl | shift_left : shift_ctrl;
        return KeyStroke{key_word(cap->scan_code, control), flags};
    }
    switch (character) {
        case '@':
        case '2':
            return KeyStroke{0x0300, shift_ctrl};
        case '\\':
            return KeyStroke{0x2B1C, shift_ctrl};
        case ']':
            return KeyStroke{0x1B1D, shift_ctrl};
        case '[':
            return KeyStroke{0x1A1B, shift_ctrl};
        case '^':
        case '6':
            return KeyStroke{0x071E, shift_ctrl};
        case '_':
        case '-':
            return KeyStroke{0x0C1F, shift_ctrl};
        case ' ':
            return KeyStroke{0x3920, shift_ctrl};
        default:
            break;
    }
    // Other characters keep their plain word and only add Ctrl to the flags; a character without a
    // key yields word 0 with Ctrl set.
    KeyStroke plain = key_for_character(character);
    plain.shift_flags |= shift_ctrl;
    return plain;
}

KeyStroke alt_key_for_character(std::uint8_t character) {
    bool shifted = false;
    const KeyCap* cap = find_cap(character, shifted);
    if (cap == nullptr) return KeyStroke{0, 0};
    const std::uint8_t flags = shifted ? shift_alt | shift_left : shift_alt;
    std::uint8_t scan_code = cap->scan_code;
    // The top-row digits, minus and equals report 78h to 83h with Alt.
    if (scan_code >= 0x02 && scan_code <= 0x0D)
        scan_code = static_cast<std::uint8_t>(0x76 + scan_code);
    // For example, '!' is found as the shifted '1' key, scan 02h, giving word 7800h with Alt and
    // left Shift.
    return KeyStroke{key_word(scan_code, 0), flags};
}

KeyStroke extended_key(ExtendedKey key, std::uint8_t shift_flags) {
    const ExtendedScanCodes& codes = extended_scan_codes[static_cast<std::size_t>(key)];
    std::uint8_t scan_code = codes.plain;
    // The flags come back exactly as given: F1 with Shift and Ctrl gives word 5E00h and keeps both
    // flags.
    if ((shift_flags & shift_alt) != 0) {
        scan_code = codes.alt;
    } else if ((shift_flags & shift_ctrl) != 0) {
        scan_code = codes.ctrl;
    } else if ((shift_flags & (shift_left | shift_right)) != 0) {
        scan_code = codes.shift;
    }
    return KeyStroke{key_word(scan_code, 0), shift_flags};
}

std::size_t type_text(Pc& pc, const char* text) {
    std::size_t typed = 0;
    for (; *text != '\0'; ++text) {
        // A character without a key still pushes word 0; typing stops at the first key push_key
        // refuses, and the rest of text is left untyped.
        if (!push_key(pc, key_for_character(static_cast<std::uint8_t>(*text)))) break;
        ++typed;
    }
    return typed;
}

}  // namespace tolm

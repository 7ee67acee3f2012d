// The keys of a US-layout PC keyboard as the BIOS reports them: key words (scan code in the high
// byte, character in the low byte) with the shift flags held while typing them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/bios_keyboard.h"

namespace tolm {

struct Pc;

// The keys without a character of their own.
enum class ExtendedKey : std::uint8_t {
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// The key that types character: printable characters with their key (and Shift where the
// layout needs it), Enter, Tab, Backspace, Esc, the control characters as Ctrl with a key,
// and characters from 128 on as entered with Alt on the keypad (scan code 0).
KeyStroke key_for_character(std::uint8_t character);

// character's key typed with Ctrl held; for characters that have no Ctrl code, the plain key.
KeyStroke ctrl_key_for_character(std::uint8_t character);

// character's key typed with Alt held: character 0 and the key's scan code (78h to 83h for the
// top-row digits, minus and equals). Characters without a key give word 0.
KeyStroke alt_key_for_character(std::uint8_t character);

// An extended key with the shift flags held (shift_flags decides between the plain, Shift, Ctrl
// and Alt scan codes; Alt first, then Ctrl, then Shift). The character is 0.
KeyStroke extended_key(ExtendedKey key, std::uint8_t shift_flags);

// Types each character of text with key_for_character; stops when the queue is full. Returns the
// number of keys typed.
std::size_t type_text(Pc& pc, const char* text);

}  // namespace tolm

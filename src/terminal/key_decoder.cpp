#include "terminal/key_decoder.h"

#include <termkey.h>

#include <cstring>

#include "base/code_page_437.h"
#include "pc/us_keyboard.h"

namespace tolm {

namespace {

std::uint8_t shift_flags_of(int modifiers) {
    std::uint8_t flags = 0;
    if ((modifiers & TERMKEY_KEYMOD_SHIFT) != 0) flags |= shift_left;
    if ((modifiers & TERMKEY_KEYMOD_CTRL) != 0) flags |= shift_ctrl;
    if ((modifiers & TERMKEY_KEYMOD_ALT) != 0) flags |= shift_alt;
    return flags;
}

KeyStroke with_flags(KeyStroke key, std::uint8_t flags) {
    key.shift_flags |= flags;
    return key;
}

KeyStroke word_key(std::uint16_t word, std::uint8_t flags) {
    return KeyStroke{word, flags};
}

// A typed character with the modifiers the terminal reported.
bool character_key(long code_point, int modifiers, KeyStroke& key) {
    const std::uint8_t flags = shift_flags_of(modifiers);
    std::uint8_t character = 0;
    if (code_point >= 0 && code_point < 0x80) {
        character = static_cast<std::uint8_t>(code_point);
    } else {
        character = code_page_437_of(static_cast<char32_t>(code_point));
        if (character == 0 || (flags & (shift_ctrl | shift_alt)) != 0) return false;
    }
    if ((flags & shift_alt) != 0) {
        key = alt_key_for_character(character);
        key.shift_flags |= flags;
    } else if ((flags & shift_ctrl) != 0) {
        key = ctrl_key_for_character(character);
        key.shift_flags |= flags;
    } else {
        key = with_flags(key_for_character(character), flags);
    }
    return key.word != 0;
}

// Terminal descriptions number the function keys with modifiers on from F13, twelve to a
// group: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
bool function_key(int number, int modifiers, KeyStroke& key) {
    static constexpr int group_modifiers[] = {
        0,
        TERMKEY_KEYMOD_SHIFT,
        TERMKEY_KEYMOD_CTRL,
        TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_SHIFT,
        TERMKEY_KEYMOD_ALT,
        TERMKEY_KEYMOD_ALT | TERMKEY_KEYMOD_SHIFT,
    };
    if (number < 1 || number > 72) return false;
    modifiers |= group_modifiers[(number - 1) / 12];
    number = (number - 1) % 12 + 1;
    const auto which = static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::f1) + number - 1);
    key = extended_key(which, shift_flags_of(modifiers));
    return true;
}

// The keypad keys with Num Lock on give their characters with the keypad's scan codes.
bool keypad_key(TermKeySym sym, std::uint8_t flags, KeyStroke& key) {
    static constexpr std::uint16_t digit_words[10] = {0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34,
                                                      0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};
    if (sym >= TERMKEY_SYM_KP0 && sym <= TERMKEY_SYM_KP9) {
        key = word_key(digit_words[sym - TERMKEY_SYM_KP0], flags);
        return true;
    }
    switch (sym) {
        case TERMKEY_SYM_KPENTER:
            key = word_key(0x1C0D, flags);
            return true;
        case TERMKEY_SYM_KPPLUS:
            key = word_key(0x4E2B, flags);
            return true;
        case TERMKEY_SYM_KPMINUS:
            key = word_key(0x4A2D, flags);
            return true;
        case TERMKEY_SYM_KPMULT:
            key = word_key(0x372A, flags);
            return true;
        case TERMKEY_SYM_KPDIV:
            key = word_key(0x352F, flags);
            return true;
        case TERMKEY_SYM_KPPERIOD:
            key = word_key(0x532E, flags);
            return true;
        case TERMKEY_SYM_KPCOMMA:
            key = word_key(0x532C, flags);
            return true;
        case TERMKEY_SYM_KPEQUALS:
            key = word_key(0x0D3D, flags);
            return true;
        default:
            return false;
    }
}

bool symbol_key(TermKeySym sym, int modifiers, KeyStroke& key) {
    const std::uint8_t flags = shift_flags_of(modifiers);
    const bool alt = (flags & shift_alt) != 0;
    const bool ctrl = (flags & shift_ctrl) != 0;
    const bool shift = (flags & shift_left) != 0;
    switch (sym) {
        case TERMKEY_SYM_BACKSPACE:
        case TERMKEY_SYM_DEL:
            key = word_key(alt ? 0x0E00 : ctrl ? 0x0E7F : 0x0E08, flags);
            return true;
        case TERMKEY_SYM_TAB:
            key = word_key(alt ? 0xA500 : ctrl ? 0x9400 : shift ? 0x0F00 : 0x0F09, flags);
            return true;
        case TERMKEY_SYM_ENTER:
            key = word_key(alt ? 0x1C00 : ctrl ? 0x1C0A : 0x1C0D, flags);
            return true;
        case TERMKEY_SYM_ESCAPE:
            key = word_key(alt ? 0x0100 : 0x011B, flags);
            return true;
        case TERMKEY_SYM_SPACE:
            return character_key(' ', modifiers, key);
        case TERMKEY_SYM_UP:
            key = extended_key(ExtendedKey::up, flags);
            return true;
        case TERMKEY_SYM_DOWN:
            key = extended_key(ExtendedKey::down, flags);
            return true;
        case TERMKEY_SYM_LEFT:
            key = extended_key(ExtendedKey::left, flags);
            return true;
        case TERMKEY_SYM_RIGHT:
            key = extended_key(ExtendedKey::right, flags);
            return true;
        // Home and End come as Find and Select from terminals that send the VT220 sequences.
        case TERMKEY_SYM_HOME:
        case TERMKEY_SYM_FIND:
            key = extended_key(ExtendedKey::home, flags);
            return true;
        case TERMKEY_SYM_END:
        case TERMKEY_SYM_SELECT:
            key = extended_key(ExtendedKey::end, flags);
            return true;
        case TERMKEY_SYM_PAGEUP:
            key = extended_key(ExtendedKey::page_up, flags);
            return true;
        case TERMKEY_SYM_PAGEDOWN:
            key = extended_key(ExtendedKey::page_down, flags);
            return true;
        case TERMKEY_SYM_INSERT:
            key = extended_key(ExtendedKey::insert, flags);
            return true;
        case TERMKEY_SYM_DELETE:
            key = extended_key(ExtendedKey::del, flags);
            return true;
        case TERMKEY_SYM_BEGIN:
            key = word_key(0x4C00, flags);
            return true;
        default:
            return keypad_key(sym, flags, key);
    }
}

bool bios_key_of(const TermKeyKey& decoded, KeyStroke& key) {
    switch (decoded.type) {
        case TERMKEY_TYPE_UNICODE:
            return character_key(decoded.code.codepoint, decoded.modifiers, key);
        case TERMKEY_TYPE_FUNCTION:
            return function_key(decoded.code.number, decoded.modifiers, key);
        case TERMKEY_TYPE_KEYSYM:
            return symbol_key(decoded.code.sym, decoded.modifiers, key);
        default:
            return false;
    }
}

// The length of the control sequence or control string at the start of bytes, framed as
// libtermkey frames them: a CSI runs up to its final byte (40h-7Fh), a DCS or OSC string up to
// BEL, ST or Esc \\. Returns fallback when bytes hold none of them.
std::size_t control_length(const char* bytes, std::size_t count, std::size_t fallback) {
    if (count < 2 || bytes[0] != '\x1b') return fallback;
    const char introducer = bytes[1];
    if (introducer == '[') {
        for (std::size_t i = 2; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte >= 0x40 && byte < 0x80) return i + 1;
        }
        return count;
    }
    if (introducer == 'P' || introducer == ']') {
        for (std::size_t i = 2; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x07 || byte == 0x9C) return i + 1;
            if (byte == 0x1B && i + 1 < count && bytes[i + 1] == '\\') return i + 2;
        }
        return count;
    }
    return fallback;
}

// The bytes libtermkey let go of since room_before was measured, less those of the unit before,
// which it held back.
std::size_t let_go(KeyDecoder& decoder, std::size_t room_before) {
    std::size_t taken = termkey_get_buffer_remaining(decoder.termkey) - room_before;
    const std::size_t earlier = taken < decoder.held_back ? taken : decoder.held_back;
    decoder.held_back -= earlier;
    return taken - earlier;
}

// Fills unit with a decoded key and the input bytes it came from, and drops them from the input.
void take_unit(KeyDecoder& decoder, const TermKeyKey& decoded, std::size_t taken, InputUnit& unit) {
    // The body of a sequence libtermkey does not know, and of a control string, is let go of
    // only on the next call; it belongs to this unit.
    if (decoded.type == TERMKEY_TYPE_UNKNOWN_CSI || decoded.type == TERMKEY_TYPE_DCS ||
        decoded.type == TERMKEY_TYPE_OSC) {
        const std::size_t whole = control_length(decoder.input, decoder.input_length, taken);
        if (whole > taken) decoder.held_back += whole - taken;
        taken = whole;
    }
    if (taken > decoder.input_length) taken = decoder.input_length;
    unit.is_key = bios_key_of(decoded, unit.key);
    std::memcpy(unit.bytes, decoder.input, taken);
    unit.byte_count = taken;
    std::memmove(decoder.input, decoder.input + taken, decoder.input_length - taken);
    decoder.input_length -= taken;
}

}  // namespace

bool open_key_decoder(KeyDecoder& decoder, const char* term) {
    if (term == nullptr || *term == '\0') term = "xterm";
    decoder.termkey = termkey_new_abstract(term, TERMKEY_FLAG_UTF8);
    decoder.input_length = 0;
    decoder.held_back = 0;
    if (decoder.termkey == nullptr) return false;
    if (termkey_set_buffer_size(decoder.termkey, key_decoder_capacity) == 0) {
        close_key_decoder(decoder);
        return false;
    }
    return true;
}

void close_key_decoder(KeyDecoder& decoder) {
    if (decoder.termkey != nullptr) termkey_destroy(decoder.termkey);
    decoder.termkey = nullptr;
}

std::size_t feed_key_decoder(KeyDecoder& decoder, const char* bytes, std::size_t count) {
    const std::size_t room = sizeof decoder.input - decoder.input_length;
    if (count > room) count = room;
    const std::size_t taken = termkey_push_bytes(decoder.termkey, bytes, count);
    std::memcpy(decoder.input + decoder.input_length, bytes, taken);
    decoder.input_length += taken;
    return taken;
}

std::size_t key_decoder_room(const KeyDecoder& decoder) {
    const std::size_t room = termkey_get_buffer_remaining(decoder.termkey);
    const std::size_t own_room = sizeof decoder.input - decoder.input_length;
    return room < own_room ? room : own_room;
}

DecodeResult next_unit(KeyDecoder& decoder, InputUnit& unit) {
    const std::size_t room_before = termkey_get_buffer_remaining(decoder.termkey);
    TermKeyKey decoded{};
    const TermKeyResult result = termkey_getkey(decoder.termkey, &decoded);
    const std::size_t taken = let_go(decoder, room_before);
    switch (result) {
        case TERMKEY_RES_KEY:
            take_unit(decoder, decoded, taken, unit);
            return DecodeResult::key;
        case TERMKEY_RES_AGAIN:
            return DecodeResult::incomplete;
        default:
            return DecodeResult::none;
    }
}

bool flush_unit(KeyDecoder& decoder, InputUnit& unit) {
    const std::size_t room_before = termkey_get_buffer_remaining(decoder.termkey);
    TermKeyKey decoded{};
    const TermKeyResult result = termkey_getkey_force(decoder.termkey, &decoded);
    const std::size_t taken = let_go(decoder, room_before);
    if (result != TERMKEY_RES_KEY) return false;
    take_unit(decoder, decoded, taken, unit);
    return true;
}

DecodeResult next_key(KeyDecoder& decoder, KeyStroke& key) {
    for (;;) {
        InputUnit unit{};
        const DecodeResult result = next_unit(decoder, unit);
        if (result != DecodeResult::key) return result;
        if (unit.is_key) {
            key = unit.key;
            return result;
        }
    }
}

bool flush_key(KeyDecoder& decoder, KeyStroke& key) {
    for (;;) {
        InputUnit unit{};
        if (!flush_unit(decoder, unit)) return false;
        if (unit.is_key) {
            key = unit.key;
            return true;
        }
    }
}

int key_decoder_wait_ms(const KeyDecoder& decoder) {
    return termkey_get_waittime(decoder.termkey);
}

}  // namespace tolm

#include "terminal/key_decoder.h"

#include <termkey.h>

#include <cctype>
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

// Where the next unit of the input ends. libtermkey is given one unit at a time, so that each key
// keeps the bytes it came from, and only units whose shape a key can have: its own framing loses
// bytes around some sequences, and sequences with private markers or intermediate bytes make it
// read uninitialised memory or crash.
struct Frame {
    std::size_t length;  // 0: the input so far may begin a longer unit
    bool may_be_key;     // false: no key has this shape; the unit is passed on undecoded
};

constexpr Frame incomplete_frame{0, false};

bool is_continuation(unsigned char byte) {
    return byte >= 0x80 && byte < 0xC0;
}

// A UTF-8 character; a lead byte without its continuation bytes is a unit of its own, no key.
Frame utf8_frame(const unsigned char* bytes, std::size_t count, bool ended) {
    const unsigned char lead = bytes[0];
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 1;
    if (length == 1) return Frame{1, lead < 0x80};
    std::size_t have = 1;
    while (have < length && have < count && is_continuation(bytes[have])) ++have;
    if (have == length) return Frame{length, true};
    if (have == count && !ended) return incomplete_frame;
    return Frame{have, false};
}

// Whether a control sequence with these parameter bytes and final byte can be a key: keys send
// no parameters, or numbers split by ';', before the final byte (and '~' and 'u' always have a
// number: the terminal library reads the numbers of an earlier sequence otherwise). Mouse reports
// are no keys.
bool key_shaped(const unsigned char* parameters, std::size_t count, unsigned char final_byte) {
    // No key's number has more digits than a code point; the terminal library misreads longer
    // ones.
    constexpr int most_digits = 7;
    if (final_byte == 'M' || final_byte == 'm') return false;
    if (count == 0) return final_byte != '~' && final_byte != 'u';
    int digits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::isdigit(parameters[i]) != 0) {
            if (++digits > most_digits) return false;
        } else if (parameters[i] == ';' && digits > 0) {
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// A control sequence (Esc [ is at bytes[0..1]) up to its final byte (40h-7Eh). The console's
// F1-F5 send Esc [ [ and a letter; the X10 mouse report takes three bytes after Esc [ M. A byte
// that cannot be in a control sequence ends it before that byte.
Frame control_sequence_frame(const unsigned char* bytes, std::size_t count, bool ended) {
    const auto wanting = [&](std::size_t length, bool may_be_key) {
        if (count >= length) return Frame{length, may_be_key};
        return ended ? Frame{count, false} : incomplete_frame;
    };
    if (count == 2) return ended ? Frame{2, true} : incomplete_frame;  // Alt+[
    if (bytes[2] == 'M') return wanting(6, false);
    if (bytes[2] == '[') {
        if (count > 3 && (bytes[3] < 0x40 || bytes[3] > 0x7E)) return Frame{3, false};
        return wanting(4, true);
    }
    for (std::size_t i = 2; i < count; ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x40 && byte <= 0x7E) return Frame{i + 1, key_shaped(bytes + 2, i - 2, byte)};
        if (byte < 0x20 || byte > 0x3F) return Frame{i, false};
    }
    return ended ? Frame{count, false} : incomplete_frame;
}

// A device control or operating system string (Esc P, Esc ]) up to BEL or Esc \. Forced out
// unfinished, Esc P and Esc ] are the Alt key with P or ].
Frame control_string_frame(const unsigned char* bytes, std::size_t count, bool ended) {
    for (std::size_t i = 2; i < count; ++i) {
        if (bytes[i] == 0x07) return Frame{i + 1, false};
        if (bytes[i] != 0x1B) continue;
        if (i + 1 == count) break;
        return bytes[i + 1] == '\\' ? Frame{i + 2, false} : Frame{i, false};
    }
    return ended ? Frame{2, true} : incomplete_frame;
}

Frame unit_frame(const unsigned char* bytes, std::size_t count, bool ended);

// What follows an Esc: a sequence, or the Alt key with the next key.
Frame escape_frame(const unsigned char* bytes, std::size_t count, bool ended) {
    if (count == 1) return ended ? Frame{1, true} : incomplete_frame;
    switch (bytes[1]) {
        case '[':
            return control_sequence_frame(bytes, count, ended);
        case 'O':
            if (count == 2) return ended ? Frame{2, true} : incomplete_frame;
            return Frame{bytes[2] >= 0x40 && bytes[2] <= 0x7E ? 3u : 2u, true};
        case 'P':
        case ']':
            return control_string_frame(bytes, count, ended);
        case 0x1B: {
            // Alt with a sequence (Esc Esc [ A); Esc Esc Esc, and Esc Esc forced out, are Esc keys.
            if (count > 2 && bytes[2] == 0x1B) return Frame{1, true};
            if (count == 2) return ended ? Frame{1, true} : incomplete_frame;
            const Frame rest = unit_frame(bytes + 1, count - 1, ended);
            if (rest.length == 0) return incomplete_frame;
            return Frame{rest.length + 1, rest.may_be_key};
        }
        default: {
            const Frame rest = utf8_frame(bytes + 1, count - 1, ended);
            if (rest.length == 0) return incomplete_frame;
            return Frame{rest.length + 1, rest.may_be_key};
        }
    }
}

// The next unit of count input bytes; ended when no more input follows in time.
Frame unit_frame(const unsigned char* bytes, std::size_t count, bool ended) {
    if (count == 0) return incomplete_frame;
    if (bytes[0] == 0x1B) return escape_frame(bytes, count, ended);
    return utf8_frame(bytes, count, ended);
}

// The key libtermkey decodes from one unit; it is left with no input.
bool decode_key(KeyDecoder& decoder, const char* bytes, std::size_t count, KeyStroke& key) {
    termkey_push_bytes(decoder.termkey, bytes, count);
    TermKeyKey decoded{};
    const bool is_key = termkey_getkey_force(decoder.termkey, &decoded) == TERMKEY_RES_KEY &&
                        bios_key_of(decoded, key);
    TermKeyKey rest{};
    for (std::size_t i = 0;
         i <= count && termkey_getkey_force(decoder.termkey, &rest) == TERMKEY_RES_KEY; ++i) {
    }
    return is_key;
}

// Decodes the next unit of the input into unit; ended forces out one that may go on.
DecodeResult decode_unit(KeyDecoder& decoder, bool ended, InputUnit& unit) {
    if (decoder.input_length == 0) return DecodeResult::none;
    const auto* bytes = reinterpret_cast<const unsigned char*>(decoder.input);
    ended = ended || decoder.input_length == sizeof decoder.input;
    const Frame frame = unit_frame(bytes, decoder.input_length, ended);
    if (frame.length == 0) return DecodeResult::incomplete;
    unit.key = KeyStroke{};
    unit.is_key = frame.may_be_key && decode_key(decoder, decoder.input, frame.length, unit.key);
    std::memcpy(unit.bytes, decoder.input, frame.length);
    unit.byte_count = frame.length;
    std::memmove(decoder.input, decoder.input + frame.length, decoder.input_length - frame.length);
    decoder.input_length -= frame.length;
    return DecodeResult::key;
}

}  // namespace

bool open_key_decoder(KeyDecoder& decoder, const char* term, int wait_ms) {
    if (term == nullptr || *term == '\0') term = "xterm";
    decoder.termkey = termkey_new_abstract(term, TERMKEY_FLAG_UTF8);
    decoder.input_length = 0;
    if (decoder.termkey == nullptr) return false;
    termkey_set_waittime(decoder.termkey, wait_ms);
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
    const std::size_t room = key_decoder_room(decoder);
    if (count > room) count = room;
    std::memcpy(decoder.input + decoder.input_length, bytes, count);
    decoder.input_length += count;
    return count;
}

std::size_t key_decoder_room(const KeyDecoder& decoder) {
    return sizeof decoder.input - decoder.input_length;
}

DecodeResult next_unit(KeyDecoder& decoder, InputUnit& unit) {
    return decode_unit(decoder, false, unit);
}

bool flush_unit(KeyDecoder& decoder, InputUnit& unit) {
    return decode_unit(decoder, true, unit) == DecodeResult::key;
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

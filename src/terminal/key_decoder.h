// Turns a terminal's input bytes into the BIOS keys of a US-layout PC keyboard.
//
// The input is cut here into units (a character, an Esc with what follows it, a control sequence
// or string), and each unit that can be a key is decoded by libtermkey (with the terminal
// description of the given terminal type and the common xterm sequences). Each decoded key becomes
// a key word with the PC scan code and the shift flags of the key: letters, digits, punctuation,
// Enter, Esc, Backspace, Tab, arrows, Home, End, Page Up and Down, Insert, Delete, F1-F12, keypad
// keys, and their Shift, Ctrl and Alt forms. Non-ASCII characters become their code page 437
// codes. Input that stands for no PC key (mouse reports, unknown sequences, characters outside
// code page 437) is dropped.
#pragma once

#include <cstddef>

#include "pc/bios_keyboard.h"

struct TermKey;

namespace tolm {

// Input bytes the decoder holds at most.
inline constexpr std::size_t key_decoder_capacity = 256;

struct KeyDecoder {
    TermKey* termkey;
    // The input taken and not yet decoded, in order, so that each decoded unit can give the
    // bytes it came from.
    char input[key_decoder_capacity];
    std::size_t input_length;
};

enum class DecodeResult {
    key,         // a key was decoded
    none,        // no input is left
    incomplete,  // the input so far may begin a longer sequence (a lone Esc, for one)
};

// How long an incomplete sequence (a lone Esc, for one) waits for its rest by default, in
// milliseconds: the bytes of one key from a local terminal come in far sooner.
inline constexpr int default_escape_wait_ms = 10;

// Starts a decoder for terminal type term ("xterm" when null or empty) that waits wait_ms for
// the rest of an incomplete sequence; false when it fails.
bool open_key_decoder(KeyDecoder& decoder, const char* term, int wait_ms = default_escape_wait_ms);
void close_key_decoder(KeyDecoder& decoder);

// Takes as many of count input bytes as there is room for; returns the number taken.
std::size_t feed_key_decoder(KeyDecoder& decoder, const char* bytes, std::size_t count);

// Room left for input bytes.
std::size_t key_decoder_room(const KeyDecoder& decoder);

// Decodes the next key of the input taken so far.
DecodeResult next_key(KeyDecoder& decoder, KeyStroke& key);

// Decodes an incomplete sequence as it stands once no more input follows in time (a lone Esc is
// the Esc key); false when there was none.
bool flush_key(KeyDecoder& decoder, KeyStroke& key);

// One piece of the input as the terminal sent it: a PC key, or bytes that stand for none.
struct InputUnit {
    bool is_key;
    KeyStroke key;
    // The input bytes it was decoded from.
    char bytes[key_decoder_capacity];
    std::size_t byte_count;
};

// Decodes the next unit of the input taken so far. DecodeResult::key when one was decoded (then
// unit tells whether it is a PC key and which bytes it took), else none or incomplete as for
// next_key. Unlike next_key it stops at input that is no PC key, so that every byte is accounted
// for.
DecodeResult next_unit(KeyDecoder& decoder, InputUnit& unit);

// Decodes an incomplete sequence as it stands, as flush_key does, into unit; false when there
// was none.
bool flush_unit(KeyDecoder& decoder, InputUnit& unit);

// How long to wait for the rest of an incomplete sequence, in milliseconds.
int key_decoder_wait_ms(const KeyDecoder& decoder);

}  // namespace tolm

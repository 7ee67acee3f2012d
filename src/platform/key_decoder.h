// Turns a terminal's input bytes into the BIOS keys of a US-layout PC keyboard.
//
// The escape sequences are decoded by libtermkey (with the terminal description of the given
// terminal type and the common xterm sequences); each decoded key becomes a key word with the PC
// scan code and the shift flags of the key: letters, digits, punctuation, Enter, Esc, Backspace,
// Tab, arrows, Home, End, Page Up and Down, Insert, Delete, F1-F12, keypad keys, and their Shift,
// Ctrl and Alt forms. Non-ASCII characters become their code page 437 codes. Input that stands for
// no PC key (mouse reports, unknown sequences, characters outside code page 437) is dropped.
#pragma once

#include <cstddef>

#include "platform/bios_keyboard.h"

struct TermKey;

namespace tolm {

struct KeyDecoder {
    TermKey* termkey;
};

enum class DecodeResult {
    key,         // a key was decoded
    none,        // no input is left
    incomplete,  // the input so far may begin a longer sequence (a lone Esc, for one)
};

// Starts a decoder for terminal type term ("xterm" when null or empty); false when it fails.
bool open_key_decoder(KeyDecoder& decoder, const char* term);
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

// How long to wait for the rest of an incomplete sequence, in milliseconds.
int key_decoder_wait_ms(const KeyDecoder& decoder);

}  // namespace tolm

// The terminal's input on its way to keys: bytes read from the terminal go into a key decoder,
// and decoded keys (or units of input) come out. A sequence left incomplete counts as it stands
// once its rest has not come in time, so that a lone Esc is the Esc key.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "terminal/key_decoder.h"

namespace tolm {

struct InputPump {
    int input_fd;
    KeyDecoder decoder;
    // Since when the decoder holds an incomplete sequence (milliseconds, monotonic), or -1.
    std::int64_t incomplete_since;
    // When a poll of the keyboard last looked at the terminal.
    std::int64_t last_poll;
    // The input has ended (end of file or an error): nobody is left to type.
    bool closed;
};

// The key every read gets once the input has ended: Esc leaves whatever the window shows, so a
// session that waits for a key comes to its end instead of waiting for ever.
inline constexpr KeyStroke input_ended_key{0x011B, 0};

// Starts a pump for the terminal on input_fd of terminal type term ($TERM; null or empty for
// "xterm") that takes a sequence as it stands once its rest has not come in escape_wait_ms; a
// failure when the key decoder cannot be set up.
Status open_input_pump(InputPump& pump, int input_fd, const char* term,
                       int escape_wait_ms = default_escape_wait_ms);
void close_input_pump(InputPump& pump);

// The descriptor a poll should watch for input, or -1 while there is no room for more or the
// input has ended.
int input_poll_fd(const InputPump& pump);

// Reads what the terminal has (once) into the decoder. Sets closed when the input has ended.
void read_input(InputPump& pump);

// The next PC key of the input read so far, skipping input that is no PC key; false when there
// is none yet.
bool next_input_key(InputPump& pump, KeyStroke& key);

// The next unit of the input read so far (a PC key or bytes that stand for none); false when
// there is none yet.
bool next_input_unit(InputPump& pump, InputUnit& unit);

// How long a poll may wait before an incomplete sequence is due, in milliseconds (-1: for ever).
int input_timeout_ms(const InputPump& pump);

// True, at most once every few milliseconds, when a poll of the keyboard should look at the
// terminal; keys typed meanwhile wait in the terminal.
bool keyboard_poll_due(InputPump& pump);

}  // namespace tolm

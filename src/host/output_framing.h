// Where a terminal's output stream stands: in plain text, or inside an escape sequence, control
// sequence or control string (ECMA-48 framing). The model of the shell's screen uses it to find
// runs of plain text it can pass over. When unsure it says "inside a sequence".
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

enum class FramingState : std::uint8_t {
    ground,
    escape,
    control_sequence,
    control_string,
    control_string_escape,
};

struct OutputFraming {
    FramingState state;
    // Inside a control sequence that may still turn out to set graphic rendition (SGR).
    bool rendition;
};

enum class ByteKind : std::uint8_t {
    // Text, or CR, LF, TAB, BS or BEL, met in plain text.
    plain,
    // The last byte of a control sequence that sets graphic rendition (CSI digits m).
    rendition_end,
    // Anything else: the start or inside of a sequence, or another control.
    other,
};

// Moves framing over byte and tells what the byte was.
ByteKind frame_byte(OutputFraming& framing, unsigned char byte);

// Control sequences libvterm takes at most this many parameters and sub-parameters of; it writes
// past its own arrays on more.
inline constexpr int model_parameters_kept = 16;

// Where the copy of the output meant for libvterm stands. libvterm hangs on a repeat request
// (CSI b) while its last character has no width (nothing printed yet, or a combining or other
// non-ASCII character last), and crashes on a control sequence with too many parameters; such
// sequences are cancelled with CAN (18h) in the copy.
struct ModelGuard {
    OutputFraming framing;
    // An ASCII character was the last text, so a repeat request has a character with a width.
    bool printed;
    // The control sequence has no private marker nor intermediates, so its final b is a repeat.
    bool plain_sequence;
    int separators;
    // The rest of a cancelled control sequence is being left out.
    bool dropping;
};

// Copies count bytes of output into out (room for count bytes), leaving out or replacing what
// libvterm cannot take; returns the number of bytes written (at most count).
std::size_t guard_model_bytes(ModelGuard& guard, const char* bytes, std::size_t count, char* out);

}  // namespace tolm

// Where a terminal's output stream stands: in plain text, or inside an escape sequence, control
// sequence or control string (ECMA-48 framing). The model of the shell's screen uses it to find
// runs of plain text it can pass over. When unsure it says "inside a sequence".
#pragma once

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

}  // namespace tolm

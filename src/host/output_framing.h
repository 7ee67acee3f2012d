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

// As frame_byte, but as libvterm frames its input, which differs from terminals in places: Esc X,
// Esc ^ and Esc _ begin no string, and CAN, SUB or an Esc end a control string (the Esc beginning
// a new sequence).
ByteKind frame_model_byte(OutputFraming& framing, unsigned char byte);

// Control sequences libvterm takes at most this many parameters and sub-parameters of; it writes
// past its own arrays on more.
inline constexpr int model_parameters_kept = 16;

// Where the copy of the output meant for libvterm stands. libvterm hangs on a repeat request
// (CSI b) while its last character has no width (nothing printed yet, or a combining or other
// non-ASCII character last), crashes on a control sequence with too many parameters, and takes
// the rest of a sequence whose parts are out of order as text; such sequences are cancelled with
// CAN (18h) in the copy. Its UTF-8 decoder keeps a character cut
// short by a control across later text and can make characters of no code point from it; so text
// reaches it as whole UTF-8 characters, each malformed piece as U+FFFD, C1 controls written in
// UTF-8 left out (it crashes writing one in insert mode), and a character begun at the end of the
// output given waits for the rest.
enum class SequencePart : std::uint8_t { markers, parameters, intermediates };

struct ModelGuard {
    OutputFraming framing;
    // An ASCII character was the last text, so a repeat request has a character with a width.
    bool printed;
    // The control sequence has no private marker nor intermediates, so its final b is a repeat.
    bool plain_sequence;
    int separators;
    // The part of the control sequence reached.
    SequencePart sequence_part;
    // The rest of a cancelled control sequence is being left out.
    bool dropping;
    // The bytes of a UTF-8 character begun in the text, and how many it has in all.
    unsigned char character[4];
    int character_length;
    int character_size;
};

// The room out needs for count bytes of output: a byte gives at most two replacement characters
// (for a character it cuts short and for itself), or a whole character of four bytes.
inline constexpr std::size_t model_guard_room(std::size_t count) {
    return 6 * count;
}

// Copies count bytes of output into out (room for model_guard_room(count) bytes), leaving out or
// replacing what libvterm cannot take; returns the number of bytes written.
std::size_t guard_model_bytes(ModelGuard& guard, const char* bytes, std::size_t count, char* out);

// The length of the colour change (Esc [, parameters, m) at the start of bytes when the guard
// passes it on as it is from plain text, moving guard over it; else 0, with guard unmoved.
std::size_t guard_rendition(ModelGuard& guard, const char* bytes, std::size_t count);

// How many bytes from the start of bytes the guard passes on as they are, as plain text
// (printable ASCII, CR, LF, TAB, BS, BEL and whole UTF-8 characters), moving guard over them; 0
// when the guard is not in plain text or the first byte is no such text.
std::size_t guard_plain_text(ModelGuard& guard, const char* bytes, std::size_t count);

}  // namespace tolm

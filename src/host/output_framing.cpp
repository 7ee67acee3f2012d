#include "host/output_framing.h"

namespace tolm {

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr char cancel_byte = 0x18;

bool plain_control(unsigned char byte) {
    return byte == '\r' || byte == '\n' || byte == '\t' || byte == '\b' || byte == '\a';
}

}  // namespace

ByteKind frame_byte(OutputFraming& framing, unsigned char byte) {
    switch (framing.state) {
        case FramingState::ground:
            if (byte == escape_byte) {
                framing.state = FramingState::escape;
                return ByteKind::other;
            }
            if ((byte >= 0x20 && byte != 0x7F) || plain_control(byte)) return ByteKind::plain;
            return ByteKind::other;
        case FramingState::escape:
            if (byte == '[') {
                framing.state = FramingState::control_sequence;
                framing.rendition = true;
            } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
                framing.state = FramingState::control_string;
            } else if (byte == 0x18 || byte == 0x1A) {
                framing.state = FramingState::ground;
            } else if (byte >= 0x30 && byte <= 0x7E) {
                // A final byte; intermediates (20h-2Fh), controls and Esc keep the sequence open.
                framing.state = FramingState::ground;
            }
            return ByteKind::other;
        case FramingState::control_sequence:
            if (byte >= 0x40 && byte <= 0x7E) {
                framing.state = FramingState::ground;
                return framing.rendition && byte == 'm' ? ByteKind::rendition_end : ByteKind::other;
            }
            if (byte == escape_byte) {
                framing.state = FramingState::escape;
            } else if (byte == 0x18 || byte == 0x1A) {
                framing.state = FramingState::ground;
            } else if (!((byte >= '0' && byte <= '9') || byte == ';' || byte == ':')) {
                framing.rendition = false;
            }
            return ByteKind::other;
        case FramingState::control_string:
            if (byte == 0x07) framing.state = FramingState::ground;
            if (byte == escape_byte) framing.state = FramingState::control_string_escape;
            return ByteKind::other;
        case FramingState::control_string_escape:
            // Only Esc \ ends the string for certain.
            if (byte == '\\') {
                framing.state = FramingState::ground;
            } else if (byte != escape_byte) {
                framing.state = FramingState::control_string;
            }
            return ByteKind::other;
    }
    return ByteKind::other;
}

namespace {

// Moves guard over byte; returns the byte to pass on, or -1 to leave it out.
int guard_byte(ModelGuard& guard, unsigned char byte) {
    if (guard.dropping) {
        // libvterm already left the sequence; controls still act, as they would inside it.
        if (byte >= 0x40 && byte <= 0x7E) {
            guard.dropping = false;
            return -1;
        }
        if (byte >= 0x20) return -1;
        if (byte == escape_byte || byte == 0x18 || byte == 0x1A) {
            guard.dropping = false;
            guard.framing.state = byte == escape_byte ? FramingState::escape : FramingState::ground;
        }
        return byte;
    }
    const FramingState before = guard.framing.state;
    frame_byte(guard.framing, byte);
    if (before == FramingState::ground && guard.framing.state == FramingState::ground) {
        if (byte >= 0x20 && byte < 0x7F) guard.printed = true;
        if (byte >= 0x80) guard.printed = false;
    }
    if (guard.framing.state == FramingState::control_sequence &&
        before != FramingState::control_sequence) {
        guard.plain_sequence = true;
        guard.separators = 0;
        return byte;
    }
    if (before != FramingState::control_sequence) return byte;
    if (guard.framing.state == FramingState::control_sequence) {
        if (byte == ';' || byte == ':') {
            if (++guard.separators >= model_parameters_kept) {
                guard.dropping = true;
                guard.framing.state = FramingState::ground;
                return cancel_byte;
            }
        } else if (byte >= 0x20 && byte <= 0x3F && !(byte >= '0' && byte <= '9')) {
            guard.plain_sequence = false;
        }
        return byte;
    }
    if (byte == 'b' && guard.plain_sequence && !guard.printed) return cancel_byte;
    return byte;
}

}  // namespace

std::size_t guard_model_bytes(ModelGuard& guard, const char* bytes, std::size_t count, char* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int passed = guard_byte(guard, static_cast<unsigned char>(bytes[i]));
        if (passed >= 0) out[written++] = static_cast<char>(passed);
    }
    return written;
}

}  // namespace tolm

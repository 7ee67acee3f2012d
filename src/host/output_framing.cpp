#include "host/output_framing.h"

namespace tolm {

namespace {

constexpr unsigned char escape_byte = 0x1B;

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

}  // namespace tolm

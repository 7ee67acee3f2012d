#include "host/output_framing.h"

#include <bit>
#include <cstring>

namespace tolm {

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr char cancel_byte = 0x18;

// How many of the eight bytes at bytes, from the first, are printable ASCII (20h-7Eh): the bulk
// of most output, which framing passes over as plain text a word at a time.
int printable_ascii_prefix(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // A byte below 20h borrows in the subtraction; one of 7Fh or more sets its high bit when 1 is
    // added (a byte of 80h or more has it already, whatever it carries). A borrow or carry only
    // reaches the bytes after such a byte, so the first byte marked is the first one that is no
    // printable ASCII.
    const std::uint64_t below_space = (word - 0x20 * ones) & ~word & highs;
    const std::uint64_t delete_or_above = ((word + ones) | word) & highs;
    const std::uint64_t marked = below_space | delete_or_above;
    if (marked == 0) return 8;
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marked) / 8;
    return std::countl_zero(marked) / 8;
}

constexpr bool plain_control(unsigned char byte) {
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

ByteKind frame_model_byte(OutputFraming& framing, unsigned char byte) {
    switch (framing.state) {
        case FramingState::escape:
            if (byte == 'X' || byte == '^' || byte == '_') {
                framing.state = FramingState::ground;
                return ByteKind::other;
            }
            break;
        case FramingState::control_string:
            if (byte == 0x18 || byte == 0x1A) {
                framing.state = FramingState::ground;
                return ByteKind::other;
            }
            break;
        case FramingState::control_string_escape:
            // The Esc that ended the string begins a sequence, as one in plain text does.
            if (byte != '\\') {
                framing.state = FramingState::escape;
                return frame_model_byte(framing, byte);
            }
            break;
        default:
            break;
    }
    return frame_byte(framing, byte);
}

namespace {

constexpr char replacement_character[] = "\xEF\xBF\xBD";

// The number of bytes of the UTF-8 character lead begins, or 0 when no character begins so.
constexpr int character_size(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether byte may follow the bytes of a character begun with lead, length bytes so far.
bool continues_character(unsigned char lead, int length, unsigned char byte) {
    if (length == 1) {
        if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
        if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;
        if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
        if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
    }
    return byte >= 0x80 && byte <= 0xBF;
}

// Whether the whole character is a C1 control written in UTF-8 (U+0080 to U+009F). libvterm
// takes it as text of no width and crashes writing it in insert mode; a terminal shows nothing
// for it, so the model's copy leaves it out.
bool is_c1_control(unsigned char lead, unsigned char second) {
    return lead == 0xC2 && second < 0xA0;
}

struct GuardOutput {
    char* out;
    std::size_t written;

    void put(char byte) { out[written++] = byte; }
    void put_replacement() {
        for (std::size_t i = 0; i + 1 < sizeof replacement_character; ++i) {
            put(replacement_character[i]);
        }
    }
};

// Text bytes of 80h or more: gathered into whole characters, malformed pieces replaced.
void guard_text_byte(ModelGuard& guard, unsigned char byte, GuardOutput& output) {
    if (guard.character_length > 0) {
        if (continues_character(guard.character[0], guard.character_length, byte)) {
            guard.character[guard.character_length++] = byte;
            if (guard.character_length == guard.character_size) {
                guard.character_length = 0;
                if (is_c1_control(guard.character[0], guard.character[1])) return;
                for (int i = 0; i < guard.character_size; ++i) {
                    output.put(static_cast<char>(guard.character[i]));
                }
            }
            return;
        }
        output.put_replacement();
        guard.character_length = 0;
    }
    guard.character_size = character_size(byte);
    if (guard.character_size == 0) return output.put_replacement();
    guard.character[0] = byte;
    guard.character_length = 1;
}

// Whether byte keeps a control sequence in the order private markers (3Ch-3Fh), parameters
// (30h-3Bh), intermediates (20h-2Fh): libvterm ends the sequence at a byte out of that order and
// takes what follows as text.
bool in_sequence_order(ModelGuard& guard, unsigned char byte) {
    if (byte < 0x20 || byte > 0x3F) return true;
    if (byte >= 0x3C) return guard.sequence_part == SequencePart::markers;
    if (byte >= 0x30) {
        if (guard.sequence_part == SequencePart::intermediates) return false;
        guard.sequence_part = SequencePart::parameters;
        return true;
    }
    guard.sequence_part = SequencePart::intermediates;
    return true;
}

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
    frame_model_byte(guard.framing, byte);
    if (before == FramingState::ground && guard.framing.state == FramingState::ground) {
        if (byte >= 0x20 && byte < 0x7F) guard.printed = true;
        if (byte >= 0x80) guard.printed = false;
    }
    if (guard.framing.state == FramingState::control_sequence &&
        before != FramingState::control_sequence) {
        guard.plain_sequence = true;
        guard.separators = 0;
        guard.sequence_part = SequencePart::markers;
        return byte;
    }
    if (before != FramingState::control_sequence) return byte;
    if (guard.framing.state == FramingState::control_sequence) {
        if (!in_sequence_order(guard, byte) ||
            ((byte == ';' || byte == ':') && ++guard.separators >= model_parameters_kept)) {
            guard.dropping = true;
            guard.framing.state = FramingState::ground;
            return cancel_byte;
        }
        if (byte >= 0x20 && byte <= 0x3F && !(byte >= '0' && byte <= '9') && byte != ';' &&
            byte != ':') {
            guard.plain_sequence = false;
        }
        return byte;
    }
    if (byte == 'b' && guard.plain_sequence && !guard.printed) return cancel_byte;
    return byte;
}

// What a byte met in plain text is to the guard: most of the output is such bytes, which pass
// on as they are.
enum class TextByte : std::uint8_t { other, printable, control, lead };

struct TextByteTable {
    TextByte kind[256];
};

constexpr TextByteTable make_text_byte_table() {
    TextByteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        TextByte kind = TextByte::other;
        if (byte >= 0x20 && byte < 0x7F) kind = TextByte::printable;
        if (plain_control(static_cast<unsigned char>(byte))) kind = TextByte::control;
        if (character_size(static_cast<unsigned char>(byte)) > 0) kind = TextByte::lead;
        table.kind[byte] = kind;
    }
    return table;
}

constexpr TextByteTable text_byte_table = make_text_byte_table();

// The length of the well-formed UTF-8 character of size bytes that begins at bytes[at], or 0
// when it is cut short or malformed, or a C1 control, which is left out.
std::size_t whole_character(const char* bytes, std::size_t at, std::size_t count, int size) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (count - at < static_cast<std::size_t>(size)) return 0;
    if (is_c1_control(lead, static_cast<unsigned char>(bytes[at + 1]))) return 0;
    for (int length = 1; length < size; ++length) {
        if (!continues_character(lead, length, static_cast<unsigned char>(bytes[at + length]))) {
            return 0;
        }
    }
    return static_cast<std::size_t>(size);
}

// From plain text with no character begun: the end of the stretch from start on of printable
// ASCII, plain controls and whole UTF-8 characters, which the guard passes on unchanged. Notes
// in guard what its last text was.
std::size_t plain_stretch(ModelGuard& guard, const char* bytes, std::size_t start,
                          std::size_t count) {
    std::size_t i = start;
    while (i < count) {
        if (count - i >= 8) {
            const int printable = printable_ascii_prefix(bytes + i);
            if (printable > 0) {
                guard.printed = true;
                i += static_cast<std::size_t>(printable);
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const TextByte kind = text_byte_table.kind[byte];
        if (kind == TextByte::printable) {
            guard.printed = true;
            ++i;
        } else if (kind == TextByte::control) {
            ++i;
        } else if (kind == TextByte::lead) {
            const std::size_t length = whole_character(bytes, i, count, character_size(byte));
            if (length == 0) break;
            guard.printed = false;
            i += length;
        } else {
            break;
        }
    }
    return i;
}

// The guard is in plain text, with no character begun.
bool in_plain_text(const ModelGuard& guard) {
    return !guard.dropping && guard.framing.state == FramingState::ground &&
           guard.character_length == 0;
}

}  // namespace

std::size_t guard_rendition(ModelGuard& guard, const char* bytes, std::size_t count) {
    if (!in_plain_text(guard) || count < 3 || bytes[0] != '\x1b' || bytes[1] != '[') return 0;
    int separators = 0;
    for (std::size_t i = 2; i < count; ++i) {
        const char byte = bytes[i];
        if (byte == 'm') {
            // Where guard_model_bytes leaves the guard after these bytes.
            guard.framing = OutputFraming{FramingState::ground, true};
            guard.plain_sequence = true;
            guard.separators = separators;
            guard.sequence_part = i > 2 ? SequencePart::parameters : SequencePart::markers;
            return i + 1;
        }
        if (byte == ';' || byte == ':') {
            if (++separators >= model_parameters_kept) return 0;
        } else if (byte < '0' || byte > '9') {
            return 0;
        }
    }
    return 0;
}

std::size_t guard_plain_text(ModelGuard& guard, const char* bytes, std::size_t count) {
    return in_plain_text(guard) ? plain_stretch(guard, bytes, 0, count) : 0;
}

std::size_t guard_model_bytes(ModelGuard& guard, const char* bytes, std::size_t count, char* out) {
    GuardOutput output{out, 0};
    for (std::size_t i = 0; i < count; ++i) {
        if (in_plain_text(guard)) {
            const std::size_t end = plain_stretch(guard, bytes, i, count);
            std::memcpy(out + output.written, bytes + i, end - i);
            output.written += end - i;
            i = end;
            if (i == count) break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // libvterm ends an escape or control sequence at a byte of 80h or more and reads on in
        // ways that make characters of no code point; the sequence is cancelled, the byte text.
        if (byte >= 0x80 && !guard.dropping &&
            (guard.framing.state == FramingState::escape ||
             guard.framing.state == FramingState::control_sequence)) {
            output.put(cancel_byte);
            guard.framing.state = FramingState::ground;
        }
        const bool text =
            !guard.dropping && guard.framing.state == FramingState::ground && byte >= 0x80;
        const int passed = guard_byte(guard, byte);
        if (text) {
            guard_text_byte(guard, byte, output);
            continue;
        }
        if (guard.character_length > 0) {
            output.put_replacement();
            guard.character_length = 0;
        }
        if (passed >= 0) output.put(static_cast<char>(passed));
    }
    return output.written;
}

}  // namespace tolm

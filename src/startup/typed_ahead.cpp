/*
 * Turns UTF-8 text into PC characters held in a TypedAhead and puts typed_ahead_feed in front of
 * the keyboard's feed. Each time the feed runs, it pushes the characters still to type until
 * push_key refuses one, then Enter; the next run carries on from next. Once Enter is in, it hands
 * the keyboard back to the feed that type_ahead saved.
 */
#include "startup/typed_ahead.h"

#include "base/code_page_437.h"
#include "pc/pc.h"
#include "pc/us_keyboard.h"

namespace tolm {

namespace {

// The code point of the UTF-8 character at text, and its length in bytes (1 for a stray byte,
// whose code point is then 0).
char32_t next_code_point(const unsigned char* text, std::size_t& length) {
    const unsigned char lead = text[0];
    length = lead < 0x80                   ? 1
             : lead >= 0xC2 && lead < 0xE0 ? 2
             : lead >= 0xE0 && lead < 0xF0 ? 3
             : lead >= 0xF0 && lead < 0xF5 ? 4
                                           : 1;
    if (lead < 0x80) return lead;
    if (length == 1) return 0;
    // Keeps the lead byte's payload bits: for a two-byte lead 0x7F >> 2 is 0x1F (five bits), for
    // four bytes 0x07.
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            // A NUL or other non-continuation byte ends the sequence here, so it is read again as
            // the next lead and the scan never runs past the terminator.
            length = i;
            return 0;
        }
        code_point = (code_point << 6) | (text[i] & 0x3F);
    }
    return code_point;
}

void typed_ahead_feed(Pc& pc, bool, void* context) {
    TypedAhead& typed = *static_cast<TypedAhead*>(context);
    while (typed.next < typed.count &&
           push_key(pc, key_for_character(typed.characters[typed.next]))) {
        ++typed.next;
    }
    // If the buffer is full, entered stays false and Enter is tried again on the next run.
    if (typed.next == typed.count && !typed.entered)
        typed.entered = push_key(pc, key_for_character('\r'));
    if (typed.entered) {
        pc.keyboard.feed = typed.later_feed;
        pc.keyboard.feed_context = typed.later_context;
    }
}

}  // namespace

void type_ahead(Pc& pc, TypedAhead& typed, const char* text) {
    typed.count = 0;
    typed.next = 0;
    typed.entered = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != '\0' && typed.count < sizeof typed.characters) {
        std::size_t length = 1;
        const char32_t code_point = next_code_point(bytes, length);
        const std::uint8_t character = code_point >= 0x20 && code_point < 0x7F
                                           ? static_cast<std::uint8_t>(code_point)
                                           : code_page_437_of(code_point);
        if (character != 0) typed.characters[typed.count++] = character;
        bytes += length;
    }
    typed.later_feed = pc.keyboard.feed;
    typed.later_context = pc.keyboard.feed_context;
    pc.keyboard.feed = typed_ahead_feed;
    pc.keyboard.feed_context = &typed;
}

}  // namespace tolm

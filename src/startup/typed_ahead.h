// Text typed into the program before the terminal's own keys: what -w asks to be looked up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/bios_keyboard.h"

namespace tolm {

struct Pc;

struct TypedAhead {
    // The PC characters still to type, then Enter.
    std::uint8_t characters[64];
    std::size_t count;
    std::size_t next;
    bool entered;
    // The feed to hand over to once all is typed.
    KeyboardFeed later_feed;
    void* later_context;
};

// Takes UTF-8 text as the PC characters that show it (characters the PC has none for are left
// out, as is what does not fit) and puts a feed in front of the keyboard's feed that types them
// and Enter, then gives way to it. typed must stay where it is while the feed is in use.
void type_ahead(Pc& pc, TypedAhead& typed, const char* text);

}  // namespace tolm

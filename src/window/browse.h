// Browsing: stepping through the entries of the candidate buffer one by one, with wrap-around,
// and finding the entry that follows the selected one.
#pragma once

#include <cstdint>

#include "window/display.h"

namespace tolm {

// Selects the next head slot after (forward) or before (backward: the key in word_text[0] is
// Left or '4') the selected one among the total slots of the buffer, wrapping at both ends, and
// shows its entry. Does nothing when total is below 1.
void browse_step(Display& display, std::int16_t total);

// Sets next_browse_word to the head word, as displayed, of the entry after the selected one (the
// first entry after the last). Leaves it unchanged when the buffer holds fewer than two entries.
void find_next_browse_word(Lookup& lookup);

}  // namespace tolm

// A word picked from the other words, made the window's look-up result: the window's own look-up
// runs on it as if it had been typed, so that browsing and the take key go on from it.
#pragma once

#include "lookup/lookup_state.h"
#include "suggest/suggest.h"

namespace tolm {

// 1 when the picked form can be typed on the entry line: a word of at most 21 characters.
int can_be_typed(const char* form);

// Looks picked.form up. When that selects another entry than picked's (a form two entries hold,
// or one the look-up cannot reach under its own key), the entry whose head word is picked.head
// and which holds the form is selected instead, with the form chosen and an exact match: from
// the slots read, or else from those a look-up of the head word reads. When neither holds it,
// the result is the look-up of the form. Leaves the look-up state as a look-up does, and stops
// at a damaged entry, noted in the state.
void look_up_picked_word(Lookup& lookup, const Suggestion& picked);

}  // namespace tolm

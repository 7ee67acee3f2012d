// The result of a look-up in the window: the match marker and the chosen form at row 1, the head
// word and the gloss in the heading area, the other forms in the left panel, the next browse word
// in its field; and the first browse step's entry count and "Browse Mode".
#pragma once

#include <cstddef>
#include <cstdint>

#include "window/display.h"

namespace tolm {

// The left panel holds eleven forms besides the head word (rows 7 to 17). When an entry has
// more, the first ten are shown and the last row says how many are left out.
inline constexpr std::int16_t left_panel_rows = 11;

// Draws the selected entry, prepared by prepare_entry. browsing 0: a fresh look-up result, with
// its marker and chosen form at row 1; 1: a browse step, which leaves row 1 alone except on the
// first step after a look-up, when it shows the number of entries and "Browse Mode" there.
void show_result(Display& display, int browsing);

// After a look-up that found nothing: clears the look-up state and shows " ? " beside the
// previous result, which stays on the screen.
void show_not_found(Display& display);

// Splits a gloss for display at its break p: ends the first line at index p and returns the
// second line, the text after index p; nullptr when p is 0 (one line). A break that does not lie
// inside the gloss's text leaves the first line whole and gives an empty second line.
const char* split_gloss(char* gloss, std::size_t capacity, std::int16_t p);

}  // namespace tolm

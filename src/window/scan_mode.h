// The scan mode: a reverse search that reads the whole slot area and lists, a window at a time,
// every entry whose gloss holds a text the user types.
#pragma once

#include "window/display.h"

namespace tolm {

// One visit to the scan mode, entered by the scan key in word_text[0] (Up or '8': implicit scan;
// any other: explicit). Draws the scan frame and its instructions, then reads scan texts until Esc
// on an empty line; each accepted text scans the file from its first slot, page by page, until
// the end of the file or Esc. Leaves the look-up state cleared and the window redrawn.
void run_scan(Display& display);

}  // namespace tolm

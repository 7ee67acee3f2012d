// What the result display, browsing and the scan draw with and work on: the machine whose screen
// they write, the window's colours, and the look-up's state, buffer and file.
#pragma once

#include "lookup/lookup_state.h"
#include "window/colour_scheme.h"

namespace tolm {

struct Pc;

struct Display {
    Pc& pc;
    const ColourScheme& colours;
    Lookup& lookup;
};

}  // namespace tolm

// Variant keys: entries whose consonant code is shorter than the typed word's, and a few
// irregular past forms filed under another key, are read behind the slots of the main key.
#pragma once

#include "lookup/lookup_state.h"

namespace tolm {

// Reads the slots of the variant keys of the current try from slot first_free on (never more
// than the slots still free) and returns how many it read.
std::int16_t read_key_variants(Lookup& lookup, std::int16_t first_free);

}  // namespace tolm

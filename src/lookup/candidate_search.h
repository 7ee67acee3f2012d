// The look-up of one typed word: the candidates filed under its sound key and the variant keys,
// an exact match or the best-scoring form, and a second try with the word respelled.
#pragma once

#include "lookup/lookup_state.h"

namespace tolm {

// Looks up word_text (prefix-coding it, and respelling it for a second try when the first finds
// no exact match) and leaves the result in the look-up state.
void look_up(Lookup& lookup);

// One pass from slot start (0 for the first pass, pass1_count for the second). Returns the slots
// it read, or 0 when the match state is still None at its end.
std::int16_t search_candidates(Lookup& lookup, std::int16_t start);

// Score of the candidate form against the typed word, given their consonant tail difference.
std::int16_t score_candidate(const LookupState& state, std::int16_t tail);

// Weight of the vowels of a full phonetic code.
std::int16_t vowel_weight(const char* code);

// Expands the entry at head slot slot for display: forms_count and form_list, the gloss with its
// phrases written out and its break. Notes a damaged SuperMod reference in the state.
void prepare_entry(Lookup& lookup, std::int16_t slot);

}  // namespace tolm

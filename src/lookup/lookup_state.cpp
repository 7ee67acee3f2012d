/*
 * Clears a look-up's per-word fields and names match states for display.
 */
#include "lookup/lookup_state.h"

namespace tolm {

void reset_lookup(LookupState& state) {
    state.kom_kon_flag = 0;
    state.previous_key = 0;
    state.second_try = 0;
    state.entry_count = 0;
    state.match_state = match_none;
    state.pass2_count = 0;
    state.pass1_count = 0;
}

const char* match_marker(std::int16_t match_state) {
    static const char* const markers[] = {" ? ", "*  ", "** ", "***", " ! "};
    // The index is the MatchState value, so Exact shows as *** and BufferFull as !. Values outside
    // 0..4 show as None's marker.
    return match_state >= 0 && match_state <= 4 ? markers[match_state] : " ? ";
}

const char* match_name(std::int16_t match_state) {
    static const char* const names[] = {"None", "Weak", "Close", "Exact", "BufferFull"};
    return match_state >= 0 && match_state <= 4 ? names[match_state] : "None";
}

}  // namespace tolm

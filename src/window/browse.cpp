/*
 * Moves the selection through the candidate buffer by head slots and works out the head word of
 * the entry that follows. browse_step takes its direction from the key that read_entry_line left
 * in word_text[0], then prepares and shows the entry now selected. find_next_browse_word reads the
 * entry at the next head slot, after the last head wrapping to slot 0, and capitalises its word by
 * the entry's class.
 */
#include "window/browse.h"

#include "calls/key_codes.h"
#include "dict/capitals.h"
#include "dict/entry.h"
#include "dict/prefix_codes.h"
#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "window/result_display.h"

namespace tolm {

void browse_step(Display& d, std::int16_t total) {
    if (total < 1) return;
    LookupState& s = d.lookup.state;
    const auto key = static_cast<KeyCode>(s.word_text[0]);
    // Left and '4' step backward; any other key steps forward.
    const bool backward = key == key_left || key == '4';
    // Slot 0 is always a head slot, so one round of the buffer finds one.
    for (std::int16_t tries = 0; tries < total; ++tries) {
        int slot = s.selected_slot;
        if (backward) {
            // Wraps at both ends: with total 5, backward from slot 0 gives 4 and forward from 4
            // gives 0.
            slot = slot <= 0 ? total - 1 : slot - 1;
        } else {
            slot = slot >= total - 1 ? 0 : slot + 1;
        }
        s.selected_slot = static_cast<std::int16_t>(slot);
        // Slots that are not heads are passed over.
        if (d.lookup.buffer.is_head(s.selected_slot)) break;
    }
    prepare_entry(d.lookup, s.selected_slot);
    show_result(d, 1);
}

void find_next_browse_word(Lookup& lookup) {
    LookupState& s = lookup.state;
    const CandidateBuffer& buffer = lookup.buffer;
    const int total = s.pass1_count + s.pass2_count;
    int heads = 0;
    // Counting stops at two heads, all the check below needs.
    for (int i = 0; i < total && heads < 2; ++i) heads += buffer.is_head(i) ? 1 : 0;
    if (heads < 2) return;
    int last = total - 1;
    while (last > 0 && !buffer.is_head(last)) --last;

    int next = 0;
    // The span of the next entry when it is known without looking behind it: the last slot read
    // holds a one-slot entry.
    std::int16_t span = 0;
    // At or past the last head, next stays 0, the first entry.
    if (s.selected_slot < last) {
        next = s.selected_slot + 1;
        while (next < last && !buffer.is_head(next)) ++next;
        if (next == total - 1) span = 30;
    }
    const Byte* entry = buffer.slot(next);
    copy_text(reinterpret_cast<const char*>(entry), s.next_browse_word);
    prefix_code(prefix_expand, s.next_browse_word, sizeof s.next_browse_word);
    const std::int16_t from = gloss_start(entry);
    if (span == 0) span = entry_size(entry);
    // A class of 0 leaves the word as it is.
    const int k = capital_class(entry, from, span);
    if (k != 0) capitalise_forms(s.next_browse_word, k, 1);
}

}  // namespace tolm

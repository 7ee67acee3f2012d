#include "window/picked_word.h"

#include <cstring>

#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "phonetic/word_rule.h"

namespace tolm {

namespace {

bool damaged(const Lookup& l) {
    return l.state.supermod_fault_base[0] != '\0';
}

// Looks word up as the entry line hands a typed word over: in lower case.
void look_up_word(Lookup& l, const char* word) {
    char* text = l.state.word_text;
    copy_text(word, text, sizeof l.state.word_text);
    lower_word(text, std::strlen(text));
    look_up(l);
}

// The place of form among the forms of the entry last prepared, or -1.
int form_place(const Lookup& l, const char* form) {
    const EntryScratch& e = l.entry;
    const char* f = e.form_list;
    const char* const end = e.form_list + sizeof e.form_list;
    for (int k = 0; k < l.state.forms_count && f < end; ++k) {
        const std::size_t n = strnlen(f, static_cast<std::size_t>(end - f));
        if (f + n == end) return -1;
        if (same_text(f, form) != 0) return k;
        f += n + 1;
    }
    return -1;
}

// Whether the look-up chose the picked form in the picked entry.
bool landed(const Lookup& l, const Suggestion& picked) {
    return l.state.match_state != match_none && same_text(l.entry.form_list, picked.head) != 0 &&
           same_text(l.state.chosen_form, picked.form) != 0;
}

// Selects the first entry of the slots read whose head word is picked.head and which holds
// picked.form, with that form chosen. Returns false when none does, or at a damaged entry.
bool select_picked(Lookup& l, const Suggestion& picked) {
    LookupState& s = l.state;
    const int total = s.pass1_count + s.pass2_count;
    for (int i = 0; i < total; ++i) {
        if (!l.buffer.is_head(i)) continue;
        prepare_entry(l, static_cast<std::int16_t>(i));
        if (damaged(l)) return false;
        if (same_text(l.entry.form_list, picked.head) == 0) continue;
        const int k = form_place(l, picked.form);
        if (k < 0) continue;
        s.selected_slot = static_cast<std::int16_t>(i);
        s.selected_form = static_cast<std::int16_t>(k);
        copy_text(picked.form, s.chosen_form);
        s.match_state = match_exact;
        return true;
    }
    return false;
}

}  // namespace

int can_be_typed(const char* form) {
    const std::size_t length = strnlen(form, word_max + 1);
    return length <= word_max ? has_word_shape(form, length) : 0;
}

void look_up_picked_word(Lookup& l, const Suggestion& picked) {
    look_up_word(l, picked.form);
    if (damaged(l) || landed(l, picked)) return;
    if (select_picked(l, picked) || damaged(l)) return;
    look_up_word(l, picked.head);
    if (select_picked(l, picked) || damaged(l)) return;
    look_up_word(l, picked.form);
}

}  // namespace tolm

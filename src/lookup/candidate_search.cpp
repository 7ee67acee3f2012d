/*
 * Finds the dictionary form closest to a typed word. look_up prefix-codes the word and transcribes
 * it into consonant and full phonetic codes, then derives a sound key from them. It runs
 * search_candidates once, and again with a respelled word when the first pass falls short of Exact
 * and respell_word changes the word. Each pass reads the key's slots and its variant keys into the
 * candidate buffer behind the earlier pass. It then looks for an exact match, otherwise scores
 * every form, and finally expands the selected entry. Results live in LookupState, and a
 * per-look-up code cache lets a later pass rescore slots without transcribing them again.
 */
#include "lookup/candidate_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dict/phrase_codes.h"
#include "dict/prefix_codes.h"
#include "lookup/key_variants.h"
#include "phonetic/char_ranks.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"

namespace tolm {

namespace {

// Vowel weights by position: the symbol's 1-based place in the text is its weight.
constexpr CharRanks second_symbol_weight = char_ranks(".yie.a.o.u");
constexpr CharRanks running_weight = char_ranks(".yeia.uo");
constexpr CharRanks last_symbol_weight = char_ranks(".eyiauo");

const char* slot_text(const Lookup& lookup, int i) {
    return reinterpret_cast<const char*>(lookup.buffer.slot(i));
}

// Records only the first damaged SuperMod reference of a look-up: look_up empties
// supermod_fault_base, and once it holds a base word, later entries leave it alone. An empty
// bad_supermod means there is nothing to note.
void note_damage(Lookup& lookup) {
    const EntryScratch& e = lookup.entry;
    if (e.bad_supermod[0] == '\0' || lookup.state.supermod_fault_base[0] != '\0') return;
    copy_text(e.base_word, lookup.state.supermod_fault_base);
    lookup.state.supermod_fault_char = e.bad_supermod[1];
}

// The form at index k of form_list.
const char* form_at(const EntryScratch& e, int k) {
    const char* f = e.form_list;
    // Forms lie back to back as NUL-terminated texts, the same layout score_slots walks.
    for (int i = 0; i < k; ++i) f += std::strlen(f) + 1;
    return f;
}

void select(LookupState& s, int slot, int form) {
    s.selected_slot = static_cast<std::int16_t>(slot);
    s.selected_form = static_cast<std::int16_t>(form);
}

// Starts a new look-up's codes: none is held.
void start_form_codes(FormCodeCache& c) {
    // Wraps from UINT32_MAX to 1, never to 0, because 0 in look_up or slot_look_up means no codes
    // are held.
    c.look_up = c.look_up == UINT32_MAX ? 1 : c.look_up + 1;
    c.used = 0;
}

// Forgets the codes of slots from..to-1, which were just read again.
void forget_form_codes(FormCodeCache& c, int from, int to) {
    // A slot look-up number of 0 makes form_codes treat the slot as not held, so codes cached for
    // an earlier entry in that slot are not reused for the entry just read there.
    for (int i = from; i < to; ++i) c.slot_look_up[i] = 0;
}

// The codes of form k of the forms of the entry at slot: transcribed the first time this
// look-up asks for them, and kept while there is room.
const FormCodes& form_codes(FormCodeCache& c, int slot, int forms, int k, const char* form,
                            FormCodes& spare) {
    // A slot's codes count only when they were taken during this look-up and for the same number
    // of forms; otherwise a new range is reserved.
    const bool held = c.look_up != 0 && c.slot_look_up[slot] == c.look_up && c.forms[slot] == forms;
    if (!held) {
        // With no look-up started, or fewer than forms entries free, the codes go into the
        // caller's spare, which the next such call overwrites. Nothing is cached, so they are
        // transcribed on every request.
        if (c.look_up == 0 || forms > form_codes_capacity - c.used) {
            transcribe_word(form, spare.consonant, spare.full);
            return spare;
        }
        c.slot_look_up[slot] = c.look_up;
        c.first[slot] = c.used;
        c.forms[slot] = static_cast<std::int16_t>(forms);
        // Room is reserved for all of the entry's forms at once, contiguous from used, but each
        // form is transcribed only when first asked for.
        for (int j = 0; j < forms; ++j) c.known[c.used + j] = false;
        c.used = static_cast<std::int16_t>(c.used + forms);
    }
    // Example: an entry of 3 forms placed when used was 10 keeps its codes at 10, 11 and 12; form
    // 2 is codes[12].
    const int at = c.first[slot] + k;
    FormCodes& codes = c.codes[at];
    if (!c.known[at]) {
        transcribe_word(form, codes.consonant, codes.full);
        c.known[at] = true;
    }
    return codes;
}

// Scores every form of the entries in slots from..to-1. Returns true at an exact form match.
bool score_slots(Lookup& lookup, int from, int to) {
    LookupState& s = lookup.state;
    FormCodeCache& cache = lookup.buffer.form_codes;
    FormCodes spare;
    const int typed_length = text_length(s.word_text);
    for (int i = from; i < to; ++i) {
        // Continuation slots belong to the entry before them and are scored through it.
        if (!lookup.buffer.is_head(i)) continue;
        const int n = expand_entry(lookup.entry, lookup.db.suffix_table, lookup.buffer.slot(i),
                                   FormDisplay::matching);
        note_damage(lookup);
        const char* f = lookup.entry.form_list;
        for (int k = 0; k < n; ++k) {
            const int length = static_cast<int>(std::strlen(f));
            const char* const next = f + length + 1;
            if (length == typed_length && same_text(s.word_text, f)) {
                // This gives 3 (Exact) on the first try. On the second try second_try is 1, so an
                // exact hit on the respelled word counts only as 2 (Close).
                s.match_state = static_cast<std::int16_t>(match_exact - s.second_try);
                select(s, i, k);
                if (lookup.trace != nullptr) lookup.trace->exact_match(i, k);
                return true;
            }
            // Forms whose length differs from the typed word's by more than 4 are neither
            // transcribed nor scored.
            if (std::abs(typed_length - length) > 4) {
                if (lookup.trace != nullptr) lookup.trace->form_skipped(i, f, "length");
                f = next;
                continue;
            }
            const FormCodes& codes = form_codes(cache, i, n, k, f, spare);
            // score_candidate reads the candidate's codes from the state, so they are copied there
            // first.
            std::memcpy(s.candidate_consonant_code, codes.consonant, phonetic_code_size);
            std::memcpy(s.candidate_full_code, codes.full, phonetic_code_size);
            const std::int16_t d =
                tail_difference(s.typed_consonant_code, s.candidate_consonant_code);
            // least_tail only shrinks. It starts at 10 on the first pass and carries into the
            // second, and a form is scored only if its consonant tail difference is no worse than
            // the best met so far.
            if (d > s.least_tail) {
                if (lookup.trace != nullptr) lookup.trace->form_skipped(i, f, "tail");
                f = next;
                continue;
            }
            s.least_tail = d;
            const std::int16_t score = score_candidate(s, d);
            // On a tie the earlier form stays selected.
            const bool better = score > s.best_score;
            if (better) {
                s.best_score = score;
                select(s, i, k);
                // A score of 76 or more is Close, anything lower is Weak.
                s.match_state = score >= 76 ? match_close : match_weak;
            }
            if (lookup.trace != nullptr) lookup.trace->form_scored(i, f, d, score, better);
            f = next;
        }
    }
    return false;
}

void finish(Lookup& lookup) {
    LookupState& s = lookup.state;
    // The entry is expanded again for display, so forms_count, form_list and the gloss describe
    // the chosen entry, and selected_form indexes that list.
    prepare_entry(lookup, s.selected_slot);
    copy_text(form_at(lookup.entry, s.selected_form), s.chosen_form);
}

}  // namespace

// An empty code weighs 0. Otherwise the weight is three times the second symbol's weight, plus,
// for each symbol from the second on, its running weight less the integer half of the previous
// symbol's, plus twice the last symbol's weight. Example with running weights 6 and 4: the loop
// adds 6 - 0 + 4 - 3 = 7. For a one-symbol code the loop adds nothing, code[1] is its NUL, and the
// last symbol is code[0].
std::int16_t vowel_weight(const char* code) {
    if (code[0] == '\0') return 0;
    int w = 3 * second_symbol_weight(code[1]);
    int h = 0;
    int i = 1;
    for (; code[i] != '\0'; ++i) {
        const int r = running_weight(code[i]);
        w += r - h;
        h = r / 2;
    }
    w += 2 * last_symbol_weight(code[i - 1]);
    return static_cast<std::int16_t>(w);
}

// Starts from 100 and subtracts twice the letter distance, the full-code tail difference, the
// vowel-weight gap and 20 per point of consonant tail. Example: distance 1, full tail 0, gap 4 and
// tail 0 give 94 (Close). Distance 3, full tail 2, gap 5 and tail 1 give 100 - 6 - 2 - 5 - 20 = 67
// (Weak).
std::int16_t score_candidate(const LookupState& s, std::int16_t tail) {
    const int score = 100 - 2 * letter_distance(s.typed_full_code, s.candidate_full_code) -
                      tail_difference(s.typed_full_code, s.candidate_full_code) -
                      std::abs(vowel_weight(s.candidate_full_code) - s.typed_vowel_weight) -
                      20 * tail;
    return static_cast<std::int16_t>(score);
}

void prepare_entry(Lookup& lookup, std::int16_t slot) {
    EntryScratch& e = lookup.entry;
    const Byte* entry = lookup.buffer.slot(slot);
    lookup.state.forms_count = expand_entry(e, lookup.db.suffix_table, entry, FormDisplay::shown);
    note_damage(lookup);
    extract_gloss(e, entry);
    expand_phrases(e.gloss_text, sizeof e.gloss_text);
}

std::int16_t search_candidates(Lookup& lookup, std::int16_t start) {
    LookupState& s = lookup.state;
    s.next_browse_word[0] = '\0';
    if (lookup.trace != nullptr) lookup.trace->pass_started(s, start);
    // Only a pass from slot 0 resets the best so far and starts a new cache look-up; a pass at
    // pass1_count must beat the first pass's best.
    if (start == 0) {
        select(s, 0, 0);
        s.best_score = 0;
        s.least_tail = 10;
        start_form_codes(lookup.buffer.form_codes);
    }
    int first = 0;
    int read = 0;
    // When the respelled word gives the same key, nothing is read: read and first stay 0, so
    // score_slots rescores slots 0..start-1 against the new codes using the cached form codes.
    if (s.sound_key != s.previous_key) {
        read = read_slots(lookup.db, lookup.files, s.sound_key, lookup.buffer.slot(start),
                          static_cast<std::uint16_t>(candidate_slots - start));
        if (lookup.trace != nullptr) lookup.trace->keys_read(s.sound_key, read, "main key");
        read += read_key_variants(lookup, static_cast<std::int16_t>(start + read));
        first = start;
        forget_form_codes(lookup.buffer.form_codes, start, start + read);
    }
    s.typed_vowel_weight = vowel_weight(s.typed_full_code);

    // On a pass from slot 0, a head slot whose text equals the typed word is taken as an exact
    // match with form 0 before any scoring. Comparing the first character first skips most slots
    // cheaply.
    if (start == 0) {
        for (int j = first; j < first + read; ++j) {
            const char* text = slot_text(lookup, j);
            if (text[0] == s.word_text[0] && lookup.buffer.is_head(j) &&
                same_text(text, s.word_text)) {
                select(s, j, 0);
                s.match_state = static_cast<std::int16_t>(match_exact - s.second_try);
                if (lookup.trace != nullptr) lookup.trace->exact_match(j, 0);
                finish(lookup);
                return static_cast<std::int16_t>(read);
            }
        }
    }
    if (score_slots(lookup, first, start + read)) {
        finish(lookup);
        return static_cast<std::int16_t>(read);
    }
    // With nothing selected the pass returns 0 without expanding an entry. pass1_count is then 0,
    // so the second pass starts at slot 0 and resets as a first pass does.
    if (s.match_state == match_none) return 0;
    // BufferFull (4) is not below Exact, so after a first pass that fills the buffer, look_up
    // makes no second try.
    if (start + read == candidate_slots) s.match_state = match_buffer_full;
    finish(lookup);
    return static_cast<std::int16_t>(read);
}

void look_up(Lookup& lookup) {
    LookupState& s = lookup.state;
    reset_lookup(s);
    s.supermod_fault_base[0] = '\0';
    // The test runs before prefix coding changes word_text. At the end, the flag demotes an Exact
    // match to Close.
    if (has_prefix("kom", s.word_text) || has_prefix("kon", s.word_text)) s.kom_kon_flag = 1;
    prefix_code(prefix_encode, s.word_text, sizeof s.word_text);
    transcribe_word(s.word_text, s.typed_consonant_code, s.typed_full_code);
    s.sound_key = make_sound_key(s.typed_consonant_code);
    s.pass1_count = search_candidates(lookup, 0);
    if (s.match_state < match_exact &&
        respell_word(s.word_text, s.typed_consonant_code, sizeof s.word_text) != 0) {
        transcribe_word(s.word_text, s.typed_consonant_code, s.typed_full_code);
        // previous_key lets search_candidates tell whether the respelled word's key still needs
        // reading.
        s.previous_key = s.sound_key;
        s.second_try = 1;
        s.sound_key = make_sound_key(s.typed_consonant_code);
        s.pass2_count = search_candidates(lookup, s.pass1_count);
    }
    if (s.match_state == match_exact && s.kom_kon_flag == 1) s.match_state = match_close;
}

}  // namespace tolm

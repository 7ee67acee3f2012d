// The state one look-up leaves for display, browsing and the scan: the slots read
// (CandidateBuffer), everything the look-up found (LookupState) and how good it is (MatchState).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/database.h"
#include "dict/entry.h"
#include "dict/file_service.h"
#include "phonetic/respell.h"
#include "phonetic/sound_key.h"

namespace tolm {

inline constexpr int candidate_slots = 600;

// The codes of one candidate form.
struct FormCodes {
    PhoneticCode consonant;
    PhoneticCode full;
};

inline constexpr int form_codes_capacity = 1024;

// The codes of the forms a look-up has transcribed, by slot, so that the second try scores the
// first try's slots again without transcribing them again. A slot's codes hold for the look-up
// that read the slot; forms beyond the capacity are transcribed every time.
struct FormCodeCache {
    std::uint32_t look_up;                        // number of the current look-up; 0 for none
    std::uint32_t slot_look_up[candidate_slots];  // look-up whose codes a slot has, 0 for none
    std::int16_t first[candidate_slots];          // index in codes of the slot's first form
    std::int16_t forms[candidate_slots];          // forms of the slot's entry
    std::int16_t used;                            // entries of codes taken
    bool known[form_codes_capacity];              // the entry holds its form's codes
    FormCodes codes[form_codes_capacity];
};

// 600 slots, the byte read_slots writes behind the last one, and room for the entry functions
// to look up to 90 bytes into an entry that starts in the last slot; and the codes of the forms
// of the slots.
struct CandidateBuffer {
    Byte slots[slot_size * candidate_slots + entry_read_span];
    FormCodeCache form_codes;

    Byte* slot(int i) { return slots + slot_size * static_cast<std::size_t>(i); }
    const Byte* slot(int i) const { return slots + slot_size * static_cast<std::size_t>(i); }
    // A continuation slot begins with its header digit; any other slot begins an entry.
    bool is_head(int i) const { return !is_slot_header(slot(i)[0]); }
};

enum MatchState : std::int16_t {
    match_none = 0,
    match_weak = 1,
    match_close = 2,
    match_exact = 3,
    match_buffer_full = 4,
};

inline constexpr std::size_t word_text_size = respell_word_size;
inline constexpr std::size_t display_word_size = 24;

struct LookupState {
    std::int16_t pass1_count;
    std::int16_t pass2_count;
    SoundKey sound_key;
    SoundKey previous_key;
    std::int16_t match_state;
    std::int16_t forms_count;
    std::int16_t entry_count;
    std::int16_t second_try;
    std::int16_t kom_kon_flag;
    char word_text[word_text_size];
    PhoneticCode typed_full_code;
    PhoneticCode typed_consonant_code;
    std::int16_t typed_vowel_weight;
    PhoneticCode candidate_full_code;
    PhoneticCode candidate_consonant_code;
    std::int16_t selected_slot;
    std::int16_t selected_form;
    std::int16_t best_score;
    std::int16_t least_tail;
    char first_try_prefix[3];
    char chosen_form[display_word_size];
    char next_browse_word[display_word_size];
    // A damaged SuperMod reference met by the last look-up or browse step: the base word and
    // the reference's first character; empty when none. Only a damaged file sets it.
    char supermod_fault_base[base_word_size];
    char supermod_fault_char;
};

// Clears what must not survive into the next look-up: the flags, the match state and the pass
// counts. Everything else keeps its value.
void reset_lookup(LookupState& state);

// The marker shown for a match state: "*  ", "** ", "***", " ! ", or " ? " for none.
const char* match_marker(std::int16_t match_state);

// The name of a match state: "None", "Weak", "Close", "Exact" or "BufferFull".
const char* match_name(std::int16_t match_state);

// Watches a look-up step by step, for explaining it; the program itself runs without one.
struct LookupTrace {
    virtual void pass_started(const LookupState& state, int start) = 0;
    virtual void keys_read(SoundKey key, int slots, const char* why) = 0;
    virtual void form_skipped(int slot, const char* form, const char* why) = 0;
    virtual void form_scored(int slot, const char* form, int tail, int score, bool selected) = 0;
    virtual void exact_match(int slot, int form) = 0;

  protected:
    ~LookupTrace() = default;
};

// Everything a look-up works on.
struct Lookup {
    Database& db;
    FileService& files;
    EntryScratch& entry;
    CandidateBuffer& buffer;
    LookupState& state;
    LookupTrace* trace = nullptr;
};

}  // namespace tolm

// Dictionary entries: one word with its gloss and a compact description of its inflected forms,
// stored in 1, 2 or 3 consecutive slots (the layout is in dict/file_format.h).
//
// The functions read up to 90 bytes from the start of an entry: a buffer of slots keeps
// entry_read_span - 1 bytes of room behind its last slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/database.h"
#include "dict/file_format.h"

namespace tolm {

inline constexpr std::size_t entry_read_span = max_entry_slots * slot_size;
inline constexpr std::size_t form_list_size = 500;
inline constexpr std::size_t base_word_size = 22;
inline constexpr std::size_t compound_tail_size = 22;
inline constexpr std::size_t gloss_text_size = 102;

// The suffix lists a SuperMod reference ".1" to ".6" stands for.
inline constexpr int supermod_count = 6;
extern const char* const supermod_lists[supermod_count];

// The scratch areas of entry expansion: one instance for the program.
struct EntryScratch {
    char form_list[form_list_size];  // forms of the last expanded entry, back to back
    char base_word[base_word_size];  // the base suffixes are joined to
    std::int16_t compound_split;     // 1-based position of the compound separator, or 0
    char compound_tail[compound_tail_size];
    char gloss_text[gloss_text_size];
    std::int16_t gloss_break;  // where the gloss display is split, 0 for none
    // Damage met by the last expansion: a SuperMod reference whose number is not 1..6 (its
    // text, empty when none), and forms that did not fit form_list (left out).
    char bad_supermod[suffix_entry_size];
    std::int16_t forms_cut;
};

// How expand_entry writes the forms.
enum class FormDisplay {
    matching = 0,  // as stored: the prefix code kept and no capitals, to match a typed word in
    shown = 1,     // for showing: the prefix code expanded and the capitalisation class applied
};

// Fills form_list with the entry's forms (its whole word first) and returns their number.
std::int16_t expand_entry(EntryScratch& scratch, const SuffixTable& table, const Byte* entry,
                          FormDisplay display);

// Writes the forms of SuperMod list text ("1".."6") at form_list[out], each member joined to the
// base with back characters removed; leaves out behind the last form. Returns the number of
// forms, or -1 (noting bad_supermod) when the number is not 1..6.
std::int16_t apply_supermod(EntryScratch& scratch, const char* text, std::size_t& out, int back);

// Copies the gloss into gloss_text (phrase codes still in it) and sets gloss_break.
void extract_gloss(EntryScratch& scratch, const Byte* entry);

// Capitalisation class (1, 2, 3, or 0 for none) from the first byte of 252 or more between
// from and the end of the entry.
int capital_class(const Byte* entry, std::int16_t from, std::int16_t size);

// Offset just behind the word's NUL and a '~' there: where the gloss begins.
std::int16_t gloss_start(const Byte* entry);

}  // namespace tolm

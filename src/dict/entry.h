// Dictionary entries: one word with its gloss and a compact description of its inflected forms,
// stored in 1, 2 or 3 consecutive slots.
//
// Content of an entry, with the two-byte slot headers at bytes 30-31 and 60-61 skipped wherever
// it runs across them: the word (prefix-coded, lower case) and its NUL; an optional '~'; the
// gloss (phrase-coded) and its NUL; the code region (code bytes 225..255, each followed by its
// suffix bytes 0..224), which runs to the end of the last slot or to a 255 byte.
//
// The functions read up to 90 bytes from the start of an entry: a buffer of slots keeps
// entry_read_span - 1 bytes of room behind its last slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/database.h"

namespace tolm {

inline constexpr std::size_t entry_read_span = 3 * slot_size;
inline constexpr std::size_t form_list_size = 500;
inline constexpr std::size_t base_word_size = 22;
inline constexpr std::size_t compound_tail_size = 22;
inline constexpr std::size_t gloss_text_size = 102;

// Code bytes of the code region.
inline constexpr Byte code_first_group = 225;
inline constexpr Byte code_compound = 249;
inline constexpr Byte code_capitals_3 = 252;
inline constexpr Byte code_capitals_1 = 253;
inline constexpr Byte code_capitals_2 = 254;
inline constexpr Byte code_end = 255;
inline constexpr int suffix_modes = 6;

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

// 30, 60 or 90 from the header digit at byte 30.
std::int16_t entry_size(const Byte* entry);

// Offset of the first code byte, or 0 when the entry has none.
std::int16_t code_start(const Byte* entry);

// Fills form_list with the entry's forms (its whole word first) and returns their number. Display
// 0 keeps the prefix code and applies no capitals; display 1 expands the prefix code and applies
// the entry's capitalisation class.
std::int16_t expand_entry(EntryScratch& scratch, const SuffixTable& table, const Byte* entry,
                          int display);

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

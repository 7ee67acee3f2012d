// The compiler's side of an entry: from a source entry to the bytes of its 1, 2 or 3 slots, the
// inverse of the entry reader.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "dict/database.h"
#include "dict/form_plan.h"
#include "dict/source.h"
#include "phonetic/sound_key.h"

namespace tolm {

// Widest gloss line: the window shows a gloss from column 15 to 65, the scan from 25 to 74.
inline constexpr std::size_t gloss_line_max = 50;

// What an entry needs before the suffix table exists.
struct EntryPlan {
    std::string head;                // as displayed
    std::string gloss;               // as displayed
    std::vector<std::string> forms;  // as displayed, the head and duplicates left out
    std::string coded;               // the stored word: lower case, prefix-coded
    WordBase base;
    int capital_class = 0;
    std::vector<FormCode> supermods;             // SuperMod references chosen
    std::vector<std::string> single_forms;       // forms written one code each (lower case)
    std::vector<std::vector<FormCode>> options;  // their ways to be written
    std::string stored_gloss;                    // phrase-coded
    int gloss_break = 0;
    SoundKey key = 0;
};

// How an encoded entry fills its slots.
struct EntryFill {
    std::size_t gloss = 0;  // bytes of the stored gloss, with the '~' written before one that
                            // begins with '~'
    std::size_t spare = 0;  // bytes the slots still hold: a gloss stored this much longer would
                            // take no further slot
};

// One form of a source entry, judged by itself.
struct FormCheck {
    std::string reason;          // why it cannot be written as a form of the head word; empty
                                 // when it can
    bool head_capitals = false;  // the head word's own capitalisation class gives its capitals
};

// Checks a source entry and works out everything but the suffix codes. Returns the reason it
// cannot be stored, or an empty text.
std::string plan_entry(const SourceEntry& source, EntryPlan& plan);

// Judges every form of source by itself, in source order; returns none when the head word
// itself cannot be stored.
std::vector<FormCheck> check_forms(const SourceEntry& source);

// The same, using what plan_entry made of source in plan rather than coding the head word again.
std::vector<FormCheck> check_forms(const SourceEntry& source, const EntryPlan& plan);

// The capitalisation class 0..3 that turns the lower-case forms into the shown ones (head word
// first), or -1 when none does.
int choose_capital_class(const std::vector<std::string>& shown);

// Writes the entry's slots (30, 60 or 90 bytes) with the chosen code of each single form and the
// suffix table positions of every suffix text, and tells in fill how full they are. Returns the
// reason it does not fit, or an empty text.
std::string encode_entry(const EntryPlan& plan, const std::vector<FormCode>& chosen,
                         const std::unordered_map<std::string, int>& suffix_positions,
                         std::vector<Byte>& slots, EntryFill& fill);

// Reads the encoded slots back and compares them with the plan. Returns what differs, or an
// empty text.
std::string verify_entry(const EntryPlan& plan, const SuffixTable& table,
                         const std::vector<Byte>& slots);

}  // namespace tolm

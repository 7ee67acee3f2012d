// The letter edit distance that ranks suggestions: a Damerau-style distance (an adjacent swap is
// one edit) in which the slips people make most cost less than a whole edit.
#pragma once

#include <cstdint>

namespace tolm {

// Cost of one ordinary edit; the cheap edits cost a fraction of it.
inline constexpr int edit_cost = 10;

// Longest text the distance compares; longer texts are compared on their first letters only.
inline constexpr int distance_text_max = 31;

// Classes of the bytes compared: the letters a to z are 0 to 25, then the blank, the
// apostrophe, the hyphen and any other byte.
inline constexpr int blank_class = 26;
inline constexpr int apostrophe_class = 27;
inline constexpr int hyphen_class = 28;
inline constexpr int other_class = 29;
inline constexpr int class_count = 30;

// A text made ready to be compared with many others: its letters, what leaving each out costs,
// and what putting a byte of each class in place of each costs.
struct SpelledText {
    char letters[distance_text_max + 1];
    std::uint8_t left_out[distance_text_max];
    std::uint8_t substitutions[class_count][distance_text_max];
    int length;
};

// What spelling_distance counts for the letter meant typed as the letter typed (two lower-case
// letters): edit_cost, or less for a vowel for a vowel and a key beside the one meant.
int substitution_cost(char typed, char meant);

// Makes text (lower-case) ready for spelling_distance.
void prepare_spelling(const char* text, SpelledText& out);

// The table of the last candidate compared, a row a candidate letter, kept so that the next
// candidate that begins with the same letters (another form of the entry, the next entry)
// starts behind them.
struct SpellingRows {
    std::int16_t rows[distance_text_max + 1][distance_text_max + 2];
    std::int16_t least[distance_text_max + 1];  // of each row
    char letters[distance_text_max + 1];        // of the candidate
    int kept;                                   // rows worked out behind row 0
    int band;                                   // the band they were worked out for
};

// Starts the table afresh, for another typed word.
void forget_rows(SpellingRows& rows);

// Cost of turning typed into candidate: insertions, deletions, substitutions and swaps of
// adjacent letters, with a vowel for a vowel, a key beside the key meant, a doubled letter typed
// single (or a single one doubled), a vowel, h or mark left out or put in, and a swap cheaper
// than an ordinary edit. Only letters within band places of each other are paired, so texts
// whose lengths differ by more than band are out of reach. Returns cutoff + 1 as soon as the
// cost is sure to exceed cutoff.
int spelling_distance(const SpelledText& typed, const char* candidate, int band, int cutoff,
                      SpellingRows& rows);

// The same for two plain lower-case texts.
int spelling_distance(const char* typed, const char* candidate, int cutoff);

}  // namespace tolm

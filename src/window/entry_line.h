// The entry line: the one-line editor of the entry field at row 1, columns 14 to 34.
//
// In look-up mode it also hands the browse, scan, take and other-words keys over when they are the
// first key on an empty field; in search-text mode (the scan's) it reads a text only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phonetic/word_rule.h"
#include "window/colour_scheme.h"

namespace tolm {

struct Pc;

enum EntryResult : std::int16_t {
    exit_session = 0,     // Esc on an empty field
    browse_key = 1,       // look-up mode: Right, Left, '4' or '6' first; the key in text[0]
    scan_key = 2,         // look-up mode: Up, Down, '8' or '2' first; the key in text[0]
    word_entered = 3,     // a word ended by Enter or by its 21st character, NUL-terminated in text
    take_key = 4,         // look-up mode: Tab first, to take the word the window shows
    other_words_key = 5,  // look-up mode: '?' or F2 first, to list other words for the last one
};

enum EntryMode { lookup_mode = 0, search_text_mode = 1 };

inline constexpr std::int16_t entry_text_max = static_cast<std::int16_t>(word_max);
// Room the caller's text needs: 21 characters and the NUL.
inline constexpr std::size_t entry_text_size = entry_text_max + 1;

// Reads a word into text (entry_text_size bytes at least), echoing it in the entry field. A word
// begins with a letter and goes on with letters, apostrophes, hyphens and blanks. On
// word_entered the text is lower-cased in look-up mode, or loses its trailing blanks in
// search-text mode, and the marker field at (1, 38) is blanked. Mode 0 is look-up mode, any other
// value search-text mode.
EntryResult read_entry_line(Pc& pc, const ColourScheme& scheme, char* text, int mode);

// Blanks the entry field, as a first key that cannot begin a word does.
void blank_entry_field(Pc& pc);

// Shows word in the blank entry field as if it had been typed and blanks the marker field as
// Enter does. At most the field's 21 characters are shown.
void show_entry_word(Pc& pc, const ColourScheme& scheme, const char* word);

}  // namespace tolm

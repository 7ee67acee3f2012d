// The scan's text search in glosses: where a scan text matches, which scan texts are refused, and
// the search through a chunk of slots for the next entry whose gloss holds the text.
//
// Both kinds of scan compare case-sensitively. An implicit scan finds the text anywhere, also
// inside a word; an explicit scan only as a whole word, with no letter directly before or after.
#pragma once

#include <cstdint>

#include "dict/entry.h"

namespace tolm {

enum class ScanKind { implicit_scan, explicit_scan };

// Words too common to scan for, compared whole and case-sensitively.
inline constexpr const char* excluded_scan_words[] = {
    "with", "without", "the", "small", "large", "and", "but", "great",
};

// A scan text made ready to search many glosses: its length, and its probe, the character of it
// that glosses hold least often (NUL for an empty text), so that most entries are passed over by
// looking for that one character alone.
struct ScanPattern {
    const char* text;
    int length;
    char probe;
    ScanKind kind;
};

// 1 when a scan text is refused: fewer than 3 characters beginning with a lower-case letter, or
// one of the excluded words; else 0.
int scan_text_refused(const char* scan_text);

// The pattern of scan_text; the text must outlive it.
ScanPattern scan_pattern(const char* scan_text, ScanKind kind);

// 1 when the pattern occurs in text as its kind of scan requires, else 0.
int pattern_in_text(const ScanPattern& pattern, const char* text);

// 1 when scan_text occurs in text as the kind of scan requires, else 0.
int scan_matches(const char* scan_text, const char* text, ScanKind kind);

// 1 when text begins with scan_text, followed by what the kind of scan allows after it (an
// explicit scan no letter), else 0.
int match_at(const char* scan_text, const char* text, ScanKind kind);

// The search through one chunk of slots, entry by entry from its first slot. The chunk must end
// with a NUL behind its last slot, as read_scan_chunk leaves it.
struct ChunkSearch {
    const Byte* slots;
    std::int32_t end;  // bytes in the chunk's slots
    int next;          // slot of the next entry to examine
    int examined;      // entries examined so far
    // Offset of the first probe at or behind the last gloss looked at, or end when none.
    std::int32_t probe_at;
    // Offset of the last NUL before probe_at that lies at or behind nul_from, else nul_from - 1;
    // nul_from is -1 until it is sought for this probe_at.
    std::int32_t nul_before;
    std::int32_t nul_from;
};

// A search of the chunk of count slots at slots for pattern.
ChunkSearch chunk_search(const Byte* slots, int count, const ScanPattern& pattern);

// Examines the entries from search.next on, in order, and stops behind the first whose gloss holds
// the pattern: returns its slot, its gloss extracted into scratch as extract_gloss leaves it;
// -1 when no entry left in the chunk holds it. The gloss searched is the one extract_gloss gives,
// before its phrase codes are expanded; a gloss is extracted only when it may hold the pattern.
int next_scan_match(ChunkSearch& search, const ScanPattern& pattern, EntryScratch& scratch);

}  // namespace tolm

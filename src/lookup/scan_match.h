// The scan's text search in glosses: where a scan text matches, and which scan texts are refused.
//
// Both kinds of scan compare case-sensitively. An implicit scan finds the text anywhere, also
// inside a word; an explicit scan only as a whole word, with no letter directly before or after.
#pragma once

namespace tolm {

enum class ScanKind { implicit_scan, explicit_scan };

// Words too common to scan for, compared whole and case-sensitively.
inline constexpr const char* excluded_scan_words[] = {
    "with", "without", "the", "small", "large", "and", "but", "great",
};

// 1 when a scan text is refused: fewer than 3 characters beginning with a lower-case letter, or
// one of the excluded words; else 0.
int scan_text_refused(const char* scan_text);

// 1 when scan_text occurs in text as the kind of scan requires, else 0.
int scan_matches(const char* scan_text, const char* text, ScanKind kind);

// 1 when text begins with scan_text, followed by what the kind of scan allows after it (an
// explicit scan no letter), else 0.
int match_at(const char* scan_text, const char* text, ScanKind kind);

}  // namespace tolm

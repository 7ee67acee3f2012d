#include "lookup/scan_match.h"

#include "phonetic/text.h"

namespace tolm {

int scan_text_refused(const char* scan_text) {
    if (text_length(scan_text) < 3 && is_lower(scan_text[0]) != 0) return 1;
    for (const char* word : excluded_scan_words) {
        if (same_text(scan_text, word) != 0) return 1;
    }
    return 0;
}

int scan_matches(const char* scan_text, const char* text, ScanKind kind) {
    const int a = text_length(scan_text);
    const int b = text_length(text);
    if (b < a) return 0;
    for (int i = 0; i <= b - a; ++i) {
        if (text[i] != scan_text[0]) continue;
        if (kind == ScanKind::explicit_scan && i > 0 && is_letter(text[i - 1]) != 0) continue;
        if (match_at(scan_text, text + i, kind) != 0) return 1;
    }
    return 0;
}

int match_at(const char* scan_text, const char* text, ScanKind kind) {
    for (int j = 0;; ++j) {
        if (scan_text[j] == '\0') {
            if (is_letter(text[j]) == 0) return 1;
            return kind == ScanKind::implicit_scan ? 1 : 0;
        }
        if (scan_text[j] != text[j]) return 0;
    }
}

}  // namespace tolm

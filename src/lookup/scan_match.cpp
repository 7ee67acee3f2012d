#include "lookup/scan_match.h"

#include <cstring>

#include "phonetic/text.h"

namespace tolm {

namespace {

// Characters of glosses from the most to the least frequent, as in English text; any other
// character (a capital, an apostrophe, a hyphen) counts as rarer than all of them.
constexpr char gloss_frequency_order[] = " etaoinsrhldcumfpgwybvkxjqz";

int rarity(char c) {
    const char* at = std::strchr(gloss_frequency_order, c);
    return at == nullptr ? static_cast<int>(sizeof gloss_frequency_order)
                         : static_cast<int>(at - gloss_frequency_order);
}

std::int32_t find_byte(const Byte* slots, std::int32_t from, std::int32_t end, char c) {
    const void* at = std::memchr(slots + from, static_cast<unsigned char>(c),
                                 static_cast<std::size_t>(end - from));
    return at == nullptr ? end : static_cast<std::int32_t>(static_cast<const Byte*>(at) - slots);
}

// Offset of the last NUL in [from, to), or from - 1 when there is none.
std::int32_t last_nul(const Byte* slots, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = to - 1; i >= from; --i) {
        if (slots[i] == 0) return i;
    }
    return from - 1;
}

// false only when the gloss of the entry at offset at cannot hold the probe at search.probe_at:
// its bytes all lie from at + from on, before the entry's end and before the first NUL there
// for a one-slot entry, whose gloss is a plain text that may run on behind its slot.
bool may_hold_probe(ChunkSearch& s, char probe, std::int32_t at, std::int16_t from,
                    std::int16_t size) {
    const std::int32_t lo = at + from;
    if (s.probe_at < lo) {
        s.probe_at = find_byte(s.slots, lo, s.end, probe);
        s.nul_from = -1;
    }
    if (s.probe_at >= s.end) return false;
    if (s.probe_at < at + size) return true;
    if (size != static_cast<std::int16_t>(slot_size)) return false;
    if (s.nul_from < 0) {
        s.nul_from = lo;
        s.nul_before = last_nul(s.slots, lo, s.probe_at);
    }
    return s.nul_before < lo;
}

// false only when the gloss of a longer entry cannot hold the pattern. Its gloss is runs of the
// entry's bytes from `from` on, joined where a run reaches a slot header: the header's two bytes
// are left out. So the pattern stands either in the bytes as they are, or across a header with
// its head right before the header and its tail right behind it.
bool may_hold_text(const Byte* entry, std::int16_t from, std::int16_t size, const ScanPattern& p) {
    const auto* text = reinterpret_cast<const Byte*>(p.text);
    const auto n = static_cast<std::size_t>(p.length);
    // A text longer than a slot's content may stand across both headers: no quick answer.
    if (n + slot_header_size > slot_size) return true;
    if (::memmem(entry + from, static_cast<std::size_t>(size - from), text, n) != nullptr) {
        return true;
    }
    for (std::size_t header = second_slot_header; header < static_cast<std::size_t>(size);
         header += slot_size) {
        const Byte* behind = entry + header + slot_header_size;
        for (std::size_t k = 1; k < n; ++k) {
            if (std::memcmp(entry + header - k, text, k) == 0 &&
                std::memcmp(behind, text + k, n - k) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int scan_text_refused(const char* scan_text) {
    if (text_length(scan_text) < 3 && is_lower(scan_text[0]) != 0) return 1;
    for (const char* word : excluded_scan_words) {
        if (same_text(scan_text, word) != 0) return 1;
    }
    return 0;
}

ScanPattern scan_pattern(const char* scan_text, ScanKind kind) {
    ScanPattern p{scan_text, text_length(scan_text), '\0', kind};
    for (int i = 0; i < p.length; ++i) {
        if (p.probe == '\0' || rarity(scan_text[i]) > rarity(p.probe)) p.probe = scan_text[i];
    }
    return p;
}

int pattern_in_text(const ScanPattern& pattern, const char* text) {
    // An empty text stands only at the text's NUL.
    if (pattern.length == 0) {
        const char* end = text + std::strlen(text);
        const bool letter_before = end != text && is_letter(end[-1]) != 0;
        return pattern.kind == ScanKind::explicit_scan && letter_before ? 0 : 1;
    }
    for (const char* at = text; (at = std::strstr(at, pattern.text)) != nullptr; ++at) {
        if (pattern.kind == ScanKind::implicit_scan) return 1;
        if ((at == text || is_letter(at[-1]) == 0) && is_letter(at[pattern.length]) == 0) return 1;
    }
    return 0;
}

int scan_matches(const char* scan_text, const char* text, ScanKind kind) {
    return pattern_in_text(scan_pattern(scan_text, kind), text);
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

ChunkSearch chunk_search(const Byte* slots, int count, const ScanPattern& pattern) {
    const auto end = static_cast<std::int32_t>(count * static_cast<int>(slot_size));
    ChunkSearch s{slots, end, 0, 0, end, -1, -1};
    if (pattern.probe != '\0') s.probe_at = find_byte(slots, 0, end, pattern.probe);
    return s;
}

int next_scan_match(ChunkSearch& s, const ScanPattern& pattern, EntryScratch& scratch) {
    const bool probing = pattern.probe != '\0';
    while (s.next * static_cast<std::int32_t>(slot_size) < s.end) {
        const int slot = s.next;
        const auto at = static_cast<std::int32_t>(slot * static_cast<int>(slot_size));
        const Byte* entry = s.slots + at;
        const std::int16_t size = entry_size(entry);
        s.next += size / static_cast<int>(slot_size);
        ++s.examined;
        // No probe left in the chunk: no gloss left holds the pattern.
        if (probing && s.probe_at >= s.end) continue;
        const std::int16_t from = gloss_start(entry);
        if (probing && !may_hold_probe(s, pattern.probe, at, from, size)) continue;
        // A one-slot entry's gloss lies whole in its slot and is searched there; a longer one
        // runs across the slot headers and is taken out first, when its bytes may hold the text.
        if (size == static_cast<std::int16_t>(slot_size)) {
            if (pattern_in_text(pattern, reinterpret_cast<const char*>(entry) + from) == 0) {
                continue;
            }
            extract_gloss(scratch, entry);
            return slot;
        }
        if (!may_hold_text(entry, from, size, pattern)) continue;
        extract_gloss(scratch, entry);
        if (pattern_in_text(pattern, scratch.gloss_text) != 0) return slot;
    }
    return -1;
}

}  // namespace tolm

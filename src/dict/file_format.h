// The byte layout of tolm.dat, shared by the reader, the compiler and the dictionary tool.
//
// File (16-bit numbers little-endian), with E extra suffixes and N keys:
//   0      70 bytes not read
//   70     the DictHeader: ten words
//   90     the SuffixTable: 675 + E entries of 8 bytes, in pages of 225
//   5490 + 8E          the key index: N IndexEntry records of 4 bytes
//   5490 + 8E + 4N     the slots, 30 bytes each
//
// An entry fills 1, 2 or 3 consecutive slots; its second and third slots begin with a two-byte
// slot header (a digit and a NUL) at entry bytes 30 and 60. Its content, headers skipped: the
// word (prefix-coded, lower case) and its NUL; an optional '~'; the gloss (phrase-coded) and its
// NUL; the code region (code bytes 225..255, each followed by its suffix bytes 0..224), which runs
// to the end of the last slot or to a 255 byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

using Byte = unsigned char;

// The only format version the program reads and the compiler writes.
inline constexpr std::uint16_t database_version = 50;

// The header and where each of its words lies in the file.
inline constexpr std::size_t header_offset = 70;
inline constexpr std::size_t header_size = 20;
inline constexpr std::size_t index_count_offset = 70;
inline constexpr std::size_t slot_count_offset = 72;
inline constexpr std::size_t unread_2_offset = 74;
inline constexpr std::size_t unread_3_offset = 76;
inline constexpr std::size_t unread_4_offset = 78;
inline constexpr std::size_t extra_suffix_count_offset = 80;
inline constexpr std::size_t unread_6_offset = 82;
inline constexpr std::size_t unread_7_offset = 84;
inline constexpr std::size_t unread_8_offset = 86;
inline constexpr std::size_t version_offset = 88;

// The suffix table: three full pages, and a fourth of extra_suffix_count entries.
inline constexpr std::size_t suffix_table_offset = 90;
inline constexpr std::size_t suffix_entry_size = 8;
inline constexpr std::size_t suffix_page_size = 225;
inline constexpr std::size_t suffix_full_pages = 3;
inline constexpr std::size_t suffix_full_entries = suffix_full_pages * suffix_page_size;
inline constexpr std::size_t suffix_table_capacity = 4 * suffix_page_size;

// The key index, and where it lies when there are no extra suffixes: 5490.
inline constexpr std::size_t index_entry_size = 4;
inline constexpr std::size_t key_index_capacity = 6000;
inline constexpr std::size_t key_index_base_offset =
    suffix_table_offset + suffix_entry_size * suffix_full_entries;

// Slots and their headers.
inline constexpr std::size_t slot_size = 30;
inline constexpr std::size_t slot_header_size = 2;
inline constexpr std::size_t max_entry_slots = 3;
inline constexpr std::size_t second_slot_header = slot_size;     // entry bytes 30-31
inline constexpr std::size_t third_slot_header = 2 * slot_size;  // entry bytes 60-61
inline constexpr Byte two_slot_digit = '1';  // at byte 30: a 2-slot entry; any other digit, 3
inline constexpr Byte no_break_digit = '9';  // at byte 30 of a 3-slot entry: no gloss break

// Code bytes of the code region.
inline constexpr Byte code_first_group = 225;
inline constexpr Byte code_last_group = 248;
inline constexpr Byte code_compound = 249;
inline constexpr Byte code_capitals_3 = 252;
inline constexpr Byte code_capitals_1 = 253;
inline constexpr Byte code_capitals_2 = 254;
inline constexpr Byte code_end = 255;
inline constexpr int suffix_modes = 6;
inline constexpr int mode_double_last = 5;  // the suffix mode that doubles the base's last letter

struct DictHeader {
    std::uint16_t index_count;
    std::uint16_t slot_count;
    std::uint16_t unread_2, unread_3, unread_4;
    std::uint16_t extra_suffix_count;
    std::uint16_t unread_6, unread_7, unread_8;
    std::uint16_t version;
};

struct IndexEntry {
    std::uint16_t key;
    std::uint16_t first_slot;
};

// The 16-bit little-endian word at bytes.
std::uint16_t read_word(const Byte* bytes);

// Stores value as a 16-bit little-endian word at bytes.
void write_word(Byte* bytes, std::uint16_t value);

// The header from its header_size bytes (those at header_offset in the file).
DictHeader decode_header(const Byte* bytes);

// Writes the header as its header_size bytes; the inverse of decode_header.
void encode_header(const DictHeader& header, Byte* bytes);

// The key index record from its index_entry_size bytes.
IndexEntry decode_index_entry(const Byte* bytes);

// Writes the record as its index_entry_size bytes; the inverse of decode_index_entry.
void encode_index_entry(const IndexEntry& entry, Byte* bytes);

// File offset of the key index.
std::uint32_t key_index_offset(const DictHeader& header);

// File offset of slot 0.
std::uint32_t slot_area_offset(const DictHeader& header);

// True when a slot beginning with byte b is the continuation slot of an entry: words never begin
// with a digit.
inline bool is_slot_header(Byte b) {
    return b >= '0' && b <= '9';
}

// 30, 60 or 90 from the header digit at byte 30.
inline std::int16_t entry_size(const Byte* entry) {
    const Byte b = entry[second_slot_header];
    if (!is_slot_header(b)) return slot_size;
    return b == two_slot_digit ? 2 * slot_size : 3 * slot_size;
}

// Offset of the first code byte, or 0 when the entry has none.
std::int16_t code_start(const Byte* entry);

// Page (0..3 for a group code) and mode (0..5) of a suffix group code.
inline int suffix_page(Byte code) {
    return (code - code_first_group) / suffix_modes;
}
inline int suffix_mode(Byte code) {
    return (code - code_first_group) % suffix_modes;
}

// The position in the suffix table of suffix byte j of a group on page.
inline std::size_t suffix_position(int page, Byte j) {
    return suffix_page_size * static_cast<std::size_t>(page) + j;
}

// The code region of an entry, walked in the order the reader takes it: slot headers are stepped
// over, and the walk ends at the end of the entry.
struct CodeCursor {
    const Byte* entry;
    std::int16_t at;        // offset of the next byte
    std::int16_t boundary;  // offset of the next slot header
    std::int16_t limit;     // the entry's size
};

namespace code_walk {

// Where a code region that starts at start meets its next slot header.
inline std::int16_t first_boundary(std::int16_t start) {
    return static_cast<std::int16_t>(start < static_cast<std::int16_t>(second_slot_header)
                                         ? second_slot_header
                                         : third_slot_header);
}

// Moves the cursor one content byte on, over a slot header.
inline void step(CodeCursor& c) {
    ++c.at;
    if (c.at == c.boundary) {
        c.at = static_cast<std::int16_t>(c.at + slot_header_size);
        c.boundary = static_cast<std::int16_t>(c.boundary + slot_size);
    }
}

}  // namespace code_walk

// A cursor on the entry's first code byte; one that is already done when the entry has none.
inline CodeCursor code_cursor(const Byte* entry) {
    const std::int16_t start = code_start(entry);
    const std::int16_t limit = entry_size(entry);
    if (start == 0) return {entry, limit, limit, limit};
    return {entry, start, code_walk::first_boundary(start), limit};
}

// True when the cursor has reached the end of the entry.
inline bool cursor_done(const CodeCursor& cursor) {
    return cursor.at >= cursor.limit;
}

// The next byte, not taken; only when not cursor_done.
inline Byte cursor_peek(const CodeCursor& cursor) {
    return cursor.entry[cursor.at];
}

// Takes the next code byte (225 or more) into code. Returns false, taking nothing, at the end of
// the entry or when the next byte is a suffix byte.
inline bool next_code(CodeCursor& cursor, Byte& code) {
    if (cursor_done(cursor) || cursor_peek(cursor) < code_first_group) return false;
    code = cursor_peek(cursor);
    code_walk::step(cursor);
    return true;
}

// Takes the next suffix byte (below 225) of the current group into j. Returns false, taking
// nothing, at the end of the entry or when the next byte is a code byte.
inline bool next_suffix(CodeCursor& cursor, Byte& j) {
    if (cursor_done(cursor) || cursor_peek(cursor) >= code_first_group) return false;
    j = cursor_peek(cursor);
    code_walk::step(cursor);
    return true;
}

}  // namespace tolm

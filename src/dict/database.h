// The dictionary file tolm.dat: its layout, the tables loaded once at start-up, and the reading
// of the slots filed under a sound key.
//
// Layout (16-bit numbers little-endian): 70 bytes not read; the DictHeader (ten words); the
// SuffixTable (675 + E entries of 8 bytes); the key index (N IndexEntry records of 4 bytes); the
// EntrySlots (30 bytes each).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/file_service.h"
#include "phonetic/sound_key.h"

namespace tolm {

using Byte = unsigned char;

inline constexpr std::uint16_t database_version = 50;
inline constexpr std::size_t header_offset = 70;
inline constexpr std::size_t suffix_table_offset = 90;
inline constexpr std::size_t slot_size = 30;
inline constexpr std::size_t suffix_entry_size = 8;
inline constexpr std::size_t suffix_page_size = 225;
inline constexpr std::size_t suffix_full_pages = 3;
inline constexpr std::size_t suffix_table_capacity = 4 * suffix_page_size;
inline constexpr std::size_t key_index_capacity = 6000;
inline constexpr std::size_t database_path_size = 50;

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

// Four pages of 225 entries; each entry a NUL-terminated suffix or SuperMod reference.
struct SuffixTable {
    char entries[suffix_table_capacity][suffix_entry_size];
};

// The loaded database: one instance for the program.
struct Database {
    char database_path[database_path_size];
    DictHeader dict_header;
    SuffixTable suffix_table;
    IndexEntry key_index[key_index_capacity];
    std::int16_t database_handle = -1;
};

enum class LoadResult {
    loaded,
    not_found,  // the file cannot be opened
    too_large,  // its counts do not fit the in-memory tables; nothing usable was loaded
};

// Opens path, reads the header, the suffix table and the key index into db, and closes it. The
// tables are zeroed first, so a short file leaves zeros. Counts beyond the tables are refused.
LoadResult load_database(Database& db, FileService& files, const char* path);

// File offset of slot 0.
std::uint32_t slot_area_offset(const DictHeader& header);

// Position (0..count-1) of the key index record for key, or -1.
std::int16_t find_key(const Database& db, SoundKey key, std::int16_t count);

// Number of slots filed under the record at position i.
std::uint16_t key_slot_count(const Database& db, std::int16_t i);

// Reads the slots filed under key (at most budget) from the open database_handle into dest,
// which has room for 30 * budget + 1 bytes, and stores a NUL behind them. Returns the number of
// slots read; 0 without touching dest when the key is absent.
std::uint16_t read_slots(Database& db, FileService& files, SoundKey key, Byte* dest,
                         std::uint16_t budget);

}  // namespace tolm

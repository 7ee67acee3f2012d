// The dictionary file tolm.dat: the tables loaded once at start-up, and the reading of the slots
// filed under a sound key. The byte layout is in dict/file_format.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/file_format.h"
#include "dict/file_service.h"
#include "phonetic/sound_key.h"

namespace tolm {

inline constexpr std::size_t database_path_size = 50;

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
    // Whole slots the file really holds behind its tables (at most 65535): no walk goes past them.
    std::uint16_t file_slot_count = 0;
    std::int16_t database_handle = -1;
};

enum class LoadResult {
    loaded,
    not_found,  // the file cannot be opened
    too_large,  // its counts do not fit the in-memory tables; nothing usable was loaded
};

// Opens path, reads the header, the suffix table and the key index into db, notes how many slots
// the file holds, and closes it. The tables are zeroed first, so a short file leaves zeros. Counts
// beyond the tables are refused.
LoadResult load_database(Database& db, FileService& files, const char* path);

// Whether the loaded key index fits its file: first slots rising, each below the slot count, and
// every slot the header counts present in the file. A file that fails gives wrong answers.
bool index_in_shape(const Database& db);

// Position (0..count-1) of the key index record for key, or -1.
std::int16_t find_key(const Database& db, SoundKey key, std::int16_t count);

// Number of slots filed under the record at position i; 0 where the index falls or runs past the
// end of the file.
std::uint16_t key_slot_count(const Database& db, std::int16_t i);

// Reads the slots filed under key (at most budget) from the open database_handle into dest,
// which has room for 30 * budget + 1 bytes, and stores a NUL behind them. Returns the number of
// slots read; 0 without touching dest when the key is absent.
std::uint16_t read_slots(Database& db, FileService& files, SoundKey key, Byte* dest,
                         std::uint16_t budget);

// The same for the key index record at position i (0..index_count-1), found before.
std::uint16_t read_slots_at(Database& db, FileService& files, std::int16_t i, Byte* dest,
                            std::uint16_t budget);

}  // namespace tolm

// How common each entry of tolm.dat is: the side file tolm.cmn beside it, a level a slot, lower
// for a more common entry. A 16-byte header (the magic "TOLMCMN1", then the size and the CRC-32
// of the tolm.dat it was made for, little-endian), then one byte a slot in file order; an
// entry's level is in the byte of its first slot. A side file that is missing, short or made for
// another tolm.dat is not used, and every entry is then taken as equally common.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/database.h"
#include "dict/entry.h"
#include "dict/file_service.h"
#include "phonetic/sound_key.h"

namespace tolm {

inline constexpr char commonness_file_name[] = "tolm.cmn";
inline constexpr std::size_t commonness_header_size = 16;

// The open side file of the loaded database; handle -1 when there is none to use.
struct Commonness {
    std::int16_t handle = -1;
};

// The side file's path for the dictionary at database_path: the same folder (DOS or host
// separators), named tolm.cmn. Returns false, out empty, when it does not fit size bytes.
bool commonness_path(const char* database_path, char* out, std::size_t size);

// The CRC-32 (zlib's) of size bytes, continued from crc (0 to begin).
std::uint32_t crc32_update(std::uint32_t crc, const Byte* bytes, std::size_t size);

// Opens the side file at path for db, loaded from database_path, and keeps it open when its
// header names that file and it holds a byte for every slot; else leaves handle -1. Reads the
// whole dictionary once to check it, through scratch (scratch_size bytes, any contents).
void open_commonness(Commonness& common, FileService& files, const char* path, const Database& db,
                     const char* database_path, Byte* scratch, std::uint16_t scratch_size);

// Closes the side file, if open.
void close_commonness(Commonness& common, FileService& files);

// Reads the levels of n slots from first_slot on into dest: those of a key's slots, as
// read_slots_at reads the slots themselves. Returns false when the levels are not known; dest is
// then not to be used.
bool read_levels(const Commonness& common, FileService& files, std::uint16_t first_slot, Byte* dest,
                 std::uint16_t n);

}  // namespace tolm

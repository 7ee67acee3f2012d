/*
 * Finds, checks and reads the side file of commonness levels. commonness_path places it beside the
 * dictionary. open_commonness keeps its handle only when the header's magic matches, the file's
 * length is the header plus one byte a slot, and the dictionary's size and CRC-32 equal those the
 * header records. read_levels then seeks past the header to a run of slot bytes. The handle in
 * Commonness is the only shared state, and close_commonness resets it to -1.
 */
#include "suggest/commonness.h"

#include <array>
#include <cstring>

#include "phonetic/text.h"

namespace tolm {

namespace {

constexpr char commonness_magic[] = "TOLMCMN1";
// The terminating NUL is dropped, so only the magic's own bytes are compared.
constexpr std::size_t magic_size = sizeof commonness_magic - 1;

// Built at compile time: each entry is one byte value put through eight reflected shift-and-xor
// steps.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

// Little-endian: bytes 1, 0, 0, 0 give 1.
std::uint32_t read_long(const Byte* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Whether the file at path is size bytes long with this CRC-32.
bool file_matches(FileService& files, const char* path, std::uint32_t size, std::uint32_t crc,
                  Byte* scratch, std::uint16_t scratch_size) {
    const std::int16_t handle = files.open(path);
    if (handle < 0) return false;
    // The seek to the end (origin 2) must land at size, and the seek back must reach 0 before
    // reading.
    bool matches = files.seek(handle, 0, 2) == static_cast<std::int32_t>(size) &&
                   files.seek(handle, 0, 0) == 0;
    std::uint32_t sum = 0;
    std::uint32_t left = size;
    while (matches && left > 0) {
        // Reads at most scratch_size bytes at a time: 1000 bytes through 512 of scratch are read
        // as 512, then 488.
        const auto want = static_cast<std::uint16_t>(left < scratch_size ? left : scratch_size);
        const std::int32_t n = files.read(handle, scratch, want);
        // A failed or empty read before size bytes counts as a mismatch.
        if (n <= 0) {
            matches = false;
            break;
        }
        sum = crc32_update(sum, scratch, static_cast<std::size_t>(n));
        left -= static_cast<std::uint32_t>(n);
    }
    files.close(handle);
    return matches && sum == crc;
}

}  // namespace

bool commonness_path(const char* database_path, char* out, std::size_t size) {
    std::size_t folder = 0;
    // folder ends up just past the last separator: "c:\d\x" gives 5; a bare name gives 0, so only
    // the side file's name is written.
    for (std::size_t i = 0; database_path[i] != '\0'; ++i) {
        if (database_path[i] == '\\' || database_path[i] == '/' || database_path[i] == ':') {
            folder = i + 1;
        }
    }
    if (size == 0) return false;
    out[0] = '\0';
    // sizeof counts the name's NUL, so name and terminator must both fit.
    if (folder + sizeof commonness_file_name > size) return false;
    std::memcpy(out, database_path, folder);
    copy_text(commonness_file_name, out + folder, size - folder);
    return true;
}

std::uint32_t crc32_update(std::uint32_t crc, const Byte* bytes, std::size_t size) {
    // Inverting on entry and exit lets a returned value be passed back in to continue the sum.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = crc_table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void open_commonness(Commonness& common, FileService& files, const char* path, const Database& db,
                     const char* database_path, Byte* scratch, std::uint16_t scratch_size) {
    common.handle = -1;
    const std::int16_t handle = files.open(path);
    if (handle < 0) return;
    Byte header[commonness_header_size] = {};
    const std::uint32_t expected_size =
        commonness_header_size + std::uint32_t{db.dict_header.slot_count};
    // Short-circuits, so the whole dictionary is read only after the cheaper checks pass; the size
    // sits at byte 8 and the CRC at byte 12.
    const bool usable =
        files.read(handle, header, sizeof header) == static_cast<std::int32_t>(sizeof header) &&
        std::memcmp(header, commonness_magic, magic_size) == 0 &&
        files.seek(handle, 0, 2) == static_cast<std::int32_t>(expected_size) && scratch_size > 0 &&
        file_matches(files, database_path, read_long(header + magic_size),
                     read_long(header + magic_size + 4), scratch, scratch_size);
    if (usable) {
        common.handle = handle;
    } else {
        files.close(handle);
    }
}

void close_commonness(Commonness& common, FileService& files) {
    if (common.handle >= 0) files.close(common.handle);
    common.handle = -1;
}

bool read_levels(const Commonness& common, FileService& files, std::uint16_t first_slot, Byte* dest,
                 std::uint16_t n) {
    // Zero slots count as unknown levels too.
    if (common.handle < 0 || n == 0) return false;
    // Slot k's level is the byte at offset 16 + k.
    const std::uint32_t at = commonness_header_size + std::uint32_t{first_slot};
    if (files.seek(common.handle, static_cast<std::int32_t>(at), 0) !=
        static_cast<std::int32_t>(at)) {
        return false;
    }
    return files.read(common.handle, dest, n) == static_cast<std::int32_t>(n);
}

}  // namespace tolm

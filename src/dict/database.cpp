/*
 * Loads a dictionary's header, suffix table and key index from its file into a Database, then
 * serves lookups of a sound key's slots from the file. load_database opens, reads and closes its
 * own handle. read_slots and read_slots_at read through db.database_handle instead, which must
 * already be open. find_key searches the index by binary search, key_slot_count works out how many
 * slots a key owns from neighbouring index entries, and index_in_shape checks the loaded index
 * against the header and the file size.
 */
#include "dict/database.h"

#include <cstring>

namespace tolm {

namespace {

// Reads count bytes in pieces a 16-bit read count can hold. What a short file does not deliver
// stays as it was.
void read_bytes(FileService& files, std::int16_t handle, void* dest, std::size_t count) {
    constexpr std::size_t piece = 32768;
    auto* bytes = static_cast<Byte*>(dest);
    while (count > 0) {
        const std::size_t n = count < piece ? count : piece;
        // A read that delivers fewer bytes than asked, or fails with -1, stops this block. The
        // bytes past that point keep their earlier contents, which are zeros for every buffer read
        // here.
        if (files.read(handle, bytes, static_cast<std::uint16_t>(n)) !=
            static_cast<std::int32_t>(n)) {
            return;
        }
        bytes += n;
        count -= n;
    }
}

}  // namespace

LoadResult load_database(Database& db, FileService& files, const char* path) {
    // Everything is cleared first, so a failed open or a dictionary that is too large leaves an
    // empty database with no slots.
    std::memset(&db.dict_header, 0, sizeof db.dict_header);
    std::memset(&db.suffix_table, 0, sizeof db.suffix_table);
    std::memset(db.key_index, 0, sizeof db.key_index);
    db.file_slot_count = 0;

    const std::int16_t handle = files.open(path);
    if (handle < 0) return LoadResult::not_found;
    files.seek(handle, static_cast<std::int32_t>(header_offset), 0);

    Byte header[header_size] = {};
    read_bytes(files, handle, header, sizeof header);
    db.dict_header = decode_header(header);
    const DictHeader& h = db.dict_header;
    // The counts are checked before anything sized by them is read, because the index and suffix
    // buffers have fixed capacities.
    if (h.index_count > key_index_capacity || h.extra_suffix_count > suffix_page_size) {
        files.close(handle);
        return LoadResult::too_large;
    }

    // The full entries are always read, plus the extra ones the header names, at most
    // suffix_page_size of them.
    const std::size_t suffixes = suffix_full_entries + h.extra_suffix_count;
    read_bytes(files, handle, db.suffix_table.entries, suffixes * suffix_entry_size);
    // An entry is at most 7 characters: the last byte of each is always its end.
    for (auto& entry : db.suffix_table.entries) entry[suffix_entry_size - 1] = '\0';

    Byte index[index_entry_size * key_index_capacity] = {};
    read_bytes(files, handle, index, index_entry_size * h.index_count);
    for (std::size_t i = 0; i < h.index_count; ++i) {
        db.key_index[i] = decode_index_entry(index + index_entry_size * i);
    }
    // Seeking 0 bytes from the end returns the file size.
    const std::int32_t end = files.seek(handle, 0, 2);
    if (end < 0) {
        // A size that cannot be told leaves the header's count as the bound.
        db.file_slot_count = h.slot_count;
    } else {
        const std::int64_t slot_bytes =
            static_cast<std::int64_t>(end) - static_cast<std::int64_t>(slot_area_offset(h));
        // Partial slots at the end do not count: a slot area of 100 and a half slots gives 100,
        // and a file shorter than the slot area gives 0. The result is capped at 0xFFFF.
        const std::int64_t slots =
            slot_bytes < 0 ? 0 : slot_bytes / static_cast<std::int64_t>(slot_size);
        db.file_slot_count = static_cast<std::uint16_t>(slots > 0xFFFF ? 0xFFFF : slots);
    }
    files.close(handle);
    return LoadResult::loaded;
}

bool index_in_shape(const Database& db) {
    const DictHeader& h = db.dict_header;
    // The header may not claim more slots than the file holds. First slots must be below
    // slot_count and strictly rising, so that every key owns at least one slot and key_slot_count
    // cannot wrap.
    if (h.slot_count > db.file_slot_count) return false;
    for (std::size_t i = 0; i < h.index_count; ++i) {
        const std::uint16_t first = db.key_index[i].first_slot;
        if (first >= h.slot_count) return false;
        if (i > 0 && first <= db.key_index[i - 1].first_slot) return false;
    }
    return true;
}

std::int16_t find_key(const Database& db, SoundKey key, std::int16_t count) {
    int lo = 0;
    // The index must be sorted by rising key. A count of 0 makes hi -1, and the search returns -1
    // at once.
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const SoundKey here = db.key_index[mid].key;
        if (here > key) {
            hi = mid - 1;
        } else if (here < key) {
            lo = mid + 1;
        } else {
            return static_cast<std::int16_t>(mid);
        }
    }
    return -1;
}

std::uint16_t key_slot_count(const Database& db, std::int16_t i) {
    const DictHeader& h = db.dict_header;
    const std::uint32_t first = db.key_index[i].first_slot;
    // A key's slots run up to the next entry's first slot, and the last entry's run up to the
    // header's slot count; first slots 10 and 14 give 4.
    std::uint32_t end = i < h.index_count - 1 ? db.key_index[i + 1].first_slot : h.slot_count;
    // In 32 bits and bounded by the file: a falling index would otherwise wrap to thousands of
    // slots.
    if (end > db.file_slot_count) end = db.file_slot_count;
    return static_cast<std::uint16_t>(end > first ? end - first : 0);
}

std::uint16_t read_slots(Database& db, FileService& files, SoundKey key, Byte* dest,
                         std::uint16_t budget) {
    const std::int16_t i = find_key(db, key, static_cast<std::int16_t>(db.dict_header.index_count));
    if (i < 0) return 0;
    return read_slots_at(db, files, i, dest, budget);
}

std::uint16_t read_slots_at(Database& db, FileService& files, std::int16_t i, Byte* dest,
                            std::uint16_t budget) {
    std::uint16_t n = key_slot_count(db, i);
    // budget caps the number of slots read. dest needs room for slot_size times that number plus
    // one byte for the closing 0.
    if (n > budget) n = budget;
    const std::uint32_t at =
        slot_area_offset(db.dict_header) + slot_size * std::uint32_t{db.key_index[i].first_slot};
    files.seek(db.database_handle, static_cast<std::int32_t>(at), 0);
    if (n > 0) read_bytes(files, db.database_handle, dest, slot_size * n);
    // A 0 byte follows the last slot read; with no slots read it lands at dest[0].
    dest[slot_size * n] = 0;
    return n;
}

}  // namespace tolm

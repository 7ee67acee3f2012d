/*
 * Opens a dictionary file on the host and walks its entries. open_dictionary has to come first: it
 * checks the path, loads the tables through load_database and then reopens the file so that slots
 * can be read. The destructor closes the handle that this second open leaves behind.
 * dictionary_refusal applies tolm's start-up checks to the loaded tables. for_each_entry reads
 * each key's slots into one buffer and cuts them into entries.
 */
#include "dict/dictionary_walk.h"

#include <sys/stat.h>

#include "dict/entry.h"

namespace tolm {

DictionaryFile::~DictionaryFile() {
    if (db->database_handle >= 0) files.close(db->database_handle);
}

std::string open_dictionary(const std::string& path, DictionaryFile& file) {
    struct stat info {};
    // When stat fails, the path falls through to load_database, which reports it as not_found.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return path + " is not a regular file";
    }
    switch (load_database(*file.db, file.files, path.c_str())) {
        case LoadResult::not_found:
            return path + " cannot be opened";
        case LoadResult::too_large:
            return path + " is damaged: its header counts do not fit the tables (" +
                   std::to_string(file.db->dict_header.index_count) + " keys, " +
                   std::to_string(file.db->dict_header.extra_suffix_count) + " extra suffixes)";
        case LoadResult::loaded:
            break;
    }
    // load_database closes the file after reading the tables, so read_slots needs a fresh handle.
    if (stat(path.c_str(), &info) == 0) file.file_size = info.st_size;
    file.db->database_handle = file.files.open(path.c_str());
    if (file.db->database_handle < 0) return path + " cannot be opened";
    return {};
}

std::string dictionary_refusal(const std::string& path, const DictionaryFile& file) {
    const DictHeader& h = file.db->dict_header;
    if (h.version != database_version) {
        return path + ": The Database and Program files are mis-matched. TOLM Ver is " +
               std::to_string(database_version) + " and DataBase Ver is " +
               std::to_string(h.version);
    }
    if (!index_in_shape(*file.db)) return path + " is damaged: its key index does not fit the file";
    return {};
}

void for_each_entry(DictionaryFile& file, const std::function<void(const EntryVisit&)>& visit,
                    const std::function<void(int, int)>& orphan) {
    Database& db = *file.db;
    std::vector<Byte> buffer;
    // Keys whose slots fall back into slots already walked are passed over, so that no slot of
    // the file is walked twice, however the index is damaged.
    std::uint32_t walked_to = 0;
    for (int i = 0; i < db.dict_header.index_count; ++i) {
        const IndexEntry& record = db.key_index[i];
        if (record.first_slot < walked_to) continue;
        const std::uint16_t n = key_slot_count(db, static_cast<std::int16_t>(i));
        walked_to = std::uint32_t{record.first_slot} + n;
        // read_slots needs 30 * n + 1 bytes, and the entry functions read up to 90 bytes from an
        // entry's start; this size covers both.
        buffer.assign(slot_size * n + entry_read_span, 0);
        const std::uint16_t read = read_slots(db, file.files, record.key, buffer.data(), n);
        int s = 0;
        while (s < read) {
            const Byte* entry = buffer.data() + slot_size * static_cast<std::size_t>(s);
            // A header digit here means this slot cannot start an entry, so the walk reports it
            // and moves on by one slot.
            if (is_slot_header(entry[0])) {
                if (orphan) orphan(i, record.first_slot + s);
                ++s;
                continue;
            }
            const int size = entry_size(entry);
            const int slots = size / static_cast<int>(slot_size);
            // For example, a 90-byte entry at s = 1 with read = 2 is flagged as overrunning, and s
            // becomes 4, which ends the loop.
            visit({i, record.key, record.first_slot + s, entry, size, s + slots > read});
            s += slots;
        }
    }
}

}  // namespace tolm

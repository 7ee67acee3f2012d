#include "dict/dictionary_walk.h"

#include <sys/stat.h>

#include "dict/entry.h"

namespace tolm {

DictionaryFile::~DictionaryFile() {
    if (db->database_handle >= 0) files.close(db->database_handle);
}

std::string open_dictionary(const std::string& path, DictionaryFile& file) {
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
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) file.file_size = info.st_size;
    file.db->database_handle = file.files.open(path.c_str());
    if (file.db->database_handle < 0) return path + " cannot be opened";
    return {};
}

void for_each_entry(DictionaryFile& file, const std::function<void(const EntryVisit&)>& visit,
                    const std::function<void(int, int)>& orphan) {
    Database& db = *file.db;
    std::vector<Byte> buffer;
    for (int i = 0; i < db.dict_header.index_count; ++i) {
        const IndexEntry& record = db.key_index[i];
        const std::uint16_t n = key_slot_count(db, static_cast<std::int16_t>(i));
        buffer.assign(slot_size * n + entry_read_span, 0);
        const std::uint16_t read = read_slots(db, file.files, record.key, buffer.data(), n);
        int s = 0;
        while (s < read) {
            const Byte* entry = buffer.data() + slot_size * static_cast<std::size_t>(s);
            if (is_slot_header(entry[0])) {
                if (orphan) orphan(i, record.first_slot + s);
                ++s;
                continue;
            }
            const int size = entry_size(entry);
            const int slots = size / static_cast<int>(slot_size);
            visit({i, record.key, record.first_slot + s, entry, size, s + slots > read});
            s += slots;
        }
    }
}

}  // namespace tolm

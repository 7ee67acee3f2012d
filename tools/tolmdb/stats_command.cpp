#include <algorithm>
#include <iostream>
#include <set>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "file_commands.h"

namespace tolm {

int run_stats(const std::string& path) {
    DictionaryFile file;
    const std::string error = open_dictionary(path, file);
    if (!error.empty()) {
        std::cerr << "tolmdb stats: " << error << '\n';
        return 2;
    }
    const Database& db = *file.db;
    int entries = 0;
    long forms = 0;
    int by_size[4] = {};
    static EntryScratch scratch;
    std::set<int> suffixes_used;
    for_each_entry(file, [&](const EntryVisit& v) {
        ++entries;
        ++by_size[v.size / 30];
        forms += expand_entry(scratch, db.suffix_table, v.entry, 0);
        // Suffix bytes are the bytes below 225 that follow a group code.
        const int start = code_start(v.entry);
        int page = -1;
        for (int i = start; start != 0 && i < v.size; ++i) {
            if (i == 30 || i == 31 || i == 60 || i == 61) continue;
            const Byte b = v.entry[i];
            if (b == code_end || b >= code_capitals_3) break;
            if (b >= code_first_group) {
                page = b == code_compound ? -1 : (b - code_first_group) / suffix_modes;
            } else if (page >= 0) {
                suffixes_used.insert(225 * page + b);
            }
        }
    });

    std::vector<std::pair<int, SoundKey>> keys;
    for (int i = 0; i < db.dict_header.index_count; ++i) {
        keys.push_back({key_slot_count(db, static_cast<std::int16_t>(i)), db.key_index[i].key});
    }
    std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first > b.first; });

    const int table_size = 675 + db.dict_header.extra_suffix_count;
    std::cout << "entries: " << entries << '\n'
              << "forms: " << forms << '\n'
              << "slots: " << db.dict_header.slot_count << '\n'
              << "keys: " << db.dict_header.index_count << " of 6000\n"
              << "entries by size: 1 slot " << by_size[1] << ", 2 slots " << by_size[2]
              << ", 3 slots " << by_size[3] << '\n'
              << "suffix table: " << table_size << " entries (" << db.dict_header.extra_suffix_count
              << " on the extra page), " << suffixes_used.size() << " used\n"
              << "keys with the most slots:";
    for (std::size_t i = 0; i < keys.size() && i < 10; ++i) {
        std::cout << ' ' << keys[i].second << " (" << keys[i].first << ')';
    }
    std::cout << '\n';
    return 0;
}

}  // namespace tolm

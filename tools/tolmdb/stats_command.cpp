/*
 * Opens a dictionary and walks every entry once, printing counts of entries, forms, slots and
 * keys, entries by slot size, how much of the suffix table is used, and the ten keys with the most
 * slots. Errors from open_dictionary or dictionary_refusal are printed and give 2; otherwise the
 * result is 0.
 */
#include <algorithm>
#include <iostream>
#include <set>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "file_commands.h"

namespace tolm {

int run_stats(const std::string& path) {
    DictionaryFile file;
    std::string error = open_dictionary(path, file);
    if (error.empty()) error = dictionary_refusal(path, file);
    if (!error.empty()) {
        std::cerr << "tolmdb stats: " << error << '\n';
        return 2;
    }
    const Database& db = *file.db;
    int entries = 0;
    long forms = 0;
    int by_size[max_entry_slots + 1] = {};
    // Kept static, so one scratch area lives outside the stack and is reused by each expand_entry
    // call.
    static EntryScratch scratch;
    std::set<std::size_t> suffixes_used;
    for_each_entry(file, [&](const EntryVisit& v) {
        ++entries;
        // v.size divided by slot_size gives the number of slots the entry takes, and that number
        // is the index here. Index 0 is never printed, and neither is any index above 3.
        ++by_size[v.size / static_cast<int>(slot_size)];
        forms += expand_entry(scratch, db.suffix_table, v.entry, FormDisplay::matching);
        // The suffix bytes of every group; those behind a compound code name no table entry.
        CodeCursor cursor = code_cursor(v.entry);
        Byte code;
        while (next_code(cursor, code)) {
            // The group walk stops at code_end or at the first code at or above code_capitals_3.
            // Only the codes before it are read as suffix groups.
            if (code == code_end || code >= code_capitals_3) break;
            const int page = code == code_compound ? -1 : suffix_page(code);
            Byte j;
            while (next_suffix(cursor, j)) {
                // Because this is a set, a position reached by many entries counts once, so the
                // size printed is the number of distinct positions.
                if (page >= 0) suffixes_used.insert(suffix_position(page, j));
            }
        }
    });

    std::vector<std::pair<int, SoundKey>> keys;
    for (int i = 0; i < db.dict_header.index_count; ++i) {
        keys.push_back({key_slot_count(db, static_cast<std::int16_t>(i)), db.key_index[i].key});
    }
    // Sorts keys by slot count, largest first. std::sort is not stable, so keys with equal counts
    // come out in no fixed order.
    std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first > b.first; });

    // The full entries plus those on the extra page.
    const std::size_t table_size = suffix_full_entries + db.dict_header.extra_suffix_count;
    std::cout << "entries: " << entries << '\n'
              << "forms: " << forms << '\n'
              << "slots: " << db.dict_header.slot_count << '\n'
              << "keys: " << db.dict_header.index_count << " of " << key_index_capacity << "\n"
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

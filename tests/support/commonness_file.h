// Commonness side files made for a test's dictionary: a level for each head word, laid out as
// tolm.cmn is, for the tolm.dat at a path.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "suggest/commonness.h"
#include "support/files.h"

namespace tolm {

// The side file's bytes for the dictionary at database: each entry's level from levels by its
// head word as shown, others 0.
inline std::vector<Byte> commonness_bytes(const std::string& database,
                                          const std::map<std::string, int>& levels) {
    const std::string dat = read_text_file(database);
    DictionaryFile file;
    if (open_dictionary(database, file) != "") return {};
    std::vector<Byte> out = {'T', 'O', 'L', 'M', 'C', 'M', 'N', '1'};
    const std::uint32_t crc =
        crc32_update(0, reinterpret_cast<const Byte*>(dat.data()), dat.size());
    for (const std::uint32_t word : {static_cast<std::uint32_t>(dat.size()), crc}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<Byte>(word >> (8 * i)));
    }
    const std::size_t table = out.size();
    out.resize(table + file.db->dict_header.slot_count, 0);
    EntryScratch scratch{};
    for_each_entry(file, [&](const EntryVisit& v) {
        expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::shown);
        const auto level = levels.find(scratch.form_list);
        if (level != levels.end()) out[table + static_cast<std::size_t>(v.slot)] = level->second;
    });
    return out;
}

}  // namespace tolm

// A tolm.dat file opened on the host for the dictionary tool, and a walk over all its entries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dict/database.h"
#include "dict/host_files.h"

namespace tolm {

struct DictionaryFile {
    std::unique_ptr<Database> db = std::make_unique<Database>();
    HostFiles files;
    std::int64_t file_size = 0;

    DictionaryFile() = default;
    DictionaryFile(const DictionaryFile&) = delete;
    DictionaryFile& operator=(const DictionaryFile&) = delete;
    ~DictionaryFile();
};

// Loads the tables of path and opens it for reading slots. Returns an empty text, or why not
// (missing, not a regular file, counts beyond the tables).
std::string open_dictionary(const std::string& path, DictionaryFile& file);

// Why tolm would refuse the opened file at start: another format version, or a key index that
// does not fit the file, in tolm's words. Returns an empty text when it would take it.
std::string dictionary_refusal(const std::string& path, const DictionaryFile& file);

// One entry met by the walk.
struct EntryVisit {
    int index_position;  // of its key in the key index
    SoundKey key;
    int slot;           // number of its first slot in the file
    const Byte* entry;  // its slots, with room behind them for the entry functions
    int size;           // 30, 60 or 90
    bool overruns_key;  // its size reaches past the slots of its key
};

// Calls visit for every entry, key by key, each slot of the file at most once. Slots that begin
// with a header digit where an entry should begin are reported to orphan (key position, slot
// number).
void for_each_entry(DictionaryFile& file, const std::function<void(const EntryVisit&)>& visit,
                    const std::function<void(int, int)>& orphan = nullptr);

}  // namespace tolm

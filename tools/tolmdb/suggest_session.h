// A dictionary opened for suggestions and read from memory, as tolmdb suggest and the spelling
// pipe hold it, with the commonness side file beside it when that belongs to it.
#pragma once

#include <string>

#include "dict/dictionary_walk.h"
#include "memory_files.h"
#include "suggest/commonness.h"
#include "suggest/suggest.h"

namespace tolm {

// Large: make it on the heap.
struct SuggestSession {
    DictionaryFile file;
    MemoryFiles memory{file.files};
    // Serves the side file from memory, and the dictionary through memory.
    MemoryFiles side_memory{memory};
    Commonness common;
    SuggestWork work{};
    Suggester suggester{*file.db, side_memory, work, &common};

    SuggestSession() = default;
    SuggestSession(const SuggestSession&) = delete;
    SuggestSession& operator=(const SuggestSession&) = delete;
    ~SuggestSession();
};

// Opens the dictionary directory names (the default one when empty, as open_named_dictionary
// takes it) and reads it into memory when it can be read whole, else from the file; and its
// commonness side file, ranking without it when it is missing or not the dictionary's. Returns
// false, the reason reported, when the dictionary cannot be opened.
bool open_suggest_session(const std::string& directory, SuggestSession& session);

}  // namespace tolm

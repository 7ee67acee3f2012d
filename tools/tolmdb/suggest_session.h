// A dictionary opened for suggestions and read from memory, as tolmdb suggest and the spelling
// pipe hold it.
#pragma once

#include <string>

#include "dict/dictionary_walk.h"
#include "memory_files.h"
#include "suggest/suggest.h"

namespace tolm {

// Large: make it on the heap.
struct SuggestSession {
    DictionaryFile file;
    MemoryFiles memory{file.files};
    SuggestWork work{};
    Suggester suggester{*file.db, memory, work};
};

// Opens the dictionary directory names (the default one when empty, as open_named_dictionary
// takes it) and reads it into memory when it can be read whole, else from the file. Returns
// false, the reason reported, when it cannot be opened.
bool open_suggest_session(const std::string& directory, SuggestSession& session);

}  // namespace tolm

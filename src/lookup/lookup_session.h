// A look-up session over a dictionary file opened on the host, as the dictionary tool and the
// benchmarks hold it (the window keeps its work areas in the program's state instead).
#pragma once

#include "dict/dictionary_walk.h"
#include "lookup/lookup_state.h"

namespace tolm {

// Open file with open_dictionary, then set state.word_text and call look_up(lookup) word after
// word. Large: make it on the heap.
struct LookupSession {
    DictionaryFile file;
    EntryScratch entry{};
    CandidateBuffer buffer{};
    LookupState state{};
    Lookup lookup{*file.db, file.files, entry, buffer, state};
};

}  // namespace tolm

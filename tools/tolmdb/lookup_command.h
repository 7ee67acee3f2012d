// tolmdb lookup and explain: the look-up engine of the window, from the command line.
#pragma once

#include <string>
#include <vector>

namespace tolm {

struct LookupOptions {
    std::string directory;  // holds tolm.dat; empty for the default dictionary
    bool json = false;
    std::vector<std::string> words;  // none: standard input, one a line
};

// Looks up every word as successive look-ups of one session and prints what the window would
// show. Returns 0, 1 when a word was refused or a damaged entry met, 2 when the dictionary
// cannot be opened.
int run_lookup(const LookupOptions& options);

// Looks up one word and explains every step. Same results as run_lookup.
int run_explain(const LookupOptions& options);

}  // namespace tolm

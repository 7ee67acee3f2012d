// tolmdb suggest: the ranked suggestions of the suggestion engine, from the command line.
#pragma once

#include <string>
#include <vector>

namespace tolm {

struct SuggestOptions {
    std::string directory;  // holds tolm.dat; empty for the default dictionary
    int count = 10;         // suggestions a word at most
    bool json = false;
    std::vector<std::string> words;  // none: standard input, one a line
};

// Prints the ranked suggestions for every word. Returns 0, 1 when a word was refused, 2 when
// the dictionary cannot be opened.
int run_suggest(const SuggestOptions& options);

}  // namespace tolm

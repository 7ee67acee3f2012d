// tolmdb codes: the first steps of a look-up for each word, from prefix coding to the second
// try's sound key.
#pragma once

#include <string>
#include <vector>

namespace tolm {

struct CodesOptions {
    bool json = false;
    std::vector<std::string> words;  // none: read standard input, one word a line
};

// Prints the code chain of every word. Returns 0, or 1 when a word was refused.
int run_codes(const CodesOptions& options);

}  // namespace tolm

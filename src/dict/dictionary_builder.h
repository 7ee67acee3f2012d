// The dictionary compiler: a whole source into the bytes of a tolm.dat file.
#pragma once

#include <string>
#include <vector>

#include "dict/database.h"
#include "dict/source.h"

namespace tolm {

struct BuildResult {
    bool ok = false;
    std::vector<Byte> file;
    std::vector<SourceError> refused;  // entries that could not be stored, with the reason
    std::string fatal;                 // why no file could be made at all, when not ok
    int entries = 0;                   // entries written
};

// Compiles entries. An entry that cannot be stored makes the build fail, unless skip_bad is set:
// then it is left out and listed in refused.
BuildResult build_dictionary(const std::vector<SourceEntry>& entries, bool skip_bad);

}  // namespace tolm

// Reading a dictionary source named on the command line.
#pragma once

#include <string>
#include <vector>

#include "dict/source.h"

namespace tolm {

// Reads the entries of the source at path, or of standard input when path is "-"; lines that
// are not entries go to errors. Returns false when the source cannot be read to its end: missing,
// unreadable, a folder, or a read error on the way.
bool read_source_file(const std::string& path, std::vector<SourceEntry>& entries,
                      std::vector<SourceError>& errors);

}  // namespace tolm

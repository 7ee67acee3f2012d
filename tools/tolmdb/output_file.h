// Replacing a file that tolmdb writes, whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "dict/database.h"

namespace tolm {

// Writes bytes to a new temporary file in path's folder (made exclusively, so no link planted
// there is followed), flushes it to disk and renames it over path. The file keeps the mode of
// the file it replaces; a new one gets 0666 less the umask. On failure the temporary file is
// removed and path is left as it was. Returns an empty text, or why the file was not written.
std::string replace_file(const std::string& path, const std::vector<Byte>& bytes);

}  // namespace tolm

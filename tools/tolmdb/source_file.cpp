#include "source_file.h"

#include <fstream>
#include <iostream>

namespace tolm {

bool read_source_file(const std::string& path, std::vector<SourceEntry>& entries,
                      std::vector<SourceError>& errors) {
    if (path == "-") {
        read_source(std::cin, entries, errors);
        return true;
    }
    std::ifstream in(path);
    if (!in) return false;
    read_source(in, entries, errors);
    return true;
}

}  // namespace tolm

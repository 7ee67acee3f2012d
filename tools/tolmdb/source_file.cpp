#include "source_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace tolm {

namespace {

// A folder opens like a file and reads as nothing: it must not pass for an empty source.
bool is_folder(const struct stat& info) {
    return S_ISDIR(info.st_mode);
}

}  // namespace

bool read_source_file(const std::string& path, std::vector<SourceEntry>& entries,
                      std::vector<SourceError>& errors) {
    struct stat info {};
    if (path == "-") {
        if (fstat(STDIN_FILENO, &info) != 0 || is_folder(info)) return false;
        // Standard input reads through stdio, which keeps a read error to itself.
        return read_source(std::cin, entries, errors) && std::ferror(stdin) == 0;
    }
    if (stat(path.c_str(), &info) != 0 || is_folder(info)) return false;
    std::ifstream in(path);
    if (!in) return false;
    return read_source(in, entries, errors);
}

}  // namespace tolm

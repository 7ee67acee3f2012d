#include "source_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
        // Standard input is read whole in blocks: std::cin, kept in step with stdio, takes a
        // character at a time. stdio keeps a read error to itself, so ferror tells.
        std::string text;
        char block[65536];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, stdin)) > 0) text.append(block, n);
        if (std::ferror(stdin) != 0) return false;
        std::istringstream in(std::move(text));
        return read_source(in, entries, errors);
    }
    if (stat(path.c_str(), &info) != 0 || is_folder(info)) return false;
    std::ifstream in(path);
    if (!in) return false;
    return read_source(in, entries, errors);
}

}  // namespace tolm

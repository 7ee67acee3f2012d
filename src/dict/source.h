// The dictionary source: a UTF-8 text file, one entry a line ("head<TAB>gloss<TAB>form|form"),
// '#' starting a comment line.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tolm {

struct SourceEntry {
    int line = 0;
    std::string head;
    std::string gloss;
    std::vector<std::string> forms;
};

struct SourceError {
    int line = 0;
    std::string reason;
};

// Reads every entry of in. Lines that are not entries are reported in errors. Returns false when
// in fails before its end (a folder, a read error): what was read is then not the whole source.
bool read_source(std::istream& in, std::vector<SourceEntry>& entries,
                 std::vector<SourceError>& errors);

// Writes one entry as a source line.
void write_source_line(std::ostream& out, const std::string& head, const std::string& gloss,
                       const std::vector<std::string>& forms);

}  // namespace tolm

/*
 * Reads and writes the tab-separated dictionary source: read_source splits each non-comment line
 * into head, gloss and optional '|'-separated forms, collecting malformed lines as errors and
 * reading on, and write_source_line writes that same layout.
 */
#include "dict/source.h"

namespace tolm {

namespace {

// Keeps empty parts: "a\t\tb" gives three, and text with no separator gives one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool read_source(std::istream& in, std::vector<SourceEntry>& entries,
                 std::vector<SourceError>& errors) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        const std::vector<std::string> fields = split(text, '\t');
        if (fields.size() < 2 || fields.size() > 3) {
            errors.push_back({line, "expected head, gloss and forms separated by tabs"});
            continue;
        }
        SourceEntry entry{line, fields[0], fields[1], {}};
        // An empty forms field gives no forms, not one empty form.
        if (fields.size() == 3 && !fields[2].empty()) entry.forms = split(fields[2], '|');
        entries.push_back(std::move(entry));
    }
    // getline stops at a read error as at the end; only the bad bit tells them apart.
    return !in.bad();
}

void write_source_line(std::ostream& out, const std::string& head, const std::string& gloss,
                       const std::vector<std::string>& forms) {
    // Both tabs are written even with no forms, which read_source reads back as an empty forms
    // field.
    out << head << '\t' << gloss << '\t';
    for (std::size_t i = 0; i < forms.size(); ++i) out << (i ? "|" : "") << forms[i];
    out << '\n';
}

}  // namespace tolm

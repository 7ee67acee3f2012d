// Dictionaries made for a test: source lines compiled in-process by the project's own compiler.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dict/dictionary_builder.h"
#include "dict/source.h"

namespace tolm {

// The bytes of a dictionary compiled from source lines ("head<TAB>gloss<TAB>forms"); a source
// error or a refused entry fails the test and gives no bytes.
inline std::vector<Byte> compile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::istringstream in(text);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    EXPECT_TRUE(errors.empty());
    if (!errors.empty()) return {};
    BuildResult built = build_dictionary(entries, false);
    EXPECT_TRUE(built.ok) << built.fatal << (built.refused.empty() ? "" : built.refused[0].reason);
    if (!built.ok) return {};
    return built.file;
}

}  // namespace tolm

// A tolm.dat file from the fuzzer: loaded, walked by the checks and the dump of the dictionary
// tool, and looked up in. Whatever the bytes, nothing may read or write out of bounds; and a file
// the check passes must be exactly what building its dump gives back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dict/dictionary_builder.h"
#include "dict/file_format.h"
#include "dict/source.h"
#include "file_commands.h"
#include "fuzz_support.h"
#include "lookup_command.h"

using namespace tolm;

namespace {

// Words for every kind of match of the small fixture, and some that are in no dictionary.
const std::vector<std::string> lookup_words = {
    "phone", "fone", "walked", "new york", "mice", "knifs", "x", "qqqqqqqqqqqqqqqqqqqqq",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::scratch_folder() / "tolm.dat";
    fuzz::write_bytes(file, data, size);

    std::string out;
    std::string err;
    const int checked = fuzz::captured([&] { return run_check(file.string()); }, out, err);
    if (checked != 0 && checked != 1 && checked != 2) fuzz::broken("check returned " + out);
    std::string dumped;
    const int dump = fuzz::captured([&] { return run_dump(file.string()); }, dumped, err);

    LookupOptions lookup;
    lookup.directory = fuzz::scratch_folder().string();
    lookup.words = lookup_words;
    fuzz::captured([&] { return run_lookup(lookup); }, out, err);
    lookup.json = true;
    fuzz::captured([&] { return run_lookup(lookup); }, out, err);

    if (checked != 0) return 0;
    if (dump != 0) fuzz::broken("the check passes a file whose dump fails: " + err);
    std::istringstream in(dumped);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    if (!errors.empty()) {
        fuzz::broken("the dump of a checked file has a bad line " + std::to_string(errors[0].line) +
                     ": " + errors[0].reason);
    }
    const BuildResult rebuilt = build_dictionary(entries, false);
    if (!rebuilt.ok) {
        fuzz::broken("the dump of a checked file does not build: " +
                     (rebuilt.refused.empty() ? rebuilt.fatal : rebuilt.refused[0].reason));
    }
    if (rebuilt.file != std::vector<Byte>(data, data + size)) {
        fuzz::broken("building the dump of a checked file gives other bytes");
    }
    return 0;
}

// A dictionary source from the fuzzer, compiled as the dictionary tool builds it. Whatever the
// text, the compiler must not read or write out of bounds; what it writes must pass the check,
// and building the dump of that file must give the same bytes again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dict/dictionary_builder.h"
#include "dict/source.h"
#include "file_commands.h"
#include "fuzz_support.h"

using namespace tolm;

namespace {

std::vector<SourceEntry> read_text(const std::string& text, std::vector<SourceError>& errors) {
    std::istringstream in(text);
    std::vector<SourceEntry> entries;
    read_source(in, entries, errors);
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<SourceError> errors;
    const std::vector<SourceEntry> entries =
        read_text(std::string(reinterpret_cast<const char*>(data), size), errors);
    const BuildResult strict = build_dictionary(entries, false);
    const BuildResult built = build_dictionary(entries, true);
    if (strict.ok && !strict.refused.empty()) fuzz::broken("a strict build refused entries");
    if (strict.ok && strict.file != built.file) {
        fuzz::broken("a build that refuses nothing depends on --skip-bad");
    }
    if (!built.ok) return 0;
    if (built.entries + static_cast<int>(built.refused.size()) !=
        static_cast<int>(entries.size())) {
        fuzz::broken("entries neither written nor refused");
    }

    const std::filesystem::path file = fuzz::scratch_folder() / "built.dat";
    fuzz::write_bytes(file, built.file.data(), built.file.size());
    std::string out;
    std::string err;
    if (fuzz::captured([&] { return run_check(file.string()); }, out, err) != 0) {
        fuzz::broken("the check finds faults in a file the compiler wrote:\n" + out);
    }
    std::string dumped;
    if (fuzz::captured([&] { return run_dump(file.string()); }, dumped, err) != 0) {
        fuzz::broken("the dump of a compiled file fails: " + err);
    }
    std::vector<SourceError> dump_errors;
    const BuildResult again = build_dictionary(read_text(dumped, dump_errors), false);
    if (!dump_errors.empty() || !again.ok) {
        fuzz::broken("the dump of a compiled file does not build again");
    }
    if (again.file != built.file) fuzz::broken("building the dump gives other bytes");
    return 0;
}

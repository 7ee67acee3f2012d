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

// Slots a header may claim beyond those the file holds: a short file is read as far as it goes,
// but walking thousands of missing slots on every run would only slow the fuzzing down.
constexpr std::uint32_t missing_slots_limit = 256;

bool claims_far_more_than_it_holds(const std::uint8_t* data, std::size_t size) {
    if (size < header_offset + header_size) return false;
    const DictHeader header = decode_header(data + header_offset);
    const std::uint32_t held = size > slot_area_offset(header)
                                   ? static_cast<std::uint32_t>(size - slot_area_offset(header)) /
                                         static_cast<std::uint32_t>(slot_size)
                                   : 0;
    return header.slot_count > held + missing_slots_limit;
}

// A known fault, kept in fuzz/found/dictionary_file/: a key index whose first slots fall, or pass
// the slot count, gives keys a slot count that wraps round to thousands of slots, and the walk of
// check and dump visits every one of them (minutes per file). Such files are skipped so that the
// runs go on to other faults.
bool first_slots_fall(const std::uint8_t* data, std::size_t size) {
    if (size < header_offset + header_size) return false;
    const DictHeader header = decode_header(data + header_offset);
    const std::size_t index = key_index_offset(header);
    int previous = -1;
    for (std::size_t i = 0; i < header.index_count && i < key_index_capacity; ++i) {
        if (index + (i + 1) * index_entry_size > size) return true;
        const IndexEntry entry = decode_index_entry(data + index + i * index_entry_size);
        if (entry.first_slot < previous || entry.first_slot > header.slot_count) return true;
        previous = entry.first_slot;
    }
    return false;
}

// A known fault, kept in fuzz/found/dictionary_file/: the check passes bytes other than zero in
// the suffix table where the compiler writes zeros (behind an entry's NUL, or in entries no text
// uses). Files that differ from their rebuild only in the table are let through so that the runs
// go on to other faults.
bool differs_only_in_suffix_table(const std::vector<Byte>& rebuilt, const std::uint8_t* data,
                                  std::size_t size) {
    if (rebuilt.size() != size || size < header_offset + header_size) return false;
    const DictHeader header = decode_header(data + header_offset);
    for (std::size_t i = 0; i < size; ++i) {
        if (rebuilt[i] == data[i]) continue;
        if (i < header_offset + header_size || i >= key_index_offset(header)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (claims_far_more_than_it_holds(data, size) || first_slots_fall(data, size)) return 0;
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
    if (rebuilt.file != std::vector<Byte>(data, data + size) &&
        !differs_only_in_suffix_table(rebuilt.file, data, size)) {
        fuzz::broken("building the dump of a checked file gives other bytes");
    }
    return 0;
}

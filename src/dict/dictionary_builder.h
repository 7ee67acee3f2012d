// The dictionary compiler: a whole source into the bytes of a tolm.dat file.
#pragma once

#include <string>
#include <vector>

#include "dict/database.h"
#include "dict/entry_encoder.h"
#include "dict/source.h"

namespace tolm {

struct BuildResult {
    bool ok = false;
    std::vector<Byte> file;
    std::vector<SourceError> refused;  // entries that could not be stored, with the reason
    std::string fatal;                 // why no file could be made at all, when not ok
    std::string table_full;  // how many suffixes the entries wanted and how many the suffix
                             // table held, when it could not hold them all; empty otherwise
    int entries = 0;         // entries written
};

// A source entry as the compiler stores it.
struct CompiledEntry {
    int line = 0;
    std::string reason;       // why it cannot be stored; empty when it can
    EntryPlan plan;           // complete only when it can be stored
    std::vector<Byte> slots;  // its 30, 60 or 90 bytes when it can be stored
    EntryFill fill;
};

// Every entry of a source compiled with the suffix table that they all make together.
struct CompiledSource {
    std::vector<CompiledEntry> entries;  // in source order
    SuffixTable table{};
    std::size_t table_texts = 0;   // texts in the table, the SuperMod references first
    std::size_t wanted_texts = 0;  // texts the entries want in it: above its capacity, the
                                   // least used suffixes were left out
};

// Plans, encodes and reads back every entry, each one by itself, with the suffix table of the
// entries that can be stored: the entries build_dictionary writes, and why the others cannot be
// stored. The table's shortfall counts the texts of every entry that can be planned.
CompiledSource compile_entries(const std::vector<SourceEntry>& entries);

// Compiles entries. An entry that cannot be stored makes the build fail, unless skip_bad is set:
// then it is left out and listed in refused. A full suffix table is told once in table_full, and
// also as the fatal reason without skip_bad.
BuildResult build_dictionary(const std::vector<SourceEntry>& entries, bool skip_bad);

}  // namespace tolm

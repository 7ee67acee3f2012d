// tolmdb commands on dictionary files: build, dump, check and stats.
#pragma once

#include <iosfwd>
#include <string>

namespace tolm {

struct DictionaryFile;

struct BuildOptions {
    std::string source;  // "-" for standard input
    std::string output;
    bool skip_bad = false;
};

// Compiles a source into a tolm.dat file. Returns 0, 1 when entries were refused (nothing is
// written without --skip-bad), or 2 when a file cannot be read or written.
int run_build(const BuildOptions& options);

// Prints a file back as source. Returns 0, 1 when damaged entries were met (each is reported),
// or 2 when the file cannot be read.
int run_dump(const std::string& path);

// Writes the entries of an opened file to out as source lines; entries that are damaged or that
// the source cannot hold are named on err (and the latter left out). Returns how many were.
int write_dump(DictionaryFile& file, std::ostream& out, std::ostream& err);

// Checks a file against every limit and invariant of the format and prints each fault. Returns 0
// when there is none, 1 when there are faults, 2 when it cannot be read.
int run_check(const std::string& path);

// Prints the figures of a file. Returns 0, or 2 when it cannot be read.
int run_stats(const std::string& path);

}  // namespace tolm

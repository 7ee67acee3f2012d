/*
 * Builds a dictionary file from a source file. Source lines that cannot be read as entries and
 * entries the builder turns away are printed together as "source:line: refused|skipped: reason",
 * and the output file is replaced only when the build is accepted. The return is 0 when the file
 * is written, 1 when entries stop the build, and 2 when the source cannot be read or the output
 * cannot be written.
 */
#include <iostream>

#include "dict/dictionary_builder.h"
#include "display_text.h"
#include "file_commands.h"
#include "output_file.h"
#include "source_file.h"

namespace tolm {

int run_build(const BuildOptions& options) {
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    if (!read_source_file(options.source, entries, errors)) {
        std::cerr << "tolmdb build: " << options.source << " cannot be read\n";
        return 2;
    }

    BuildResult result = build_dictionary(entries, options.skip_bad);
    // Errors from reading the source go in front, so they print before the builder's own refusals.
    result.refused.insert(result.refused.begin(), errors.begin(), errors.end());
    const char* what = options.skip_bad ? "skipped" : "refused";
    for (const SourceError& e : result.refused) {
        std::cerr << shown_text(options.source) << ":" << e.line << ": " << what << ": "
                  << shown_text(e.reason) << '\n';
    }
    if (!errors.empty() && !options.skip_bad) result.ok = false;
    if (!result.ok) {
        std::cerr << "tolmdb build: " << options.output << " not written: "
                  << (result.fatal.empty() ? "entries that cannot be stored" : result.fatal)
                  << '\n';
        return 1;
    }

    const std::string error = replace_file(options.output, result.file);
    if (!error.empty()) {
        std::cerr << "tolmdb build: " << error << '\n';
        return 2;
    }
    // table_full is only a warning: it prints after the file has been written, and the return
    // stays 0.
    if (!result.table_full.empty()) std::cerr << "tolmdb build: " << result.table_full << '\n';
    if (!result.refused.empty()) {
        std::cerr << "tolmdb build: " << result.refused.size() << " entries skipped\n";
    }
    return 0;
}

}  // namespace tolm

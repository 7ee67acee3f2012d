#include <iostream>

#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "dict/source.h"
#include "dictionary_file.h"
#include "file_commands.h"

namespace tolm {

int run_dump(const std::string& path) {
    DictionaryFile file;
    const std::string error = open_dictionary(path, file);
    if (!error.empty()) {
        std::cerr << "tolmdb dump: " << error << '\n';
        return 2;
    }
    static EntryScratch scratch;
    for_each_entry(file, [&](const EntryVisit& v) {
        const int count = expand_entry(scratch, file.db->suffix_table, v.entry, 1);
        std::vector<std::string> forms;
        const char* p = scratch.form_list;
        for (int i = 0; i < count; ++i, p += std::string(p).size() + 1) forms.emplace_back(p);
        extract_gloss(scratch, v.entry);
        expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
        const std::string head = forms.front();
        forms.erase(forms.begin());
        write_source_line(std::cout, head, scratch.gloss_text, forms);
    });
    return 0;
}

}  // namespace tolm

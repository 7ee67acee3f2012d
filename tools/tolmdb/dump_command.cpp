#include <iostream>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "dict/source.h"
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
    int damaged = 0;
    for_each_entry(file, [&](const EntryVisit& v) {
        const int count = expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::shown);
        if (scratch.bad_supermod[0] != '\0' || scratch.forms_cut) {
            ++damaged;
            std::cerr << "tolmdb dump: damaged entry at slot " << v.slot
                      << (scratch.bad_supermod[0] != '\0' ? ": SuperMod reference " : ": forms cut")
                      << scratch.bad_supermod << '\n';
        }
        std::vector<std::string> forms;
        const char* p = scratch.form_list;
        for (int i = 0; i < count; ++i, p += std::string(p).size() + 1) forms.emplace_back(p);
        extract_gloss(scratch, v.entry);
        expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
        const std::string head = forms.front();
        forms.erase(forms.begin());
        write_source_line(std::cout, head, scratch.gloss_text, forms);
    });
    return damaged == 0 ? 0 : 1;
}

}  // namespace tolm

/*
 * Writes a compiled dictionary back out as source lines. write_dump walks every entry, expanding
 * its forms and gloss into one shared scratch buffer. It reports SuperMod faults or cut forms on
 * the error stream. An entry is written only when its head, gloss and every form fit the source
 * format. Damaged entries and left-out entries are counted together, and run_dump turns a nonzero
 * count into exit code 1 after opening and checking the file.
 */
#include <iostream>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "dict/source.h"
#include "display_text.h"
#include "file_commands.h"

namespace tolm {

namespace {

// A text the source format holds as written: printable ASCII without the field separators.
bool source_can_hold(const std::string& text, bool is_form) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Controls and every byte from 7Fh up are refused. The field separator '|' is refused in
        // forms only, so a gloss may hold it.
        if (byte < 0x20 || byte > 0x7E || (is_form && c == '|')) return false;
    }
    return true;
}

}  // namespace

int write_dump(DictionaryFile& file, std::ostream& out, std::ostream& err) {
    // Static, so one scratch is reused for every entry; each expansion overwrites the last.
    static EntryScratch scratch;
    int damaged = 0;
    for_each_entry(file, [&](const EntryVisit& v) {
        const int count = expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::shown);
        if (scratch.bad_supermod[0] != '\0' || scratch.forms_cut) {
            ++damaged;
            err << "tolmdb dump: damaged entry at slot " << v.slot
                << (scratch.bad_supermod[0] != '\0' ? ": SuperMod reference " : ": forms cut")
                << shown_text(scratch.bad_supermod) << '\n';
        }
        std::vector<std::string> forms;
        const char* p = scratch.form_list;
        // form_list holds count null-terminated forms back to back. Each step skips a form and its
        // terminator, so "go\0went\0" advances 3 bytes to reach "went".
        for (int i = 0; i < count; ++i, p += std::string(p).size() + 1) forms.emplace_back(p);
        extract_gloss(scratch, v.entry);
        expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
        // The first form is the head word. Only the remaining forms are checked and written as the
        // entry's other forms.
        const std::string head = forms.front();
        forms.erase(forms.begin());
        bool writable = source_can_hold(head, true) && !head.empty() && head[0] != '#' &&
                        source_can_hold(scratch.gloss_text, false);
        for (const std::string& form : forms) writable &= source_can_hold(form, true);
        if (!writable) {
            // Written out, such an entry would not read back as it is stored, and its bytes could
            // act on the terminal: it is named, shown safely, and left out.
            ++damaged;
            err << "tolmdb dump: entry at slot " << v.slot
                << " holds a byte the source cannot hold: " << shown_text(head) << " / "
                << shown_text(scratch.gloss_text) << " /";
            for (const std::string& form : forms) err << ' ' << shown_text(form);
            err << '\n';
            return;
        }
        write_source_line(out, head, scratch.gloss_text, forms);
    });
    return damaged;
}

int run_dump(const std::string& path) {
    DictionaryFile file;
    std::string error = open_dictionary(path, file);
    if (error.empty()) error = dictionary_refusal(path, file);
    if (!error.empty()) {
        std::cerr << "tolmdb dump: " << error << '\n';
        return 2;
    }
    return write_dump(file, std::cout, std::cerr) == 0 ? 0 : 1;
}

}  // namespace tolm

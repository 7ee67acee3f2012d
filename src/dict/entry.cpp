#include "dict/entry.h"

#include <cstdlib>
#include <cstring>

#include "dict/capitals.h"
#include "dict/prefix_codes.h"
#include "phonetic/text.h"

namespace tolm {

const char* const supermod_lists[supermod_count] = {
    "es ed ing", "es ed ing er", "es ed ing or", "s ed ing", "s ed ing er", "s ed ing or",
};

namespace {

const char* text_at(const Byte* entry, std::size_t offset) {
    return reinterpret_cast<const char*>(entry + offset);
}

// Writes into form_list without passing its end; a write that does not fit marks the list full.
struct FormWriter {
    EntryScratch& s;
    bool full = false;

    void put(std::size_t& at, char c) {
        if (at >= form_list_size) {
            full = true;
            return;
        }
        s.form_list[at++] = c;
    }
    void put_text(std::size_t& at, const char* text) {
        // In locals: a char store could otherwise change at or s for all the compiler knows.
        char* const list = s.form_list;
        std::size_t i = at;
        for (; *text != '\0'; ++text) {
            if (i >= form_list_size) {
                full = true;
                break;
            }
            list[i++] = *text;
        }
        at = i;
    }
    // Appends base_word and its NUL at at; at ends behind the NUL.
    void put_base(std::size_t& at) {
        put_text(at, s.base_word);
        put(at, '\0');
    }
    // Ends the current form: the compound tail when there is one, and a NUL.
    void close_form(std::size_t& at) {
        if (s.compound_split != 0) put_text(at, s.compound_tail);
        put(at, '\0');
    }
};

// The letter mode 5 doubles: the base's last letter, or the last letter of its prefix.
char doubled_letter(const EntryScratch& s) {
    const std::int16_t length = text_length(s.base_word);
    if (length == 0) return '\0';
    const char last = s.base_word[length - 1];
    if (is_lower(last)) return last;
    char expanded[base_word_size];
    copy_text(s.base_word, expanded);
    prefix_code(prefix_expand, expanded, sizeof expanded);
    const std::int16_t n = text_length(expanded);
    return n > 0 ? expanded[n - 1] : '\0';
}

// Resets the scratch areas, takes the entry's word as the base and writes it as the first form.
// Returns where the next form goes.
std::size_t start_forms(EntryScratch& s, FormWriter& w, const Byte* entry, FormDisplay display) {
    s.bad_supermod[0] = '\0';
    s.forms_cut = 0;
    s.compound_split = 0;
    s.compound_tail[0] = '\0';
    copy_text(text_at(entry, 0), s.base_word, sizeof s.base_word);
    if (display == FormDisplay::shown) prefix_code(prefix_expand, s.base_word, sizeof s.base_word);
    std::size_t end = 0;
    w.put_base(end);
    return end;
}

// Splits base_word at its first blank, else its first hyphen: the separator and what follows go
// to compound_tail. Returns false when the word has neither.
bool split_compound(EntryScratch& s) {
    std::int16_t split = char_pos(' ', s.base_word);
    if (split == 0) split = char_pos('-', s.base_word);
    if (split == 0) return false;
    s.compound_split = split;
    copy_text(s.base_word + split - 1, s.compound_tail);
    s.base_word[split - 1] = '\0';
    return true;
}

int capital_of_code(Byte code) {
    if (code == code_capitals_1) return 1;
    if (code == code_capitals_2) return 2;
    return 3;
}

// Writes at out the forms suffix byte j of a group (page, mode) stands for: the base joined to
// one suffix, or to each member of a SuperMod list. Returns the number of forms, or -1 when the
// entry is damaged there (a position beyond the table, a bad SuperMod reference).
std::int16_t write_suffix_forms(EntryScratch& s, FormWriter& w, const SuffixTable& table, int page,
                                int mode, Byte j, std::size_t& out) {
    const std::size_t position = suffix_position(page, j);
    if (position >= suffix_table_capacity) return -1;  // only a damaged entry gets here
    const char* suffix = table.entries[position];

    w.put_base(out);
    int back = 0;
    if (mode == mode_double_last) {
        if (out - 1 < form_list_size) s.form_list[out - 1] = doubled_letter(s);
    } else {
        const int length = text_length(s.base_word);
        back = (mode < length ? mode : length) + 1;
        out -= static_cast<std::size_t>(back);
    }
    if (suffix[0] == '.') return apply_supermod(s, suffix + 1, out, back);
    w.put_text(out, suffix);
    w.close_form(out);
    return 1;
}

// Ends form_list behind the last whole form, notes the cut and returns the number of forms kept.
std::int16_t keep_whole_forms(EntryScratch& s, std::size_t end) {
    s.forms_cut = 1;
    if (end < form_list_size) s.form_list[end] = '\0';
    std::int16_t whole = 0;
    for (std::size_t i = 0; i < end; ++i) whole += s.form_list[i] == '\0';
    return whole;
}

}  // namespace

std::int16_t gloss_start(const Byte* entry) {
    std::int16_t p = 0;
    // The word lies wholly in the first slot.
    while (p < static_cast<std::int16_t>(slot_size) - 1 && entry[p] != 0) ++p;
    ++p;
    if (entry[p] == '~') ++p;
    return p;
}

std::int16_t apply_supermod(EntryScratch& s, const char* text, std::size_t& out, int back) {
    // A sound reference is one digit; anything else is read as atoi reads it.
    const int n = is_digit(text[0]) != 0 && text[1] == '\0' ? text[0] - '0' : std::atoi(text);
    if (n < 1 || n > supermod_count) {
        s.bad_supermod[0] = '.';
        copy_text(text, s.bad_supermod + 1, sizeof s.bad_supermod - 1);
        return -1;
    }
    FormWriter w{s};
    std::int16_t forms = 0;
    for (const char* c = supermod_lists[n - 1];; ++c) {
        if (is_lower(*c)) {
            w.put(out, *c);
            continue;
        }
        w.close_form(out);
        ++forms;
        if (*c == '\0') break;
        w.put_base(out);
        out -= static_cast<std::size_t>(back);
    }
    if (w.full) s.forms_cut = 1;
    return forms;
}

std::int16_t expand_entry(EntryScratch& s, const SuffixTable& table, const Byte* entry,
                          FormDisplay display) {
    FormWriter w{s};
    std::size_t end = start_forms(s, w, entry, display);
    std::int16_t count = 1;

    CodeCursor cursor = code_cursor(entry);
    Byte code;
    while (next_code(cursor, code)) {
        if (code == code_end) return count;
        if (display == FormDisplay::shown && code >= code_capitals_3) {
            capitalise_forms(s.form_list, capital_of_code(code), count);
            return count;
        }
        // The compound code is read as a group code too: the group code after it starts a group
        // of its own, and suffix bytes right behind it name no table entry.
        if (code == code_compound && !split_compound(s)) return count;
        const int page = suffix_page(code);
        const int mode = suffix_mode(code);
        Byte j;
        while (next_suffix(cursor, j)) {
            std::size_t out = end;
            const std::int16_t added = write_suffix_forms(s, w, table, page, mode, j, out);
            if (added < 0) return count;
            count = static_cast<std::int16_t>(count + added);
            if (w.full || s.forms_cut) return keep_whole_forms(s, end);
            end = out;
        }
    }
    return count;
}

void extract_gloss(EntryScratch& s, const Byte* entry) {
    s.gloss_break = 0;
    const std::int16_t size = entry_size(entry);
    std::size_t n = 0;
    auto copy_from = [&](std::int16_t p) {
        while (p < size && entry[p] != 0 && n + 1 < gloss_text_size)
            s.gloss_text[n++] = static_cast<char>(entry[p++]);
        s.gloss_text[n] = '\0';
        return p;  // where the copy stopped
    };
    std::int16_t stop = copy_from(gloss_start(entry));
    if (size == static_cast<std::int16_t>(slot_size)) return;
    constexpr auto second = static_cast<std::int16_t>(second_slot_header);
    constexpr auto third = static_cast<std::int16_t>(third_slot_header);
    constexpr auto header = static_cast<std::int16_t>(slot_header_size);
    // A copy that ran into a slot header ends at its NUL with its digit taken along: drop the
    // digit and go on behind the header.
    if (stop == second + 1 && n > 0) {
        s.gloss_text[--n] = '\0';
        stop = copy_from(second + header);
    }
    if (entry[second] == two_slot_digit) return;
    if (stop == third + 1 && n > 0) {
        s.gloss_text[--n] = '\0';
        copy_from(third + header);
    }
    if (entry[second] == no_break_digit) return;
    if (is_slot_header(entry[second]) && is_slot_header(entry[third])) {
        s.gloss_break =
            static_cast<std::int16_t>((entry[second] - '0') * 10 + (entry[third] - '0'));
    }
}

int capital_class(const Byte* entry, std::int16_t from, std::int16_t size) {
    for (std::int16_t i = from; i < size && i < static_cast<std::int16_t>(entry_read_span); ++i) {
        switch (entry[i]) {
            case code_capitals_1:
                return 1;
            case code_capitals_2:
                return 2;
            case code_capitals_3:
                return 3;
            case code_end:
                return 0;
            default:
                break;
        }
    }
    return 0;
}

}  // namespace tolm

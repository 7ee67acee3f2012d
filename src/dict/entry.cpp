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

bool is_digit_byte(Byte b) {
    return b >= '0' && b <= '9';
}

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
        for (; *text != '\0'; ++text) put(at, *text);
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

// Moves cur to the next content byte, over a slot header.
void advance(std::int16_t& cur, std::int16_t& boundary) {
    ++cur;
    if (cur == boundary) {
        cur = static_cast<std::int16_t>(cur + 2);
        boundary = static_cast<std::int16_t>(boundary + 30);
    }
}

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

}  // namespace

std::int16_t entry_size(const Byte* entry) {
    const Byte b = entry[30];
    if (!is_digit_byte(b)) return 30;
    return b == '1' ? 60 : 90;
}

std::int16_t code_start(const Byte* entry) {
    const std::int16_t size = entry_size(entry);
    const std::int16_t ranges[3][2] = {{0, 30}, {32, 60}, {62, 90}};
    for (const auto& range : ranges) {
        if (range[0] >= size) break;
        for (std::int16_t i = range[0]; i < range[1]; ++i) {
            if (entry[i] >= code_first_group) return i;
        }
    }
    return 0;
}

std::int16_t gloss_start(const Byte* entry) {
    std::int16_t p = 0;
    while (p < 29 && entry[p] != 0) ++p;
    ++p;
    if (entry[p] == '~') ++p;
    return p;
}

std::int16_t apply_supermod(EntryScratch& s, const char* text, std::size_t& out, int back) {
    const int n = std::atoi(text);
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
                          int display) {
    s.bad_supermod[0] = '\0';
    s.forms_cut = 0;
    s.compound_split = 0;
    s.compound_tail[0] = '\0';
    copy_text(text_at(entry, 0), s.base_word, sizeof s.base_word);
    if (display == 1) prefix_code(prefix_expand, s.base_word, sizeof s.base_word);

    FormWriter w{s};
    std::size_t end = 0;
    w.put_base(end);
    std::int16_t count = 1;

    const std::int16_t start = code_start(entry);
    if (start == 0) return count;
    const std::int16_t limit = entry_size(entry);
    std::int16_t cur = start;
    std::int16_t boundary = start < 30 ? 30 : 60;

    for (;;) {
        const Byte b = entry[cur];
        if (b < code_first_group || cur >= limit) return count;
        advance(cur, boundary);
        if (b == code_end) return count;
        if (display == 1 && b >= code_capitals_3) {
            const int capital = b == code_capitals_1 ? 1 : b == code_capitals_2 ? 2 : 3;
            capitalise_forms(s.form_list, capital, count);
            return count;
        }
        if (b == code_compound) {
            std::int16_t split = char_pos(' ', s.base_word);
            if (split == 0) split = char_pos('-', s.base_word);
            if (split == 0) return count;
            s.compound_split = split;
            copy_text(s.base_word + split - 1, s.compound_tail);
            s.base_word[split - 1] = '\0';
        }
        const int page = (b - code_first_group) / suffix_modes;
        const int mode = (b - code_first_group) % suffix_modes;
        const int length = text_length(s.base_word);

        while (entry[cur] < code_first_group && cur < limit) {
            const std::size_t index =
                suffix_page_size * static_cast<std::size_t>(page) + entry[cur];
            if (index >= suffix_table_capacity) return count;  // only a damaged entry gets here
            const char* suffix = table.entries[index];

            std::size_t out = end;
            w.put_base(out);
            int back = 0;
            if (mode == 5) {
                if (out - 1 < form_list_size) s.form_list[out - 1] = doubled_letter(s);
            } else {
                back = (mode < length ? mode : length) + 1;
                out -= static_cast<std::size_t>(back);
            }
            if (suffix[0] == '.') {
                const std::int16_t m = apply_supermod(s, suffix + 1, out, back);
                if (m < 0) return count;
                count = static_cast<std::int16_t>(count + m);
            } else {
                w.put_text(out, suffix);
                w.close_form(out);
                ++count;
            }
            if (w.full || s.forms_cut) {
                // Keep only the forms that fit whole.
                s.forms_cut = 1;
                if (end < form_list_size) s.form_list[end] = '\0';
                std::int16_t whole = 0;
                for (std::size_t i = 0; i < end; ++i) whole += s.form_list[i] == '\0';
                return whole;
            }
            end = out;
            advance(cur, boundary);
        }
    }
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
    if (size == 30) return;
    // A copy that ran into a slot header ends at its NUL with its digit taken along: drop the
    // digit and go on behind the header.
    if (stop == 31 && n > 0) {
        s.gloss_text[--n] = '\0';
        stop = copy_from(32);
    }
    if (entry[30] == '1') return;
    if (stop == 61 && n > 0) {
        s.gloss_text[--n] = '\0';
        copy_from(62);
    }
    if (entry[30] == '9') return;
    if (is_digit_byte(entry[30]) && is_digit_byte(entry[60])) {
        s.gloss_break = static_cast<std::int16_t>((entry[30] - '0') * 10 + (entry[60] - '0'));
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

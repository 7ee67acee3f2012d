/*
 * Applies an entry's capitalisation class to its forms, which lie back to back as NUL-terminated
 * strings. Each class looks for separator positions in the first form with char_pos, find_pattern
 * or has_prefix, treating 0 as no match. It then capitalises the characters at those positions, in
 * each form or, in some cases, only in the first. capitalise_at is the one place where a character
 * changes, and it ignores positions outside the form.
 */
#include "dict/capitals.h"

#include <initializer_list>

#include "phonetic/text.h"

namespace tolm {

namespace {

// Clears the bit of value 32, which makes a lower-case letter a capital. A blank would become a
// NUL and split the form list, so it stays.
void capitalise_at(char* form, int position) {
    if (position < 0 || position >= text_length(form)) return;
    // The mask 95 clears bit 32 together with bit 128: 'a' (97) becomes 'A' (65), a capital stays
    // as it is, and a blank (32) would become 0.
    const char capital = static_cast<char>(form[position] & 95);
    if (capital != '\0') form[position] = capital;
}

char* next_form(char* form) {
    // The next form starts one past this form's NUL.
    return form + text_length(form) + 1;
}

void class_one(char* forms, int count) {
    const int space = char_pos(' ', forms);
    const int hyphen = char_pos('-', forms);
    if (space == 0 && hyphen == 0) {
        // With neither separator, each character of the first form up to its NUL is capitalised.
        for (char* c = forms; *c != '\0'; ++c) capitalise_at(c, 0);
        return;
    }
    char* form = forms;
    for (int i = 0; i < count; ++i, form = next_form(form)) {
        // When there is a space, each form gets its capital at the start; otherwise every form
        // gets it at the position returned by the hyphen search.
        capitalise_at(form, space != 0 ? 0 : hyphen);
    }
}

void class_two(char* forms, int count) {
    int first = 0;
    char separator = '\0';
    for (const char s : {' ', '-', '\''}) {
        first = char_pos(s, forms);
        if (first != 0) {
            separator = s;
            break;
        }
    }
    // The second separator is searched in the text after the first one, so its position counts
    // from there, and first + second places it in the form.
    const int second = first != 0 ? char_pos(separator, forms + first) : 0;
    char* form = forms;
    for (int i = 0; i < count; ++i, form = next_form(form)) {
        capitalise_at(form, 0);
        if (first == 0) continue;
        capitalise_at(form, first);
        if (second != 0) capitalise_at(form, first + second);
    }
}

// Name particles at the start of a word, with the positions they capitalise (-1 for none).
struct Particle {
    const char* begins;
    int first;
    int second;
};
// For example "mcdonald" matches "mc" and becomes "McDonald". A -1 position makes capitalise_at do
// nothing, so "van gogh" gets only the character at position 4 capitalised, giving "van Gogh".
const Particle leading_particles[] = {
    {"mc", 0, 2},    {"mac", 0, 3},   {"da ", -1, 3},   {"di", 0, 2},
    {"auf ", -1, 4}, {"van ", -1, 4}, {"eggs ", -1, 5},
};

void class_three(char* forms, int count) {
    for (const Particle& p : leading_particles) {
        // Only the first matching particle applies, and only to the first form.
        if (has_prefix(p.begins, forms)) {
            capitalise_at(forms, p.first);
            capitalise_at(forms, p.second);
            return;
        }
    }
    // A name containing " de ", or " d'a" below, gets its first character and one position past
    // the match capitalised, again only in the first form.
    const int de = find_pattern(" de ", forms);
    if (de != 0) {
        capitalise_at(forms, 0);
        capitalise_at(forms, de + 3);
        return;
    }
    const int d_a = find_pattern(" d'a", forms);
    if (d_a != 0) {
        capitalise_at(forms, 0);
        capitalise_at(forms, d_a + 2);
        return;
    }
    // When none of the cases above applies, a space in the first form capitalises the start and
    // that position in every form.
    const int space = char_pos(' ', forms);
    if (space == 0) return;
    char* form = forms;
    for (int i = 0; i < count; ++i, form = next_form(form)) {
        capitalise_at(form, 0);
        capitalise_at(form, space);
    }
}

}  // namespace

void capitalise_forms(char* forms, int capital_class, int count) {
    if (count <= 0) return;
    switch (capital_class) {
        case 1:
            class_one(forms, count);
            break;
        case 2:
            class_two(forms, count);
            break;
        case 3:
            class_three(forms, count);
            break;
        default:
            break;
    }
}

}  // namespace tolm

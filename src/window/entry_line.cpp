/*
 * Runs the entry field's one-line editor: keys are read one at a time and echoed at the cursor
 * until a word is done or a first key is handed back. What a key does depends on whether the field
 * is empty. Only on an empty field can Esc end the session, a look-up-mode command key be
 * returned, or a key that is not a letter be dropped. Later, Esc and Delete clear the field,
 * Backspace removes one character and word characters are appended. finish terminates and tidies
 * the text and blanks the marker.
 */
#include "window/entry_line.h"

#include "calls/key_codes.h"
#include "calls/screen.h"
#include "phonetic/text.h"
#include "phonetic/word_rule.h"
#include "window/window.h"

namespace tolm {

namespace {

constexpr KeyCode key_escape = 27;
constexpr KeyCode key_enter = 13;
constexpr KeyCode key_backspace = 8;
constexpr KeyCode key_tab = 9;
// F2 comes as scan code 3Ch with no character, which scan_code_table makes 211.
constexpr KeyCode key_f2 = 211;

bool is_browse_key(KeyCode k) {
    return k == key_right || k == key_left || k == '4' || k == '6';
}

bool is_scan_key(KeyCode k) {
    return k == key_up || k == '8' || k == key_down || k == '2';
}

void blank_marker(Pc& pc, const ColourScheme& scheme) {
    write_at(pc, entry_field_row, marker_column, "   ", text_attribute(scheme));
}

// n is at most entry_text_max, so the NUL fits in entry_text_size bytes. Search-text mode trims
// trailing blanks, for example "big cat  " to "big cat".
void finish(Pc& pc, const ColourScheme& scheme, char* text, std::int16_t n, int mode) {
    text[n] = '\0';
    if (mode == lookup_mode) {
        lower_word(text, static_cast<std::size_t>(n));
    } else {
        while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
    }
    blank_marker(pc, scheme);
}

}  // namespace

EntryResult read_entry_line(Pc& pc, const ColourScheme& scheme, char* text, int mode) {
    std::int16_t n = 0;
    set_cursor(pc, entry_field_row, entry_field_left);
    for (;;) {
        const KeyCode k = read_key(pc);
        // Also reached after Backspace empties the field, so command keys then work again.
        if (n == 0) {
            if (k == key_escape) return exit_session;
            if (mode == lookup_mode && is_browse_key(k)) {
                text[0] = static_cast<char>(k);
                return browse_key;
            }
            if (mode == lookup_mode && is_scan_key(k)) {
                text[0] = static_cast<char>(k);
                return scan_key;
            }
            if (mode == lookup_mode && k == key_tab) return take_key;
            if (mode == lookup_mode && (k == '?' || k == key_f2)) return other_words_key;
            // Blanked before the first character, so an earlier word or result goes, even when the
            // key is then dropped.
            blank_entry_field(pc);
            if (is_letter(static_cast<char>(k)) == 0) {
                // A word must begin with a letter: the key is dropped and the field starts over.
                set_cursor(pc, entry_field_row, entry_field_left);
                continue;
            }
            put_char(pc, k);
            text[n++] = static_cast<char>(k);
        } else if (k == key_escape || k == key_delete) {
            blank_entry_field(pc);
            n = 0;
            set_cursor(pc, entry_field_row, entry_field_left);
            continue;
        } else if (k == key_backspace) {
            // Only reached with n at least 1, since an empty field takes the branch above, so n
            // never goes below 0.
            --n;
            put_char(pc, key_backspace);
            put_char(pc, ' ');
            set_cursor(pc, entry_field_row, static_cast<std::int16_t>(entry_field_left + n));
        } else if (is_word_char(static_cast<char>(k)) != 0) {
            put_char(pc, k);
            text[n++] = static_cast<char>(k);
        }
        // Enter on an empty field was dropped by the continue above, so an empty word is never
        // returned; the 21st character ends the word at once.
        if (k == key_enter || n == entry_text_max) {
            finish(pc, scheme, text, n, mode);
            return word_entered;
        }
    }
}

void blank_entry_field(Pc& pc) {
    clear_box(pc, entry_field_row, entry_field_left, entry_field_row, entry_field_right);
}

void show_entry_word(Pc& pc, const ColourScheme& scheme, const char* word) {
    blank_entry_field(pc);
    set_cursor(pc, entry_field_row, entry_field_left);
    // Stops at the field's width even when word is longer.
    for (std::int16_t n = 0; n < entry_text_max && word[n] != '\0'; ++n) {
        put_char(pc, static_cast<std::uint8_t>(word[n]));
    }
    blank_marker(pc, scheme);
}

}  // namespace tolm

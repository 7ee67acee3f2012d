/*
 * Rewrites a spelled word in place, within its buffer capacity, toward a spelling that matches its
 * sound, guided by a consonant code string. respell_word turns a one-letter word into that
 * letter's name and leaves two-letter words alone. For longer words it tries rule groups in a
 * fixed order: first-character rules, a "pth" insertion, endings, a letter-by-letter scan, then
 * final rules. It stops at the first rule that rewrites the word and returns 1. Some rules change
 * the word without stopping and raise count, which is returned when no rule stops.
 */
#include "phonetic/respell.h"

#include <initializer_list>

#include "phonetic/symbols.h"
#include "phonetic/text.h"

namespace tolm {

namespace {

// The two lists run in parallel: a letter's 1-based place in one_letters picks its word, so 'u',
// at place 3, gives "you".
const char one_letters[] = "bkuctqpyr";
const char* const one_letter_words[] = {"bee",   "cay", "you", "see", "tea",
                                        "queue", "pea", "why", "are"};

// char_pos gives a 1-based place, or 0 when c is absent; this turns that into 1 or 0.
int one_of(char c, const char* list) {
    return char_pos(c, list) != 0 ? 1 : 0;
}

// The word being respelled, with its buffer capacity; positions past its end hold nothing.
struct Word {
    char* d;
    std::size_t capacity;

    int length() const { return text_length(d); }
    // Positions outside 0 to length give NUL, so rules can look at j - 1 or j + 1 near either end
    // without bounds checks.
    char at(int i) const { return i >= 0 && i < length() ? d[i] : '\0'; }
    // A position past the end yields the terminating NUL, which reads as empty text.
    const char* from(int i) const { return i <= length() ? d + i : d + length(); }
    void insert(int i, const char* text) {
        insert_text(d, static_cast<std::int16_t>(i), text, capacity);
    }
    // cut and overlay do nothing when i lies past the end.
    void cut(int i, int n) {
        if (i <= length()) cut_front(d + i, static_cast<std::int16_t>(n));
    }
    void overlay(int i, const char* text) {
        if (i <= length()) overlay_text(d + i, text);
    }
    // Replaces the last two characters by text.
    void replace_end(const char* text) {
        // Words shorter than two characters are left alone. Otherwise the word is cut two
        // characters short and text is appended, so "abcd" with "uet" becomes "abuet".
        const int n = length();
        if (n < 2) return;
        d[n - 2] = '\0';
        insert(n - 2, text);
    }
};

enum class Step { done, go_on };

// Rules chosen by the first character. Sets result and returns done when a rule rewrote the word.
Step first_character_rules(Word& w, const char* code, std::int16_t& count) {
    // The 'x' case is the only one that changes the word yet goes on; it sets count to 1 so that
    // respell_word reports a change even if no later rule fires.
    switch (w.at(0)) {
        case sym::mis:
            w.d[0] = 'm';
            w.insert(1, "ys");
            return Step::done;
        case 'a':
            if (!has_prefix("xs", w.from(1))) return Step::go_on;
            w.d[1] = 'k';
            return Step::done;
        case sym::des:
            // A des word followed by o, u or y falls through to the dis test and gets the "s"
            // inserted too.
            if (one_of(w.at(1), "ie")) {
                w.d[0] = 'd';
                w.insert(1, "ec");
                return Step::done;
            }
            [[fallthrough]];
        case sym::dis:
            if (!one_of(w.at(1), "ieouy")) return Step::go_on;
            w.insert(1, "s");
            return Step::done;
        case sym::for_:
            w.d[0] = 'f';
            w.insert(1, "our");
            return Step::done;
        case 'f':
            if (!has_prefix("our", w.from(1))) return Step::go_on;
            w.d[0] = sym::for_;
            w.cut(1, 3);
            return Step::done;
        case 's':
            if (has_prefix("ok", w.from(1))) {
                w.d[2] = 'c';
                w.insert(3, "c");
                return Step::done;
            }
            // In "sch", the second and third letters both become 'h', giving "shh".
            if (has_prefix("ch", w.from(1))) {
                w.d[1] = 'h';
                w.d[2] = 'h';
                return Step::done;
            }
            return Step::go_on;
        case sym::fl:
            if (!has_prefix("asi", w.from(1))) return Step::go_on;
            w.d[2] = 'c';
            w.insert(3, "c");
            return Step::done;
        case 'x':
            w.insert(0, "e");
            count = 1;
            return Step::go_on;
        case 'z':
            // The 'z' rules test the whole consonant code, not only the word.
            if (same_text(code, "zkn")) {
                w.insert(char_pos('k', w.d), "!");
                return Step::done;
            }
            if (same_text(code, "z!n")) {
                const int ch = find_pattern("ch", w.d);
                // When no "ch" is found, the 'k' goes in at the front.
                w.insert(ch > 0 ? ch - 1 : 0, "k");
                return Step::done;
            }
            // An initial 'z' before a, e, i or y becomes 'x', but only when the word has no 'k'
            // anywhere.
            if (one_of(w.at(1), "aeiy") && char_pos('k', w.d) == 0) {
                w.d[0] = 'x';
                return Step::done;
            }
            return Step::go_on;
        default:
            return Step::go_on;
    }
}

// Endings spelled in the French way ("boukay" for bouquet). Returns done when one applied.
Step unusual_endings(Word& w, const char* code, int last) {
    const int code_length = text_length(code);
    const char code_last = code_length > 0 ? code[code_length - 1] : '\0';
    // An empty code gives NUL as code_last, so the endings never apply to it.
    if ((code_last != 'k' && code_last != 'm') || !one_of(w.at(last), "ey")) return Step::go_on;
    if (w.at(0) == 'b' || w.at(0) == sym::par) {
        w.replace_end("uet");
        return Step::done;
    }
    if (w.at(0) == 'g') {
        w.replace_end("et");
        return Step::done;
    }
    return Step::go_on;
}

// Looks at each letter with the one before it. Returns done when a rule rewrote the word.
Step letter_scan(Word& w, const char* code, int last, std::int16_t& count) {
    // j starts at 1 so a previous letter always exists. Rules that insert return at once, so the
    // loop never reads a word that moved under it. The exception is 'k' before 'w': it turns the
    // 'w' into 'u' in place, raises count and keeps scanning.
    for (int j = 1; w.at(j) != '\0'; ++j) {
        const char p = w.at(j - 1);
        switch (w.at(j)) {
            case 'j':
                if (p != 'r') break;
                w.d[j] = 'g';
                return Step::done;
            case 't':
                if (one_of(p, "eum") && w.at(0) != 'a' && w.at(0) != 's') {
                    w.insert(j, "b");
                    return Step::done;
                }
                if (same_text(code, "xts") && w.at(1) == 'x') {
                    w.d[1] = 'k';
                    w.insert(2, "s");
                    return Step::done;
                }
                break;
            case 'k':
                if (w.at(j + 1) == 'w') {
                    w.d[j + 1] = 'u';
                    ++count;
                    break;
                }
                if (w.at(j + 1) != 'u' && w.at(j + 1) != 's' && j < last) {
                    w.d[j] = sym::ch;
                    return Step::done;
                }
                break;
            case 'm':
                if (has_prefix("kl", code) || has_prefix("at", code)) {
                    w.insert(j + 1, "n");
                    return Step::done;
                }
                if (p == 'u') {
                    w.insert(j + 1, "b");
                    return Step::done;
                }
                // The j >= 2 guard keeps from() off negative positions.
                if ((j >= 2 && has_prefix("di", w.from(j - 2)) && w.at(0) == sym::par) ||
                    (p == 'a' && w.at(0) == 'd')) {
                    w.insert(j, "g");
                    return Step::done;
                }
                break;
            case 'n':
                if (j >= 2 && same_text(w.from(j - 2), "rana")) {
                    w.insert(last, "h");
                    return Step::done;
                }
                // count == 0 turns this rule off once the 'x' prefix or the kw change has already
                // altered the word.
                if (count == 0 && one_of(p, "aiou") && char_pos('k', w.from(1)) == 0) {
                    // When the letters are "ine", the 'e' after the 'n' is replaced by sym::silent
                    // before the 'g' is inserted.
                    if (has_prefix("ine", w.from(j - 1))) w.d[j + 1] = sym::silent;
                    w.insert(j, "g");
                    return Step::done;
                }
                break;
            case 's':
                // The patterns are tried in the order listed, and the first match wins.
                for (const char* pattern : {"sh.n", "sh.l", "sh.t", "sh..t"}) {
                    if (match_dots(pattern, w.from(j))) {
                        w.overlay(j, "ti");
                        return Step::done;
                    }
                }
                if (w.at(j + 1) == 'h') {
                    w.overlay(j, "!-");
                    return Step::done;
                }
                break;
            default:
                break;
        }
    }
    return Step::go_on;
}

// The rules tried last. Returns done when one rewrote the word.
Step final_rules(Word& w, const char* code, int last) {
    // Built as an array because the char constant sym::fl cannot be spliced into a string literal.
    static const char fl_em[] = {sym::fl, 'e', 'm', '\0'};
    // A leading 'k' becomes sym::ch unless an 'r' or 'l' follows it.
    if (w.at(0) == 'k' && w.at(1) != 'r' && w.at(1) != 'l') {
        w.d[0] = sym::ch;
        return Step::done;
    }
    if (has_suffix("lem", w.d) || same_text(w.d, fl_em)) {
        w.insert(last, "g");
        return Step::done;
    }
    if (same_text(code, "db")) {
        const int b = char_pos('b', w.d);
        // b is the 1-based place of the first 'b', so at(b) reads the letter after it; when that
        // letter is u or e, the whole word is overwritten with "debut".
        if (b > 0 && one_of(w.at(b), "ue")) {
            copy_text("debut", w.d, w.capacity);
            return Step::done;
        }
    }
    return Step::go_on;
}

}  // namespace

std::int16_t one_letter_word(char* word, std::size_t capacity) {
    const std::int16_t k = char_pos(word[0], one_letters);
    // Letters not in one_letters return 0 and leave the word as it was.
    if (k == 0) return 0;
    copy_text(one_letter_words[k - 1], word, capacity);
    return k;
}

std::int16_t respell_word(char* word, const char* consonant_code, std::size_t capacity) {
    Word w{word, capacity};
    const int n = w.length();
    if (n == 1) return one_letter_word(word, capacity);
    // Two-letter and empty words return 0 unchanged.
    if (n < 3) return 0;

    std::int16_t count = 0;
    if (first_character_rules(w, consonant_code, count) == Step::done) return 1;

    const int pth = find_pattern("pth", w.d);
    if (pth > 0) {
        w.insert(pth, "h");
        return 1;
    }

    // last is taken after the first-character rules, so it counts the 'e' that the 'x' rule may
    // have inserted.
    const int last = w.length() - 1;
    if (unusual_endings(w, consonant_code, last) == Step::done) return 1;
    if (letter_scan(w, consonant_code, last, count) == Step::done) return 1;
    if (final_rules(w, consonant_code, last) == Step::done) return 1;
    // count is 0 unless the 'x' rule or the kw change altered the word without stopping.
    return count;
}

}  // namespace tolm

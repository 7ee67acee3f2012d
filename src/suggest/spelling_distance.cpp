#include "suggest/spelling_distance.h"

#include <array>

namespace tolm {

namespace {

// Costs of the cheap edits, in the units of edit_cost.
constexpr int vowel_for_vowel = 5;
constexpr int key_beside = 7;
constexpr int doubled_letter = 3;
constexpr int silent_letter = 7;
constexpr int swap_cost = 6;
constexpr int missing_consonant = 5;

// The keys around each letter of a US keyboard, a to z.
constexpr const char* keyboard_rows[26] = {
    "qwsz",   "vghn",  "xdfv", "serfcx", "wrsd", "drtgvc", "ftyhbv", "gyujnb", "uojk",
    "huikmn", "jiolm", "kop",  "njk",    "bhjm", "iplk",   "ol",     "wa",     "etdf",
    "awedxz", "ryfg",  "yihj", "cfgb",   "qeas", "zsdc",   "tugh",   "asx",
};

constexpr bool is_vowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        classes[b] = b >= 'a' && b <= 'z' ? static_cast<std::uint8_t>(b - 'a') : other_class;
    }
    classes[' '] = blank_class;
    classes['\''] = apostrophe_class;
    classes['-'] = hyphen_class;
    return classes;
}

// Cost of one class for another; two bytes of the class of any other byte are told apart.
constexpr std::array<std::array<std::uint8_t, class_count>, class_count> make_substitutions() {
    std::array<std::array<std::uint8_t, class_count>, class_count> cost{};
    for (int a = 0; a < class_count; ++a) {
        for (int b = 0; b < class_count; ++b) {
            const char ca = static_cast<char>('a' + a);
            const char cb = static_cast<char>('a' + b);
            int c = edit_cost;
            if (a == b && a != other_class) {
                c = 0;
            } else if (a >= blank_class || b >= blank_class) {
                c = edit_cost;
            } else if (is_vowel(ca) && is_vowel(cb)) {
                c = vowel_for_vowel;
            } else {
                for (const char* k = keyboard_rows[a]; *k != '\0'; ++k) {
                    if (*k == cb) c = key_beside;
                }
            }
            cost[a][b] = static_cast<std::uint8_t>(c);
        }
    }
    return cost;
}

constexpr std::array<std::uint8_t, 256> letter_classes = make_classes();
constexpr auto substitutions = make_substitutions();

std::uint8_t class_of(char c) {
    return letter_classes[static_cast<unsigned char>(c)];
}

// Cost of each byte left out where it is not a doubled letter: read for every candidate letter.
constexpr std::array<std::uint8_t, 256> make_left_out() {
    std::array<std::uint8_t, 256> cost{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool silent = is_vowel(c) || c == 'h' || c == '\'' || c == '-' || c == ' ';
        cost[b] = static_cast<std::uint8_t>(silent ? silent_letter : edit_cost);
    }
    return cost;
}

constexpr std::array<std::uint8_t, 256> left_out_costs = make_left_out();

// Cost of a letter c standing in one text, between before and after, and missing from the other.
int left_out_cost(char before, char c, char after) {
    if (before == c || after == c) return doubled_letter;
    return left_out_costs[static_cast<unsigned char>(c)];
}

// The same for a letter of the candidate that the typed word lacks: a key not struck is the
// slip met most, and the one a typist's eye passes over, so it costs less than a wrong key
// struck in its place (abtract: abstract before attract).
constexpr std::array<std::uint8_t, 256> make_missing() {
    std::array<std::uint8_t, 256> cost = make_left_out();
    for (std::uint8_t& c : cost) {
        if (c == edit_cost) c = missing_consonant;
    }
    return cost;
}

constexpr std::array<std::uint8_t, 256> missing_costs = make_missing();

int missing_cost(char before, char c, char after) {
    if (before == c || after == c) return doubled_letter;
    return missing_costs[static_cast<unsigned char>(c)];
}

int least(int a, int b) {
    return a < b ? a : b;
}

}  // namespace

int substitution_cost(char typed, char meant) {
    return substitutions[class_of(meant)][class_of(typed)];
}

void prepare_spelling(const char* text, SpelledText& out) {
    int n = 0;
    char before = '\0';
    char here = text[0];
    while (n < distance_text_max && here != '\0') {
        const char after = text[n + 1];
        out.letters[n] = here;
        out.left_out[n] = static_cast<std::uint8_t>(left_out_cost(before, here, after));
        before = here;
        here = after;
        ++n;
    }
    out.letters[n] = '\0';
    out.length = n;
    for (int c = 0; c < class_count; ++c) {
        for (int i = 0; i < n; ++i) {
            out.substitutions[c][i] = substitutions[c][class_of(out.letters[i])];
        }
    }
}

void forget_rows(SpellingRows& rows) {
    rows.kept = 0;
    rows.letters[0] = '\0';
    rows.band = -1;
}

int spelling_distance(const SpelledText& typed, const char* candidate, int band, int cutoff,
                      SpellingRows& table) {
    constexpr std::int16_t beyond = 10000;
    const int m = typed.length;
    if (band != table.band) {
        forget_rows(table);
        table.band = band;
    }
    // Row 0: the typed letters left out. A row's cells beyond band of the diagonal are out of
    // reach, and so is the cell behind its last.
    std::int16_t* first = table.rows[0];
    if (table.kept == 0 && table.letters[0] == '\0') {
        first[0] = 0;
        for (int j = 1; j <= m && j <= band; ++j) {
            first[j] = static_cast<std::int16_t>(first[j - 1] + typed.left_out[j - 1]);
        }
        if (band + 1 <= m) first[band + 1] = beyond;
        table.least[0] = 0;
    }
    // The candidate takes the last one's place, and keeps the rows of the letters they share but
    // for the last of them, whose cost of being left out depends on the letter after it.
    int n = 0;
    int same = -1;
    while (n < distance_text_max && candidate[n] != '\0') {
        if (same < 0 && table.letters[n] != candidate[n]) same = n;
        table.letters[n] = candidate[n];
        ++n;
    }
    table.letters[n] = '\0';
    if (same < 0) same = n;
    const int reused = same - 1 < table.kept ? (same > 0 ? same - 1 : 0) : table.kept;
    table.kept = reused;
    if (m - n > band || n - m > band) return cutoff + 1;
    for (int i = 1; i <= reused; ++i) {
        if (table.least[i] > cutoff) return cutoff + 1;
    }
    for (int i = reused + 1; i <= n; ++i) {
        const char k = candidate[i - 1];
        const char k_before = i > 1 ? candidate[i - 2] : '\0';
        const int inserted = missing_cost(k_before, k, i < n ? candidate[i] : '\0');
        const std::uint8_t* substitute = typed.substitutions[class_of(k)];
        const std::int16_t* before = table.rows[i - 1];
        // Before the second letter no swap is met: k_before is NUL, which no typed letter is.
        const std::int16_t* before2 = table.rows[i > 1 ? i - 2 : 0];
        std::int16_t* row = table.rows[i];
        const int lo = i - band > 1 ? i - band : 1;
        const int hi = i + band < m ? i + band : m;
        row[lo - 1] =
            lo == 1 && i <= band ? static_cast<std::int16_t>(before[0] + inserted) : beyond;
        int row_least = row[lo - 1];
        for (int j = lo; j <= hi; ++j) {
            const char t = typed.letters[j - 1];
            int d = before[j - 1] + (t == k ? 0 : substitute[j - 1]);
            d = least(d, before[j] + inserted);
            d = least(d, row[j - 1] + typed.left_out[j - 1]);
            if (k_before == t && t != k && j > 1 && k == typed.letters[j - 2]) {
                d = least(d, before2[j - 2] + swap_cost);
            }
            row[j] = static_cast<std::int16_t>(d);
            row_least = least(row_least, d);
        }
        if (hi + 1 <= m) row[hi + 1] = beyond;
        table.least[i] = static_cast<std::int16_t>(row_least);
        if (row_least > cutoff) {
            table.kept = i;
            return cutoff + 1;
        }
    }
    table.kept = n;
    const int cost = table.rows[n][m];
    return cost > cutoff ? cutoff + 1 : cost;
}

int spelling_distance(const char* typed, const char* candidate, int cutoff) {
    SpelledText t;
    prepare_spelling(typed, t);
    SpellingRows rows;
    forget_rows(rows);
    return spelling_distance(t, candidate, distance_text_max, cutoff, rows);
}

}  // namespace tolm

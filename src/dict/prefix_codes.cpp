/*
 * Maps word prefixes to single code bytes and back: prefix_codes and prefix_texts are parallel
 * tables, and prefix_code either replaces a leading code byte by its prefix text or replaces the
 * first listed prefix that begins the word by its code byte.
 */
#include "dict/prefix_codes.h"

#include "phonetic/symbols.h"
#include "phonetic/text.h"

namespace tolm {

const char prefix_codes[prefix_count + 1] = {
    sym::ant,   sym::app, sym::bl,    sym::br,   sym::chr, sym::ch,   sym::cl,  sym::kl,  sym::com,
    sym::con,   sym::col, sym::kol,   sym::dys,  sym::des, sym::dis,  sym::fr,  sym::phr, sym::fl,
    sym::phl,   sym::fas, sym::phas,  sym::for_, sym::gl,  sym::gra,  sym::gr,  sym::han, sym::imp,
    sym::int_,  sym::in,  sym::en,    sym::min,  sym::mis, sym::mono, sym::non, sym::out, sym::over,
    sym::pl,    sym::par, sym::per,   sym::pre,  sym::pro, sym::pos,  sym::sp,  sym::st,  sym::th,
    sym::trans, sym::tr,  sym::under, sym::un,   sym::sh,  sym::cyn,  sym::syn, sym::cin, sym::cen,
    sym::sin,   sym::sen, sym::sup,   '\0',
};

const char* const prefix_texts[prefix_count] = {
    "ant", "app", "bl",  "br",  "chr", "ch",  "cl",  "kl",  "com",  "con",   "col", "kol",
    "dys", "des", "dis", "fr",  "phr", "fl",  "phl", "fas", "phas", "for",   "gl",  "gra",
    "gr",  "han", "imp", "int", "in",  "en",  "min", "mis", "mono", "non",   "out", "over",
    "pl",  "par", "per", "pre", "pro", "pos", "sp",  "st",  "th",   "trans", "tr",  "under",
    "un",  "sh",  "cyn", "syn", "cin", "cen", "sin", "sen", "sup",
};

const char* prefix_of_code(char code) {
    // char_pos gives a one-based position, 0 meaning the byte is no prefix code.
    const int at = char_pos(code, prefix_codes);
    return at == 0 ? nullptr : prefix_texts[at - 1];
}

void prefix_code(int mode, char* word, std::size_t capacity) {
    if (mode == prefix_expand) {
        const char* prefix = prefix_of_code(word[0]);
        if (prefix == nullptr) return;
        word[0] = prefix[0];
        // The code byte becomes the prefix's first letter and the rest follows it, so "trans" puts
        // 't' in place and inserts "rans" after it.
        insert_text(word, 1, prefix + 1, capacity);
        return;
    }
    // Turned into "com"/"con" before the search, so these words take the same code.
    if (has_prefix("kom", word) || has_prefix("kon", word)) word[0] = 'c';
    // Left unencoded, so the "sp" code does not take the front of an "sph" word.
    if (has_prefix("sph", word)) return;
    for (int i = 0; i < prefix_count; ++i) {
        if (has_prefix(prefix_texts[i], word)) {
            word[0] = prefix_codes[i];
            // Drops the prefix's remaining letters after the code byte: "understand" becomes the
            // "under" code followed by "stand".
            cut_front(word + 1, static_cast<std::int16_t>(text_length(prefix_texts[i]) - 1));
            return;
        }
    }
}

}  // namespace tolm

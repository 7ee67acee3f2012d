/*
 * Prints, for each word, the codes a look-up starts from. code_chain copies the word, prefix-codes
 * it and transcribes it into full and consonant codes with a sound key. It then respells the coded
 * word and, when respell_word returns a nonzero count, transcribes that as a second try. The JSON
 * and readable printers both read that one CodeChain. Words that take_typed_word refuses are
 * reported on standard error instead.
 */
#include "codes_command.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "dict/prefix_codes.h"
#include "display_text.h"
#include "phonetic/respell.h"
#include "phonetic/sound_key.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "typed_word.h"

namespace tolm {

namespace {

// One transcription of a word: both phonetic codes, and the sound key made from the consonant code
// alone.
struct Try {
    PhoneticCode full{};
    PhoneticCode consonant{};
    SoundKey key = 0;
};

struct CodeChain {
    char coded[respell_word_size]{};
    Try first;
    std::int16_t count = 0;
    char respelled[respell_word_size]{};
    Try second;
};

void transcribe(const char* word, Try& t) {
    transcribe_word(word, t.consonant, t.full);
    t.key = make_sound_key(t.consonant);
}

CodeChain code_chain(const std::string& word) {
    CodeChain c;
    copy_text(word.c_str(), c.coded);
    // Prefix coding rewrites the buffer in place within its size, so both transcriptions below see
    // the coded word rather than the typed one.
    prefix_code(prefix_encode, c.coded, sizeof c.coded);
    transcribe(c.coded, c.first);
    copy_text(c.coded, c.respelled);
    // The respelling starts from a copy of the coded word and is steered by the first try's
    // consonant code. A count of zero means no respelling, and second then keeps its zero values.
    c.count = respell_word(c.respelled, c.first.consonant, sizeof c.respelled);
    if (c.count != 0) transcribe(c.respelled, c.second);
    return c;
}

void print_json(const std::string& word, const CodeChain& c) {
    nlohmann::ordered_json out;
    out["word"] = utf8_text(word);
    out["coded"] = hex_text(c.coded);
    out["full"] = hex_text(c.first.full);
    out["consonant"] = hex_text(c.first.consonant);
    out["key"] = c.first.key;
    nlohmann::ordered_json respell;
    respell["count"] = c.count;
    if (c.count != 0) {
        respell["word"] = hex_text(c.respelled);
        respell["full"] = hex_text(c.second.full);
        respell["consonant"] = hex_text(c.second.consonant);
        respell["key"] = c.second.key;
    }
    out["respell"] = respell;
    // The replace handler swaps invalid UTF-8 for a replacement character instead of throwing.
    // Codes go out as hex and never need it.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void print_readable(const std::string& word, const CodeChain& c) {
    std::cout << shown_text(word) << ": coded " << readable_text(c.coded) << ", full "
              << readable_text(c.first.full) << ", consonant " << readable_text(c.first.consonant)
              << ", key " << c.first.key << '\n';
    if (c.count == 0) {
        std::cout << "  respelling: none\n";
        return;
    }
    std::cout << "  respelling " << c.count << ": " << readable_text(c.respelled) << ", full "
              << readable_text(c.second.full) << ", consonant " << readable_text(c.second.consonant)
              << ", key " << c.second.key << '\n';
}

// Answers one word; returns false when it was refused.
bool answer(std::string word, bool json) {
    // A non-empty result is the reason the word was refused. Nothing is coded or printed for such
    // a word.
    const std::string refused = take_typed_word(word);
    if (!refused.empty()) {
        std::cerr << "tolmdb codes: \"" << shown_text(word) << "\": " << refused << '\n';
        return false;
    }
    const CodeChain chain = code_chain(word);
    if (json) {
        print_json(word, chain);
    } else {
        print_readable(word, chain);
    }
    return true;
}

}  // namespace

int run_codes(const CodesOptions& options) {
    const bool all_taken = for_each_input_word(
        options.words, [&](const std::string& word) { return answer(word, options.json); });
    // One refused word makes the exit code 1, but every other word is still answered.
    return all_taken ? 0 : 1;
}

}  // namespace tolm

/*
 * Follows each typed word through prefix coding, transcribe_word and make_sound_key, and checks
 * the full code, the consonant code and the key at every step. transcribe_word reads the coded
 * word, leaves it unchanged, fills two PhoneticCode buffers and cuts long input, while
 * transcribe_key must reach the same key straight from the coded word. The rows pin the spelling
 * rules: silent letters, the changes to c, g and gh, merged doubles, and the characters kept only
 * in the full code.
 */
#include "phonetic/transcribe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dict/prefix_codes.h"
#include "phonetic/text.h"
#include "support/notation.h"

namespace tolm {
namespace {

// A row of the chain: coded is the word after prefix_encode, full and consonant are the two codes
// transcribe_word writes, and key is make_sound_key of the consonant code, with all codes written
// in the notation that bytes converts.
struct ChainCase {
    const char* typed;
    const char* coded;
    const char* full;
    const char* consonant;
    SoundKey key;
};

// From the typed word through prefix coding to the codes and the key.
const ChainCase chain_cases[] = {
    {"commit", "<com>mit", "<com>it", "<com>t", 4280},
    {"overrule", "<over>rule", "<over>ule", "<over>l", 16980},
    {"knife", "knife", "nife", "nf", 15300},
    {"photograph", "photograph", "fotograf", "ftgrf", 7086},
    {"judge", "judge", "juje", "jj", 8960},
    {"wrong", "wrong", "rong", "rng", 20226},
    {"school", "school", "s!ol", "s!l", 20449},
    {"queen", "queen", "kwen", "kwn", 3531},
    {"queue", "queue", "kueue", "k", 3200},
    {"caesar", "caesar", "saesar", "ssr", 20753},
    {"accept", "accept", "aksept", "akspt", 477},
    {"cyclone", "cyclone", "syklone", "skln", 20469},
    {"rhubarb", "rhubarb", "rubarb", "rbrb", 20033},
    {"brotherhood", "<br>otherhood", "<br>otherhod", "<br>thrhd", 2687},
    {"gem", "gem", "jem", "jm", 9000},
    {"giant", "giant", "giant", "gnt", 9434},
    {"gin", "gin", "jin", "jn", 9020},
    {"ginger", "ginger", "jinger", "jngr", 9026},
    {"gingham", "gingham", "gingham", "gnghm", 9426},
    {"gist", "gist", "jist", "jst", 9154},
    {"gym", "gym", "jym", "jm", 9000},
    {"phrase", "<phr>ase", "<fr>ase", "<fr>s", 7540},
    {"class", "<cl>ass", "<kl>as", "<kl>s", 3940},
    {"synonym", "<syn>onym", "<sen>onym", "<sen>nm", 22630},
    {"center", "<cen>ter", "<sen>ter", "<sen>tr", 22693},
    {"chrome", "<chr>ome", "<kr>ome", "<kr>m", 5000},
    {"kraal", "kraal", "<kr>al", "<kr>l", 4980},
    {"chlorine", "<ch>lorine", "<kl>orine", "<kl>rn", 3871},
    {"apt", "apt", "<app>t", "<app>t", 1480},
    {"scale", "scale", "<sk>ale", "<sk>l", 20980},
    {"island", "island", "iland", "ilnd", 11791},
    {"aisle", "aisle", "ile", "il", 11780},
    {"zebra", "zebra", "zebra", "zbr", 27633},
    {"fizz", "fizz", "fis", "fs", 7140},
    {"own", "own", "oun", "on", 16220},
    {"town", "town", "toun", "tn", 23420},
    {"awe", "awe", "aue", "a", 400},
    {"power", "power", "power", "pwr", 17533},
    {"answer", "answer", "anser", "ansr", 637},
    {"two", "two", "to", "t", 23200},
    {"laughter", "laughter", "laufter", "lftr", 13314},
    {"night", "night", "nite", "nt", 15480},
    {"tough", "tough", "touf", "tf", 23300},
    {"enough", "<en>ough", "<in>ouf", "<in>f", 12900},
    {"through", "<th>rough", "<th>rou", "<th>r", 23860},
    {"aghast", "aghast", "agast", "agst", 537},
    {"daughter", "daughter", "dauter", "dtr", 5893},
    {"high", "high", "hi", "h", 10800},
    {"john", "john", "jon", "jn", 9020},
    {"hallelujah", "hallelujah", "haleluja", "hllj", 10989},
    // One-letter words are their own codes, but for the c and q rules.
    {"x", "x", "x", "x", 27200},
    {"c", "c", "k", "k", 3200},
    {"q", "q", "k", "k", 3200},
    // Letters repeated across a silent mark stay doubled; adjacent ones collapse.
    {"bab", "bab", "bab", "bb", 1620},
    // Blank, apostrophe and hyphen: kept in the full code (hyphen dropped), not in the consonant.
    {"o'clock", "o'clock", "o'klok", "oklk", 16069},
    {"ice-cream", "ice-cream", "isekream", "iskrm", 11943},
    {"ad hoc", "ad hoc", "ad hok", "adhk", 487},
};

// The rows read as sound rules: 'gem', 'gin' and 'gym' turn g into j while 'giant' and 'gingham'
// keep it, 'night' and 'high' lose gh while 'laughter' and 'tough' turn it into f, and 'knife' and
// 'wrong' drop their first letter.
TEST(Transcription, ChainFromTypedWordToKey) {
    for (const ChainCase& c : chain_cases) {
        char coded[32];
        copy_text(c.typed, coded);
        // The 32-byte buffer gives prefix coding room, and sizeof passes that bound.
        prefix_code(prefix_encode, coded, sizeof coded);
        EXPECT_EQ(coded, bytes(c.coded)) << c.typed;

        PhoneticCode consonant;
        PhoneticCode full;
        transcribe_word(coded, consonant, full);
        EXPECT_EQ(full, bytes(c.full)) << c.typed;
        EXPECT_EQ(consonant, bytes(c.consonant)) << c.typed;
        // The key comes from the consonant code alone, so 'c' and 'q', both coded k, share 3200
        // with 'queue'.
        EXPECT_EQ(make_sound_key(consonant), c.key) << c.typed;
    }
}

TEST(Transcription, InputIsUnchangedAndEmptyWordGivesEmptyCodes) {
    const char word[] = "night";
    PhoneticCode consonant;
    PhoneticCode full;
    transcribe_word(word, consonant, full);
    // transcribe_word writes only into the two code buffers, and the word it reads stays as it
    // was.
    EXPECT_STREQ(word, "night");

    // Both buffers still hold the codes of 'night' here, so the empty results show that an empty
    // word overwrites them.
    transcribe_word("", consonant, full);
    EXPECT_STREQ(full, "");
    EXPECT_STREQ(consonant, "");
}

TEST(Transcription, LongWordsAreCutNotOverrun) {
    // 30 distinct-neighbour letters: the work area takes 23, the codes 21.
    const char word[] = "babababababababababababababab";
    PhoneticCode consonant;
    PhoneticCode full;
    // Filling full with '#' first means a code written without its terminator would show up as a
    // wrong length.
    std::memset(full, '#', sizeof full);
    transcribe_word(word, consonant, full);
    // The cut comes at 21 symbols, however long the word is.
    EXPECT_EQ(std::strlen(full), 21u);
    EXPECT_EQ(std::strlen(consonant), 11u);  // the b's of the 21 symbols
    // No rule changes alternating b and a, so the full code is just the word's first 21 letters.
    EXPECT_EQ(std::strncmp(full, word, 21), 0);
}

TEST(Transcription, KeyAloneIsTheFullCodesKey) {
    // Words whose later letters change earlier symbols or cut the code: silent and merged
    // letters, a gh cut out, a final h dropped, fewer than three consonants, and a word longer
    // than the work area.
    for (const char* word : {"",
                             "a",
                             "ah",
                             "oh",
                             "hah",
                             "sigh",
                             "night",
                             "laughter",
                             "laughters",
                             "though",
                             "rhyme",
                             "ginormous",
                             "gin",
                             "knowledge",
                             "psyche",
                             "aisle",
                             "answer",
                             "sword",
                             "two",
                             "queue",
                             "caesar",
                             "church",
                             "chlorine",
                             "aaaaaaaaaaaaaaaaaaaaaaaaaaaab",
                             "aeiouaeiouaeiouaeiouab",
                             "babababababababababababababab",
                             "o'clock",
                             "ice-cream",
                             "ad hoc"}) {
        // Each word goes through the same prefix coding as the chain rows before the two paths are
        // compared.
        char coded[32];
        copy_text(word, coded);
        prefix_code(prefix_encode, coded, sizeof coded);
        PhoneticCode consonant;
        PhoneticCode full;
        transcribe_word(coded, consonant, full);
        // transcribe_key reads the coded word itself and must land on the key of the full
        // transcription's consonant code.
        EXPECT_EQ(transcribe_key(coded), make_sound_key(consonant)) << word;
    }
}

}  // namespace
}  // namespace tolm

/*
 * Runs respell_word over a table of misspellings, each traced from the typed word through prefix
 * coding and a first consonant transcription to the respelled word, its new consonant code and its
 * sound key. respell_word takes the word, its consonant code and a buffer size, rewrites the word
 * in place, and returns a number that is 0 when nothing changed. Further cases pin the order of
 * its rules, the symbol put in front of a zkn word, and its writes staying within the buffer.
 */
#include "phonetic/respell.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dict/prefix_codes.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "support/notation.h"

namespace tolm {
namespace {

// One row of the chain: coded is the typed word after prefix_encode, first_code the consonant code
// respell_word is given, result its return value, rewritten the word it leaves, and second_code
// and key the consonant code and sound key of that word; a null second_code ends the row after the
// rewrite.
struct RespellCase {
    const char* typed;
    const char* coded;
    const char* first_code;
    int result;
    const char* rewritten;
    const char* second_code;
    SoundKey key;
};

// The single-letter rows from b to r return 1 to 9, one number each, every changed longer word
// returns 1, and unchanged words return 0. Different misspellings can meet in one key, as 'zukini'
// and 'zuchini' do at 27662 and 'det', 'dout' and 'dabue' at 5634.
const RespellCase respell_cases[] = {
    {"b", "b", "b", 1, "bee", "b", 1600},
    {"k", "k", "k", 2, "cay", "k", 3200},
    {"u", "u", "u", 3, "you", "y", 26800},
    {"c", "c", "k", 4, "see", "s", 20400},
    {"t", "t", "t", 5, "tea", "t", 23200},
    {"q", "q", "k", 6, "queue", "k", 3200},
    {"p", "p", "p", 7, "pea", "p", 17200},
    {"y", "y", "y", 8, "why", "w", 26400},
    {"r", "r", "r", 9, "are", "ar", 660},
    {"mistery", "<mis>tery", "<mis>tr", 1, "mystery", "mstr", 13954},
    {"forty", "<for>ty", "<for>t", 1, "fourty", "frt", 7074},
    {"fourty", "fourty", "frt", 1, "<for>ty", "<for>t", 8680},
    {"desision", "<des>ision", "<dis>sn", 1, "decision", "dssn", 5957},
    {"desolve", "<des>olve", "<dis>lv", 1, "<des>solve", "<dis>slv", 6349},
    {"disolve", "<dis>olve", "<dis>lv", 1, "<dis>solve", "<dis>slv", 6349},
    {"axsess", "axsess", "axss", 1, "aksess", "akss", 477},
    {"soker", "soker", "skr", 1, "soccer", "sksr", 20477},
    {"flasid", "<fl>asid", "<fl>sd", 1, "<fl>accid", "<fl>ksd", 7677},
    {"xtasy", "xtasy", "xts", 1, "ekstasy", "eksts", 6477},
    {"zukini", "zukini", "zkn", 1, "zuk!ini", "zk!n", 27662},
    {"zuchini", "zuchini", "z!n", 1, "zukchini", "zk!n", 27662},
    {"zylofone", "zylofone", "zlfn", 1, "xylofone", "xlfn", 27385},
    {"dipthong", "dipthong", "dpthng", 1, "diphthong", "dfthng", 5714},
    {"boukay", "boukay", "bk", 1, "boukuet", "bkt", 1674},
    {"parkay", "<par>kay", "<par>k", 1, "<par>kuet", "<par>kt", 18074},
    {"gourmay", "gourmay", "grm", 1, "gourmet", "grmt", 9470},
    {"larj", "larj", "lrj", 1, "larg", "lrg", 13466},
    {"det", "det", "dt", 1, "debt", "dbt", 5634},
    {"dout", "dout", "dt", 1, "doubt", "dbt", 5634},
    {"calum", "calum", "klm", 1, "calumn", "klmn", 3390},
    {"autum", "autum", "atm", 1, "autumn", "atmn", 690},
    {"thum", "<th>um", "<th>m", 1, "<th>umb", "<th>mb", 23801},
    {"paradim", "<par>adim", "<par>dm", 1, "<par>adigm", "<par>dgm", 18086},
    {"diafram", "diafram", "dfrm", 1, "diafragm", "dfrgm", 5713},
    {"pirana", "pirana", "prn", 1, "piranha", "prnh", 17471},
    {"campain", "campain", "kmpn", 1, "campaign", "kmpgn", 3412},
    {"reine", "reine", "rn", 1, "reign-", "rgn", 20131},
    {"nashun", "nashun", "nshn", 1, "natiun", "ntn", 15491},
    {"parshal", "<par>shal", "<par>shl", 1, "<par>tial", "<par>tl", 18289},
    {"mashine", "mashine", "mshn", 1, "matiine", "mtn", 13891},
    {"kemistry", "kemistry", "kmstr", 1, "<ch>emistry", "<ch>mstr", 3017},
    {"ekwip", "ekwip", "ekwp", 1, "ekuip", "ekp", 6472},
    {"flem", "<fl>em", "<fl>m", 1, "<fl>egm", "<fl>gm", 7730},
    {"dabue", "dabue", "db", 1, "debut", "dbt", 5634},
    // Edge behaviour: words no rule touches, and the g insertion after a dis- consonant.
    {"x", "x", "x", 0, "x", nullptr, 0},
    {"ab", "ab", "ab", 0, "ab", nullptr, 0},
    {"cat", "cat", "kt", 0, "cat", nullptr, 0},
    {"distance", "<dis>tance", "<dis>tns", 1, "<dis>tagnce", "<dis>tgns", 6286},
};

TEST(Respelling, RowsFromTypedWordToSecondKey) {
    for (const RespellCase& c : respell_cases) {
        char word[respell_word_size];
        // copy_text and then prefix_code with prefix_encode turn the typed word into its coded
        // form in place, and the expected values are written in the readable notation that bytes
        // converts.
        copy_text(c.typed, word);
        prefix_code(prefix_encode, word, sizeof word);
        ASSERT_EQ(word, bytes(c.coded)) << c.typed;

        PhoneticCode consonant;
        PhoneticCode full;
        transcribe_word(word, consonant, full);
        // This is an ASSERT because a wrong first code would leave the respell checks with the
        // wrong input.
        ASSERT_EQ(consonant, bytes(c.first_code)) << c.typed;

        EXPECT_EQ(respell_word(word, consonant, sizeof word), c.result) << c.typed;
        EXPECT_EQ(word, bytes(c.rewritten)) << c.typed;
        if (c.second_code == nullptr) continue;
        // The respelled word is transcribed again, and its consonant code is what the key is built
        // from.
        transcribe_word(word, consonant, full);
        EXPECT_EQ(consonant, bytes(c.second_code)) << c.typed;
        EXPECT_EQ(make_sound_key(consonant), c.key) << c.typed;
    }
}

TEST(Respelling, NoGInsertionOnceSomethingChanged) {
    // The leading x counts a change, so "xon" gets its e but no g before the n.
    char word[respell_word_size] = "xon";
    // Passing the consonant code by hand leaves transcribe_word out, so only respell_word's rules
    // are exercised.
    EXPECT_EQ(respell_word(word, "xn", sizeof word), 1);
    EXPECT_STREQ(word, "exon");
    // The rana rule still applies after a change.
    char kw[respell_word_size] = "akwrana";
    EXPECT_EQ(respell_word(kw, "akwrn", sizeof kw), 1);
    // The kw becomes ku and an h goes in after the n, with no g added.
    EXPECT_STREQ(kw, "akuranha");
    // Without a change first, the g goes in.
    char bon[respell_word_size] = "bon";
    EXPECT_EQ(respell_word(bon, "bn", sizeof bon), 1);
    EXPECT_STREQ(bon, "bogn");
}

TEST(Respelling, ZknWithoutAKPutsTheChSymbolInFront) {
    char word[respell_word_size] = "zucini";
    // The word is otherwise kept as typed: '!' goes in at index 0 and every letter moves up one
    // place.
    EXPECT_EQ(respell_word(word, "zkn", sizeof word), 1);
    EXPECT_STREQ(word, "!zucini");
}

TEST(Respelling, LongestGrowthStaysInsideTheBuffer) {
    // 21 typed characters with a leading x: the e goes in and the word still fits 24 bytes.
    char word[respell_word_size] = "xaaaaaaaaaaaaaaaaaaae";
    PhoneticCode consonant;
    PhoneticCode full;
    transcribe_word(word, consonant, full);
    // The return value does not matter here; only the length afterwards is checked.
    respell_word(word, consonant, sizeof word);
    EXPECT_LE(std::strlen(word), respell_word_size - 1);

    // A buffer too small for an insertion is cut, never overrun.
    char guarded[8] = "#######";
    // copy_text with size 6 writes at most five characters and a terminator, and respell_word is
    // told the same 6.
    copy_text(bytes("<mis>tery").c_str(), guarded, 6);
    EXPECT_EQ(respell_word(guarded, bytes("<mis>tr").c_str(), 6), 1);
    // 'mystery' is cut to five letters and a terminator, and the byte just past the six given
    // keeps its '#'.
    EXPECT_STREQ(guarded, "myste");
    EXPECT_EQ(guarded[6], '#');
}

}  // namespace
}  // namespace tolm

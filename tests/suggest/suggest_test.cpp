/*
 * Tests of the suggester on dictionaries compiled in-process: spelling_distance costs,
 * encode_prefix agreeing with prefix_code, the order and limits of suggest, is_stored, and the
 * commonness side file's path, checksum and effect on order. Each fixture compiles a few source
 * lines, writes them to its own temp folder and opens them with open_dictionary in SetUp. The
 * Suggester member is built from file.db and file.files when the fixture is constructed, before
 * SetUp opens the dictionary into file. The commonness fixture also hands the suggester its
 * Commonness, so opening or closing a side file changes what later suggest calls return.
 */
#include "suggest/suggest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary_walk.h"
#include "dict/prefix_codes.h"
#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "suggest/commonness.h"
#include "suggest/spelling_distance.h"
#include "support/commonness_file.h"
#include "support/compiled_dictionary.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

// Each case's cost is traced through spelling_distance; a slip next to the key meant, a vowel for
// a vowel, a doubled letter or a left-out mark costs less than a full edit, which costs 10 here.
TEST(SpellingDistance, CheapSlipsCostLessThanAnEdit) {
    struct Case {
        const char* typed;
        const char* candidate;
        int cost;
    };
    for (const Case& c : {
             Case{"walk", "walk", 0},
             Case{"wslk", "walk", 7},          // s beside a
             Case{"wxlk", "walk", 10},         // x far from a
             Case{"definate", "definite", 5},  // a vowel for a vowel
             Case{"ocur", "occur", 3},         // a doubled letter typed single
             Case{"recieve", "receive", 6},    // a swap
             Case{"kit", "pan", 25},
             Case{"x ray", "x-ray", 10},  // a mark for another costs a whole edit
             Case{"oneil", "o'neil", 7},  // a mark left out is cheap
             // A key not struck costs less than a wrong one struck in its place.
             Case{"abtract", "abstract", 5},
             Case{"abtract", "attract", 10},
         }) {
        // The third argument is a ceiling; 100 is above every cost in the table, so each exact
        // cost comes back.
        EXPECT_EQ(spelling_distance(c.typed, c.candidate, 100), c.cost)
            << c.typed << " " << c.candidate;
    }
    // With the ceiling at 12 the true cost of 25 is not returned; the result is 13, one past the
    // ceiling.
    EXPECT_EQ(spelling_distance("kit", "pan", 12), 13);
}

// encode_prefix must leave a word exactly as prefix_code with prefix_encode does, for plain words,
// the empty word, words with marks, and words built from each known prefix.
TEST(EncodePrefix, CodesAsThePrefixCoderDoes) {
    std::vector<std::string> words = {"kombat", "konvict", "sphere",    "",     "a",
                                      "x-ray",  "'tis",    "transport", "tram", "under",
                                      "unit",   "chrome",  "chin"};
    for (int i = 0; i < prefix_count; ++i) {
        const std::string prefix = prefix_texts[i];
        words.push_back(prefix);
        words.push_back(prefix + "ing");
        // The prefix with its last letter replaced by z is a near miss, so words that only start
        // like a prefix are covered too.
        words.push_back(prefix.substr(0, prefix.size() - 1) + "z");
    }
    for (const std::string& word : words) {
        char expected[word_text_size];
        char got[word_text_size];
        copy_text(word.c_str(), expected);
        copy_text(word.c_str(), got);
        // Both coders work in place on a buffer of word_text_size, filled the same way by
        // copy_text.
        prefix_code(prefix_encode, expected, sizeof expected);
        encode_prefix(got);
        EXPECT_STREQ(got, expected) << word;
    }
}

class Suggest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Source lines are head, gloss and inflected forms, tab-separated, with forms split by a
        // bar; compile fails the test and gives no bytes on any error, which the next check
        // catches.
        const std::vector<Byte> bytes = compile({
            "the	the definite article	",
            "walk	to go on foot	walks|walked|walking",
            "perform	to carry out	performs|performed|performing",
            "table	a piece of furniture	tables",
            "phone	a device	phones|phoned",
            "knowledge	what one knows	",
            "know	to be aware of	knows|knew|known",
            "night	the dark hours	nights",
            "wall	a side of a room	walls",
            "talk	to speak	talks|talked|talking",
            "chalk	a soft white stone	",
            "output	what is put out	outputs",
        });
        ASSERT_FALSE(bytes.empty());
        write_file(path, bytes);
        // open_dictionary answers an empty message on success.
        ASSERT_EQ(open_dictionary(path, file), "");
    }

    // The forms suggested for word, at most n, best first.
    std::vector<std::string> forms(const char* word, int n = 10) {
        // found has room for ten suggestions, the default n.
        Suggestion found[10];
        const int count = suggest(suggester, word, found, n);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.emplace_back(found[i].form);
        return out;
    }

    // The form the window's look-up chooses for word, empty when it finds none.
    std::string looked_up(const char* word) {
        auto entry = std::make_unique<EntryScratch>();
        auto buffer = std::make_unique<CandidateBuffer>();
        LookupState state{};
        Lookup lookup{*file.db, file.files, *entry, *buffer, state};
        copy_text(word, state.word_text);
        look_up(lookup);
        // When match_state is match_none the look-up chose nothing, and the empty text says so.
        return state.match_state == match_none ? "" : state.chosen_form;
    }

    // Members are initialised in declaration order: path needs temp_folder, and suggester needs
    // file and work, all declared above it.
    const TempFolder temp_folder{"suggest"};
    std::string path = (temp_folder / "tolm.dat").string();
    DictionaryFile file;
    std::unique_ptr<SuggestWork> work = std::make_unique<SuggestWork>();
    Suggester suggester{*file.db, file.files, *work};
};

TEST_F(Suggest, TheRightWordFirst) {
    struct Case {
        const char* typed;
        const char* right;
    };
    // Each case fails the look-up or the plain spelling in another way, and suggest must still put
    // the meant word first.
    for (const Case& c : {
             Case{"teh", "the"},          // the look-up misses it: another first sound
             Case{"preform", "perform"},  // another prefix coding
             Case{"dable", "table"},      // a confusable first sound
             Case{"wslk", "walk"},        // a key beside the one meant
             Case{"fone", "phone"},       // a respelling by ear
             Case{"walked", "walked"},    // a stored word is its own first suggestion
         }) {
        const std::vector<std::string> got = forms(c.typed);
        ASSERT_FALSE(got.empty()) << c.typed;
        EXPECT_EQ(got[0], c.right) << c.typed;
    }
    // The window's look-up does not find "the" for "teh", so the first suggestion above comes from
    // suggest itself.
    EXPECT_NE(looked_up("teh"), "the");
}

TEST_F(Suggest, ALetterSlipAmongTheFirstLettersIsUndone) {
    // A letter left out before the first sound: the key the typed word sounds like holds nothing
    // near it, and no key beside it is the one meant.
    const std::vector<std::string> got = forms("utput");
    // Guards got[0] below.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "output");
}

// Inflected forms count as stored just as heads do; near misses and a word of no entry do not.
TEST_F(Suggest, StoredWordsAreToldFromOthers) {
    for (const char* word : {"walked", "the", "outputs", "knowledge"}) {
        EXPECT_TRUE(is_stored(suggester, word)) << word;
    }
    for (const char* word : {"walkd", "teh", "outpu", "zzxqv"}) {
        EXPECT_FALSE(is_stored(suggester, word)) << word;
    }
}

// The exact word scores 100 and names its head; scores never rise down the list and no form
// appears twice.
TEST_F(Suggest, ScoresFallAndFormsComeOnce) {
    Suggestion found[10];
    const int n = suggest(suggester, "walk", found, 10);
    ASSERT_GE(n, 3);
    EXPECT_EQ(found[0].score, 100);
    EXPECT_STREQ(found[0].head, "walk");
    for (int i = 1; i < n; ++i) {
        EXPECT_LE(found[i].score, found[i - 1].score);
        for (int j = 0; j < i; ++j) EXPECT_STRNE(found[i].form, found[j].form);
    }
}

// A limit cuts the full list and keeps its order, so forms("walks", 2) is its first two; a limit
// of 0 gives nothing.
TEST_F(Suggest, UnknownWordAndLimits) {
    EXPECT_TRUE(forms("zzxqv").empty());
    const std::vector<std::string> all = forms("walks");
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(forms("walks", 2), std::vector<std::string>(all.begin(), all.begin() + 2));
    EXPECT_TRUE(forms("walks", 0).empty());
}

// The side file is named tolm.cmn in the dictionary's folder, whatever case the dictionary's name
// is in, with a backslash, a slash or a drive colon ending the folder part.
TEST(Commonness, TheSideFileLiesBesideTheDictionary) {
    struct Case {
        const char* database;
        std::size_t room;
        const char* path;  // empty when it does not fit
    };
    for (const Case& c : {
             // room counts the terminating null: "tolm.cmn" is 8 characters, so room 9 fits and 8
             // does not; "\a-long-folder\tolm.cmn" needs 23 plus the null, more than 20.
             Case{"\\tolm\\tolm.dat", 50, "\\tolm\\tolm.cmn"},
             Case{"C:\\WORDS\\TOLM.DAT", 50, "C:\\WORDS\\tolm.cmn"},
             Case{"C:tolm.dat", 50, "C:tolm.cmn"},
             Case{"/usr/share/tolm/tolm.dat", 50, "/usr/share/tolm/tolm.cmn"},
             Case{"tolm.dat", 9, "tolm.cmn"},
             Case{"tolm.dat", 8, ""},
             Case{"\\a-long-folder\\tolm.dat", 20, ""},
         }) {
        char out[64] = "unchanged";
        // The result is true exactly when a path is expected, and on failure out is left empty
        // rather than "unchanged".
        EXPECT_EQ(commonness_path(c.database, out, c.room), c.path[0] != '\0') << c.database;
        EXPECT_STREQ(out, c.path) << c.database;
    }
}

TEST(Commonness, ChecksumIsZlibs) {
    const char text[] = "123456789";
    const auto* bytes = reinterpret_cast<const Byte*>(text);
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(crc32_update(0, bytes, 9), 0xCBF43926U);
    // Feeding the earlier result back in gives the same checksum over pieces, so a file can be
    // summed in parts.
    EXPECT_EQ(crc32_update(crc32_update(0, bytes, 4), bytes + 4, 5), 0xCBF43926U);
}

// Four words one letter from "bxt" and from one another, and a three-slot entry among them.
class SuggestCommonness : public ::testing::Test {
  protected:
    // The four three-letter words are each one letter from "bxt"; carry's long gloss makes its
    // entry take three slots, so slot numbers are not entry numbers.
    void SetUp() override {
        const std::vector<Byte> bytes = compile({
            "bat\ta flying animal\tbats",
            "bet\tto risk money on an outcome\tbets|betting",
            "bit\ta tiny piece\tbits",
            "but\ton the other hand\t",
            "carry\tmove while supporting, either in a vehicle or in one's hands or on one's "
            "body\tcarries|carried|carrying",
        });
        ASSERT_FALSE(bytes.empty());
        write_file(path, bytes);
        ASSERT_EQ(open_dictionary(path, file), "");
        plain = forms("bxt");
        // All four short words and not carry, in the order chosen without any side file.
        ASSERT_EQ(plain.size(), 4u);
    }

    // close_commonness is called here and at the start of every open_side, including when no side
    // file is open.
    void TearDown() override { close_commonness(common, file.files); }

    // Writes side as the side file and opens it as the window and the tools do.
    void open_side(const std::vector<Byte>& side) {
        // Closing first means each open_side starts from no side file.
        close_commonness(common, file.files);
        write_file(side_path, side);
        // open_commonness is given this buffer as working space.
        Byte scratch[100];
        open_commonness(common, file.files, side_path.c_str(), *file.db, path.c_str(), scratch,
                        sizeof scratch);
    }

    std::vector<std::string> forms(const char* word) {
        Suggestion found[10];
        const int count = suggest(suggester, word, found, 10);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.emplace_back(found[i].form);
        return out;
    }

    const TempFolder temp_folder{"commonness"};
    std::string path = (temp_folder / "tolm.dat").string();
    std::string side_path = (temp_folder / "tolm.cmn").string();
    DictionaryFile file;
    Commonness common;
    std::unique_ptr<SuggestWork> work = std::make_unique<SuggestWork>();
    // With common passed, suggest weighs each entry's level from the side file once one is open.
    Suggester suggester{*file.db, file.files, *work, &common};
    std::vector<std::string> plain;
};

TEST_F(SuggestCommonness, ARareWordGoesBelowEquallyCloseCommonOnes) {
    // Without a side file the first is chosen by sound and spelling alone; made rare, it is last.
    const std::string rare = plain[0];
    // Only the first plain word gets a level; every other slot is 0.
    open_side(commonness_bytes(path, {{rare, 0x70}}));
    // A handle of zero or more means the side file was accepted.
    ASSERT_GE(common.handle, 0);
    std::vector<std::string> expected(plain.begin() + 1, plain.end());
    expected.push_back(rare);
    EXPECT_EQ(forms("bxt"), expected);
    // A stored word comes first however rare; levels of common words change nothing.
    EXPECT_EQ(forms(rare.c_str())[0], rare);
    // A side file with every level 0 leaves the plain order.
    open_side(commonness_bytes(path, {}));
    EXPECT_EQ(forms("bxt"), plain);
}

// Each damaged variant of a good side file must be refused, leaving handle -1 and the plain order.
TEST_F(SuggestCommonness, ASideFileNotMadeForTheDictionaryIsNotUsed) {
    const std::vector<Byte> good = commonness_bytes(path, {{plain[0], 0x70}});
    ASSERT_GT(good.size(), commonness_header_size);
    struct Case {
        const char* what;
        std::vector<Byte> side;
    };
    std::vector<Case> cases = {
        {"short by a byte", {good.begin(), good.end() - 1}},
        {"a byte too long", good},
        {"header only", {good.begin(), good.begin() + commonness_header_size}},
        {"short header", {good.begin(), good.begin() + 10}},
        {"empty", {}},
        {"another magic", good},
        {"another dictionary's size", good},
        {"another dictionary's checksum", good},
    };
    // One byte past the level table.
    cases[1].side.push_back(0);
    // Byte 7 is the last byte of the eight-byte magic.
    cases[5].side[7] = '2';
    // Bytes 8 to 11 hold the dictionary's size, low byte first; this changes it by one.
    cases[6].side[8] ^= 1;
    // Bytes 12 to 15 hold the checksum, low byte first; this flips the top bit of its highest
    // byte.
    cases[7].side[15] ^= 0x80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_side(c.side);
        EXPECT_EQ(common.handle, -1);
        EXPECT_EQ(forms("bxt"), plain);
    }
    // No side file at all.
    close_commonness(common, file.files);
    // With the file gone, opening must fail the same way as for a bad one.
    std::filesystem::remove(side_path);
    Byte scratch[100];
    open_commonness(common, file.files, side_path.c_str(), *file.db, path.c_str(), scratch,
                    sizeof scratch);
    EXPECT_EQ(common.handle, -1);
    EXPECT_EQ(forms("bxt"), plain);
}

// The other dictionary has the same size and slots, so only the checksum in the side file can tell
// it apart.
TEST_F(SuggestCommonness, TheSideFileOfAnotherDictionaryIsNotUsed) {
    // The dictionary compiled again with one gloss changed: as long, its slots where they were.
    const std::string other_path = (temp_folder / "other.dat").string();
    write_file(other_path, compile({
                               "bat\ta flying animal\tbats",
                               "bet\tto risk money on an outcome\tbets|betting",
                               "bit\ta tiny bite\tbits",
                               "but\ton the other hand\t",
                               "carry\tmove while supporting, either in a vehicle or in one's "
                               "hands or on one's body\tcarries|carried|carrying",
                           }));
    ASSERT_EQ(std::filesystem::file_size(other_path), std::filesystem::file_size(path));
    // The side file is made for path but opened below against other_path.
    write_file(side_path, commonness_bytes(path, {{plain[0], 0x70}}));
    DictionaryFile other;
    ASSERT_EQ(open_dictionary(other_path, other), "");
    Byte scratch[100];
    open_commonness(common, other.files, side_path.c_str(), *other.db, other_path.c_str(), scratch,
                    sizeof scratch);
    EXPECT_EQ(common.handle, -1);
}

}  // namespace
}  // namespace tolm

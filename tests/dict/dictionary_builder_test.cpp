/*
 * Builds dictionary files from source entries and checks them by reading them back through the
 * reader. read_fixture parses small.src into SourceEntry records, and build_dictionary turns a
 * list of them into a BuildResult holding the file bytes, the ok flag, the refused entries with
 * their lines, and the fatal and table_full messages. The BuiltFile fixture writes those bytes to
 * a temporary file and reopens it with open_dictionary. read_back then walks the file with
 * for_each_entry, expanding each entry's forms and gloss into tuples to compare with expected().
 * The free tests cover refusals in strict and lenient builds, the full suffix table message, and
 * that a lenient file matches a strict build of only the kept entries.
 */
#include "dict/dictionary_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

using Entry = std::tuple<std::string, std::string, std::vector<std::string>>;

// Parse errors are checked with a non-fatal expectation, so a test still gets whatever entries did
// parse.
std::vector<SourceEntry> read_fixture() {
    std::ifstream in(std::string(FIXTURE_SOURCE_DIR) + "/small.src");
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    EXPECT_TRUE(errors.empty());
    return entries;
}

// What an entry must read back as: the head, the gloss and its other forms once each, sorted.
Entry expected(const SourceEntry& e) {
    // The set drops duplicate forms and sorts them. The head is erased because read_back takes the
    // head as the first expanded form and removes it from the list. For example, head "walk" with
    // forms {"walks", "walk", "walks"} becomes {"walk", gloss, {"walks"}}.
    std::set<std::string> forms(e.forms.begin(), e.forms.end());
    forms.erase(e.head);
    return {e.head, e.gloss, {forms.begin(), forms.end()}};
}

// Each test gets its own temporary folder, file path and EntryScratch, so nothing decoded in one
// test carries into another.
class BuiltFile : public ::testing::Test {
  protected:
    void write(const std::vector<Byte>& bytes) { write_file(path, bytes); }

    // Every entry of the file as the reader shows it.
    std::vector<Entry> read_back() {
        DictionaryFile file;
        // open_dictionary reports success with an empty string and failure with a message.
        EXPECT_EQ(open_dictionary(path, file), "");
        std::vector<Entry> entries;
        for_each_entry(file, [&](const EntryVisit& v) {
            // FormDisplay::shown writes the forms as they are shown to the user. They lie back to
            // back in scratch.form_list, each ending in NUL, so the loop below steps by strlen +
            // 1.
            const int count =
                expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::shown);
            std::vector<std::string> forms;
            const char* p = scratch.form_list;
            for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) forms.emplace_back(p);
            extract_gloss(scratch, v.entry);
            // Phrase codes are expanded in place within the buffer's size, so the gloss compares
            // equal to the plain source text.
            expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
            // The first expanded form is the head word. The rest are sorted to match the order
            // that expected() gives.
            const std::string head = forms[0];
            forms.erase(forms.begin());
            std::sort(forms.begin(), forms.end());
            entries.emplace_back(head, scratch.gloss_text, forms);
        });
        return entries;
    }

    const TempFolder temp_folder{"built"};
    std::string path = (temp_folder / "tolm.dat").string();
    EntryScratch scratch{};
};

// The second argument false asks for a strict build. Both lists are sorted because the reader
// visits entries in file order, not source order.
TEST_F(BuiltFile, FixtureReadsBackAsWritten) {
    const std::vector<SourceEntry> source = read_fixture();
    const BuildResult result = build_dictionary(source, false);
    ASSERT_TRUE(result.ok) << result.fatal;
    write(result.file);

    std::vector<Entry> wanted;
    for (const SourceEntry& e : source) wanted.push_back(expected(e));
    std::vector<Entry> got = read_back();
    std::sort(wanted.begin(), wanted.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, wanted);
}

// The fixture must use every coding feature: all six suffix modes, entries of one, two and three
// 30-byte slots, the three capital codes, a SuperMod reference, a compound code, a split gloss, a
// three-slot entry whose gloss is not split, and a phrase code in a gloss.
TEST_F(BuiltFile, FixtureUsesEveryWayOfWritingAnEntry) {
    const BuildResult result = build_dictionary(read_fixture(), false);
    ASSERT_TRUE(result.ok);
    write(result.file);
    DictionaryFile file;
    ASSERT_EQ(open_dictionary(path, file), "");

    std::set<int> modes, sizes, capitals;
    bool supermod = false, compound = false, split_gloss = false, three_unsplit = false;
    bool phrase = false;
    for_each_entry(file, [&](const EntryVisit& v) {
        sizes.insert(v.size);
        extract_gloss(scratch, v.entry);
        split_gloss |= scratch.gloss_break != 0;
        // A 90-byte entry is one of three slots; a gloss_break of 0 means its gloss was not split.
        three_unsplit |= v.size == 90 && scratch.gloss_break == 0;
        for (const char* c = scratch.gloss_text; *c; ++c)
            phrase |= std::strchr(phrase_codes, *c) != nullptr;
        CodeCursor cursor = code_cursor(v.entry);
        Byte code;
        while (next_code(cursor, code)) {
            // A capital code is recorded and ends the walk, as in the reader, where a capital code
            // may close the code region without code_end.
            if (code == code_end) break;
            if (code >= code_capitals_3) {
                capitals.insert(code);
                break;
            }
            if (code == code_compound) {
                compound = true;
                continue;
            }
            // Any other code is a suffix group. Its page selects the part of the suffix table, and
            // each suffix byte j that follows is a position within that page.
            const int page = suffix_page(code);
            modes.insert(suffix_mode(code));
            Byte j;
            while (next_suffix(cursor, j)) {
                // Suffix table entries that begin with '.' are SuperMod references, such as ".1".
                supermod |= file.db->suffix_table.entries[suffix_position(page, j)][0] == '.';
            }
        }
    });
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(sizes, (std::set<int>{30, 60, 90}));
    EXPECT_EQ(capitals, (std::set<int>{code_capitals_1, code_capitals_2, code_capitals_3}));
    EXPECT_TRUE(supermod);
    EXPECT_TRUE(compound);
    EXPECT_TRUE(split_gloss);
    EXPECT_TRUE(three_unsplit);
    EXPECT_TRUE(phrase);
}

TEST(Builder, RefusesWhatTheFormatCannotHold) {
    const std::string long_word(60, 'x');
    struct Case {
        SourceEntry entry;
        const char* reason_start;
    };
    // Case 6 has a 60-letter gloss with no blank to break at. Case 11's gloss has 40 + 1 + 40 + 1
    // + 30 = 112 characters and is refused as too long.
    const Case cases[] = {
        {{1, "Komi", "a people", {}}, "the prefix coding"},
        {{2, "brother", "a sibling", {"brethren"}}, "no suffix mode"},
        {{3, "abc1", "x", {}}, "head word must"},
        {{4, "abcdefghijklmnopqrstuv", "x", {}}, "head word longer"},
        {{5, "OK", "good", {"OKs"}}, "no capitalisation"},
        {{6, "word", long_word, {}}, "gloss cannot be split"},
        {{7, "word", "a [bracket]", {}}, "gloss holds '['"},
        {{8, "word", "caf\xc3\xa9", {}}, "gloss holds a character that is not"},
        {{9, "word", "x", {"two words!"}}, "form \"two words!\""},
        // The only break that fits lies at 15: its tens digit would read as a 2-slot mark.
        {{10, "word", "aaaa bbbbbbbbbb " + std::string(50, 'c'), {}}, "gloss cannot be split"},
        {{11,
          "word",
          std::string(40, 'a') + " " + std::string(40, 'b') + " " + std::string(30, 'c'),
          {}},
         "gloss longer"},
    };
    for (const Case& c : cases) {
        const BuildResult strict = build_dictionary({c.entry}, false);
        EXPECT_FALSE(strict.ok) << c.entry.head;
        ASSERT_EQ(strict.refused.size(), 1u) << c.entry.head;
        EXPECT_EQ(strict.refused[0].line, c.entry.line);
        // rfind with a start of 0 returns 0 only when the reason begins with the expected text.
        EXPECT_EQ(strict.refused[0].reason.rfind(c.reason_start, 0), 0u)
            << c.entry.head << ": " << strict.refused[0].reason;

        // In a lenient build (true) the same entry is left out while a well-formed "cat" entry is
        // still built, so the build succeeds with one entry.
        const BuildResult lenient =
            build_dictionary({c.entry, {99, "cat", "a pet", {"cats"}}}, true);
        EXPECT_TRUE(lenient.ok);
        EXPECT_EQ(lenient.entries, 1);
    }
}

// plan judges forms with what compiling the entry already worked out; that must judge them as
// the source alone does, whether the entry was refused before its head word was coded, after
// it, or not at all.
TEST(Builder, FormChecksFromThePlanMatchThoseFromTheSource) {
    const std::vector<SourceEntry> entries = {
        {1, "Komi", "a people", {"Komis"}},
        {2, "abc1", "x", {"abc1s"}},
        {3, "OK", "good", {"OKs", "oks"}},
        {4, "brother", "a sibling", {"brethren", "brothers"}},
        {5, "word", "a [bracket]", {"words", "two words!", "Words"}},
        {6, "walk", "to go on foot", {"walks", "walked", "walking", "walker", "WALKS"}},
        {7, "add up", "to sum", {"adds up", "added up", "adding up"}},
    };
    // compile_entries yields one compiled entry, with its plan, per source entry in the same
    // order. Checking forms against that plan must give the same number of checks, reasons and
    // head capitals as checking the entry alone.
    const CompiledSource compiled = compile_entries(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<FormCheck> alone = check_forms(entries[i]);
        const std::vector<FormCheck> planned = check_forms(entries[i], compiled.entries[i].plan);
        ASSERT_EQ(planned.size(), alone.size()) << entries[i].head;
        for (std::size_t f = 0; f < alone.size(); ++f) {
            EXPECT_EQ(planned[f].reason, alone[f].reason) << entries[i].forms[f];
            EXPECT_EQ(planned[f].head_capitals, alone[f].head_capitals) << entries[i].forms[f];
        }
    }
    // The cases reach each way: a head word refused outright, forms refused and kept.
    EXPECT_TRUE(check_forms(entries[1]).empty());
    EXPECT_FALSE(check_forms(entries[3])[0].reason.empty());
    EXPECT_TRUE(check_forms(entries[5])[0].reason.empty());
}

// More suffixes than the table holds: the build says so once, with the figures, instead of
// leaving only the entries whose suffixes were left out to tell.
TEST(Builder, SaysWhenTheSuffixTableIsFull) {
    // The heads are "kab" to "kaz", 25 entries of 40 forms each, which makes exactly 1000
    // suffixes. Suffix n is spelled in base 26 from the low digit up. For example, n = 27 gives
    // 'b', 'b', 'a', so every suffix is distinct.
    std::vector<SourceEntry> source;
    int suffixes = 0;
    for (char c = 'b'; c <= 'z' && suffixes < 1000; ++c) {
        SourceEntry e{static_cast<int>(source.size()) + 1, std::string("ka") + c, "x", {}};
        for (int i = 0; i < 40; ++i, ++suffixes) {
            const int n = suffixes;
            e.forms.push_back(e.head + static_cast<char>('a' + n % 26) +
                              static_cast<char>('a' + n / 26 % 26) +
                              static_cast<char>('a' + n / 676));
        }
        source.push_back(e);
    }
    ASSERT_EQ(suffixes, 1000);
    // The message gives the number of suffixes wanted, the number that fit, and the SuperMod
    // references that share the table.
    const std::string message =
        "the suffix table is full: the entries want 1000 suffixes and 894 fit beside the 6 "
        "SuperMod references";

    // A strict build fails with the message as its fatal error and also in table_full.
    const BuildResult strict = build_dictionary(source, false);
    EXPECT_FALSE(strict.ok);
    EXPECT_EQ(strict.fatal, message);
    EXPECT_EQ(strict.table_full, message);

    // A lenient build still succeeds and still reports the full table. The entries whose suffixes
    // did not fit are listed as refused.
    const BuildResult lenient = build_dictionary(source, true);
    EXPECT_TRUE(lenient.ok);
    EXPECT_EQ(lenient.table_full, message);
    EXPECT_FALSE(lenient.refused.empty());

    // 20 entries of 40 forms make 800 suffixes, under the 894 that fit, so the strict build
    // succeeds with no table message.
    source.resize(20);  // 800 suffixes fit
    const BuildResult fitting = build_dictionary(source, false);
    EXPECT_TRUE(fitting.ok) << fitting.fatal;
    EXPECT_EQ(fitting.table_full, "");
}

// What a lenient build leaves out leaves no trace: the file is the one the kept entries make by
// themselves, so that building its dump gives the same bytes. An entry too long for its slots
// would otherwise have put its suffixes in the table, in another order.
TEST(Builder, RefusedEntriesLeaveNoTraceInTheFile) {
    // The "talk" gloss is 45 + 1 + 45 = 91 characters and comes with seven forms, so a lenient
    // build refuses it while keeping "walk".
    std::vector<SourceEntry> too_long{
        {1, "walk", "to go on foot", {"walks", "walked", "walking"}},
        {2,
         "talk",
         std::string(45, 'a') + " " + std::string(45, 'b'),
         {"talks", "talked", "talking", "talker", "talkers", "talkative", "talkatively"}},
    };
    std::vector<SourceEntry> table_full;
    int suffixes = 0;
    for (char c = 'b'; c <= 'z'; ++c) {
        SourceEntry e{static_cast<int>(table_full.size()) + 1, std::string("ka") + c, "x", {}};
        for (int i = 0; i < 40; ++i, ++suffixes) {
            e.forms.push_back(e.head + static_cast<char>('a' + suffixes % 26) +
                              static_cast<char>('a' + suffixes / 26 % 26) +
                              static_cast<char>('a' + suffixes / 676));
        }
        table_full.push_back(e);
    }
    // Each source is built leniently. The entries it refused are found by line, the rest are
    // rebuilt strictly, and the two files must be byte for byte the same.
    for (const auto& source : {too_long, table_full}) {
        const BuildResult lenient = build_dictionary(source, true);
        ASSERT_TRUE(lenient.ok) << lenient.fatal;
        ASSERT_FALSE(lenient.refused.empty());
        std::vector<SourceEntry> kept;
        for (const SourceEntry& e : source) {
            const bool refused =
                std::any_of(lenient.refused.begin(), lenient.refused.end(),
                            [&](const SourceError& r) { return r.line == e.line; });
            if (!refused) kept.push_back(e);
        }
        const BuildResult strict = build_dictionary(kept, false);
        ASSERT_TRUE(strict.ok) << strict.fatal;
        EXPECT_TRUE(strict.file == lenient.file) << source[0].head;
    }
}

TEST_F(BuiltFile, GlossBreakDigits) {
    // A gloss of 76 characters splits at its last blank within 50: 25.
    const std::string gloss = std::string(25, 'a') + " " + std::string(50, 'b');
    const BuildResult result = build_dictionary({{1, "word", gloss, {}}}, false);
    ASSERT_TRUE(result.ok);
    // A single three-slot entry lies in the last 90 bytes of the file. Its slot header bytes at 30
    // and 60 hold the tens and units digits of the break.
    const Byte* entry = result.file.data() + result.file.size() - 90;
    EXPECT_EQ(entry[30], '2');
    EXPECT_EQ(entry[60], '5');
    extract_gloss(scratch, entry);
    EXPECT_EQ(scratch.gloss_break, 25);
    EXPECT_EQ(std::string(scratch.gloss_text), gloss);
}

// Random words, forms and glosses: whatever the compiler takes must read back exactly.
TEST_F(BuiltFile, RandomCorpusReadsBack) {
    // The fixed seed makes the corpus the same on every run. pick(n) returns a value from 0 to n -
    // 1.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* syllables[] = {"con", "tra", "ph", "gh", "st", "un", "de", "ing", "ous", "a",
                               "e",   "i",   "o",  "u",  "ch", "qu", "ze", "kr",  "mis", "th"};
    const char* endings[] = {"s", "es", "ed", "ing", "er", "est", "ies", "ly", "ness", "'s"};
    // A word is one to four syllables, cut to at most 18 characters.
    auto word = [&] {
        std::string w;
        const int n = 1 + pick(4);
        for (int i = 0; i < n; ++i) w += syllables[pick(20)];
        return w.substr(0, 18);
    };
    std::vector<SourceEntry> source;
    for (int i = 0; i < 600; ++i) {
        SourceEntry e;
        e.line = i + 1;
        e.head = word();
        // One head in eight gets a space or hyphen and a second word of up to three letters. One
        // in ten gets a capital first letter: subtracting 32 turns the lowercase ASCII letter that
        // every syllable starts with into uppercase.
        if (pick(8) == 0) {
            e.head += pick(2) ? ' ' : '-';
            e.head += word().substr(0, 3);
        }
        if (pick(10) == 0) e.head[0] = static_cast<char>(e.head[0] - 32);
        const int forms = pick(7);
        for (int f = 0; f < forms; ++f) {
            std::string form = e.head;
            const int cut = pick(3);
            // A form drops 0 to 2 letters of the head, but only when more than one letter would
            // remain, then adds a random ending.
            if (pick(2) && static_cast<int>(form.size()) > cut + 1) form.resize(form.size() - cut);
            e.forms.push_back(form + endings[pick(10)]);
        }
        const int words = pick(16);
        for (int w = 0; w < words; ++w) {
            if (w > 0) e.gloss += ' ';
            e.gloss += word();
        }
        source.push_back(e);
    }
    // The build is lenient so refused entries do not fail the test, but at least 400 of the 600
    // must be kept. Only the kept ones are expected back.
    const BuildResult result = build_dictionary(source, true);
    ASSERT_TRUE(result.ok) << result.fatal;
    EXPECT_GT(result.entries, 400);
    write(result.file);

    std::set<int> refused;
    for (const SourceError& r : result.refused) refused.insert(r.line);
    std::vector<Entry> wanted;
    for (const SourceEntry& e : source) {
        if (!refused.count(e.line)) wanted.push_back(expected(e));
    }
    std::vector<Entry> got = read_back();
    std::sort(wanted.begin(), wanted.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, wanted);
}

// A file with random bytes changed must never make the reader go out of bounds (the sanitizer
// build checks the memory) and never hand back more than its buffers hold.
TEST_F(BuiltFile, DamagedBytesAreReadSafely) {
    const BuildResult result = build_dictionary(read_fixture(), false);
    ASSERT_TRUE(result.ok);
    std::mt19937 random(777);
    for (int round = 0; round < 200; ++round) {
        std::vector<Byte> bytes = result.file;
        const int changes = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            // Offsets below 90 are never changed. A damaged file that open_dictionary refuses is
            // skipped.
            const std::size_t at = 90 + random() % (bytes.size() - 90);
            bytes[at] = static_cast<Byte>(random());
        }
        write(bytes);
        DictionaryFile file;
        if (!open_dictionary(path, file).empty()) continue;
        for_each_entry(file, [&](const EntryVisit& v) {
            for (const FormDisplay display : {FormDisplay::matching, FormDisplay::shown}) {
                const int count = expand_entry(scratch, file.db->suffix_table, v.entry, display);
                std::size_t used = 0;
                const char* p = scratch.form_list;
                for (int i = 0; i < count; ++i) {
                    // strnlen is bounded by the room left, so a form with no terminator cannot be
                    // read past form_list. Each form and its NUL must end inside the list.
                    const std::size_t n = strnlen(p, form_list_size - used);
                    ASSERT_LT(used + n, form_list_size);
                    used += n + 1;
                    p += n + 1;
                }
            }
            extract_gloss(scratch, v.entry);
            expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
            EXPECT_LT(std::strlen(scratch.gloss_text), gloss_text_size);
            // The break comes from a tens digit and a units digit, so it can be at most 99.
            EXPECT_LE(scratch.gloss_break, 99);
        });
    }
}

}  // namespace
}  // namespace tolm

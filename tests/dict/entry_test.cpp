/*
 * Decodes single dictionary entries laid out as the file stores them. layout places word, gloss
 * and code bytes into 30-byte slots, skipping the two-byte slot headers at 30 and 60 and writing
 * slot marks or gloss-break digits into them. The EntryTest fixture fills a small suffix table,
 * and forms() runs expand_entry and splits its NUL-separated form list. The tests cover entry size
 * and code start, every suffix mode, the compound and capital codes, the code cursor stepping over
 * slot headers, gloss extraction and break digits, and damaged entries that must stop without
 * reading beyond buffers.
 */
#include "dict/entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolm {
namespace {

// Lays content into slots as the file does: bytes 30-31 and 60-61 are slot headers.
std::vector<Byte> layout(const std::vector<Byte>& content, int slots, char tens = '1',
                         char units = '0') {
    // The buffer holds four slots plus entry_read_span zero bytes, so a reader that looks past a
    // 90-byte entry stays inside it. bytes.at throws if content overruns the buffer.
    std::vector<Byte> bytes(slot_size * 4 + entry_read_span, 0);
    std::size_t at = 0;
    for (const Byte b : content) {
        if (at == 30 || at == 60) at += 2;
        bytes.at(at++) = b;
    }
    // Byte 30 marks an entry of two or more slots. In three-slot entries it also holds the tens
    // digit of the gloss break, and byte 60 holds the units digit. Bytes 31 and 61 stay 0.
    if (slots >= 2) bytes[30] = static_cast<Byte>(tens);
    if (slots == 3) bytes[60] = static_cast<Byte>(units);
    return bytes;
}

std::vector<Byte> content(const std::string& word, const std::string& gloss,
                          const std::vector<Byte>& codes) {
    std::vector<Byte> c(word.begin(), word.end());
    c.push_back(0);
    c.insert(c.end(), gloss.begin(), gloss.end());
    c.push_back(0);
    c.insert(c.end(), codes.begin(), codes.end());
    return c;
}

Byte group(int page, int mode) {
    // For example, page 0 mode 0 is 225 and page 1 mode 2 is 233, the value the cursor trace
    // shows.
    return static_cast<Byte>(225 + 6 * page + mode);
}

class EntryTest : public ::testing::Test {
  protected:
    // Page 0 starts at entry 0 and page 1 at entry 225, which is why "er" is suffix 0 of page 1.
    // ".1" and ".4" are SuperMod references; ".9" is out of range and tests the damaged case.
    void SetUp() override {
        const char* page0[] = {"s", "ed", "ies", "ing", ".1", ".4", "ingness", ".9", "went"};
        for (std::size_t i = 0; i < std::size(page0); ++i) {
            std::strcpy(table.entries[i], page0[i]);
        }
        std::strcpy(table.entries[225], "er");
    }

    std::vector<std::string> forms(const std::vector<Byte>& entry, FormDisplay display) {
        // The forms lie back to back in scratch.form_list, each ending in NUL.
        const int count = expand_entry(scratch, table, entry.data(), display);
        std::vector<std::string> out;
        const char* p = scratch.form_list;
        for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) out.emplace_back(p);
        return out;
    }

    SuffixTable table{};
    EntryScratch scratch{};
};

using Forms = std::vector<std::string>;

TEST_F(EntryTest, SizesAndCodeStart) {
    const auto one = layout(content("cat", "a pet", {}), 1);
    EXPECT_EQ(entry_size(one.data()), 30);
    // Here code_start is 0 because no code byte follows the gloss.
    EXPECT_EQ(code_start(one.data()), 0);
    // "walk\0" is 5 bytes and the 13-byte gloss with its NUL ends at 19, where the codes start.
    const auto two = layout(content("walk", "to go on foot", {group(0, 0), 0, code_end}), 2);
    EXPECT_EQ(entry_size(two.data()), 60);
    EXPECT_EQ(code_start(two.data()), 19);
    const auto three = layout(content("walk", std::string(40, 'g'), {group(0, 0), 0}), 3, '9');
    EXPECT_EQ(entry_size(three.data()), 90);
    EXPECT_EQ(code_start(three.data()), 48);  // content 46 lies at 48 behind the header
}

TEST_F(EntryTest, Expansion) {
    struct Case {
        const char* what;
        std::vector<Byte> entry;
        FormDisplay display;
        Forms expected;
    };
    constexpr FormDisplay matching = FormDisplay::matching;
    constexpr FormDisplay shown = FormDisplay::shown;
    // The shown display writes prefix code 0x7D out as "un" and matching keeps it. Mode 0 appends,
    // mode 1 replaces the last letter ("carry" to "carries"), mode 3 turns "go" into "went", and
    // mode 5 doubles the final consonant. A compound inserts the suffix before the first blank or
    // hyphen and adds nothing if there is neither. code_capitals_1 uppercases the whole word and
    // code_capitals_2 capitalises each word.
    const Case cases[] = {
        {"no codes", layout(content("cat", "a pet", {}), 1), shown, {"cat"}},
        {"prefix code written out",
         layout(content("\x7D"
                        "tie",
                        "", {}),
                1),
         shown,
         {"untie"}},
        {"prefix code kept",
         layout(content("\x7D"
                        "tie",
                        "", {}),
                1),
         matching,
         {"\x7D"
          "tie"}},
        {"mode 0 appends",
         layout(content("walk", "", {group(0, 0), 0, 1, code_end}), 1),
         shown,
         {"walk", "walks", "walked"}},
        {"mode 1 replaces",
         layout(content("carry", "", {group(0, 1), 2, code_end}), 1),
         shown,
         {"carry", "carries"}},
        {"mode 3 on two letters",
         layout(content("go", "", {group(0, 3), 8, code_end}), 1),
         shown,
         {"go", "went"}},
        {"mode 5 doubles",
         layout(content("stop", "", {group(0, 5), 1, 3, code_end}), 1),
         shown,
         {"stop", "stopped", "stopping"}},
        {"mode 5 on a lone prefix code",
         layout(content("\x7D", "", {group(0, 5), 1, code_end}), 1),
         shown,
         {"un", "unned"}},
        {"mode 5 on a lone prefix code, display 0",
         layout(content("\x7D", "", {group(0, 5), 1, code_end}), 1),
         matching,
         {"\x7D",
          "\x7D"
          "ned"}},
        {"second page",
         layout(content("walk", "", {group(1, 0), 0, code_end}), 1),
         shown,
         {"walk", "walker"}},
        {"compound",
         layout(content("add up", "", {code_compound, group(0, 0), 0, 1, code_end}), 1),
         shown,
         {"add up", "adds up", "added up"}},
        {"compound with a hyphen",
         layout(content("x-ray", "", {code_compound, group(0, 0), 0, code_end}), 1),
         shown,
         {"x-ray", "xs-ray"}},
        {"compound without separator ends",
         layout(content("cat", "", {code_compound, group(0, 0), 0, code_end}), 1),
         shown,
         {"cat"}},
        {"SuperMod under mode 1",
         layout(content("bake", "", {group(0, 1), 4, code_end}), 1),
         shown,
         {"bake", "bakes", "baked", "baking"}},
        {"SuperMod in a compound",
         layout(content("add up", "", {code_compound, group(0, 0), 5, code_end}), 1),
         shown,
         {"add up", "adds up", "added up", "adding up"}},
        {"capitals applied",
         layout(content("nasa", "", {code_capitals_1, code_end}), 1),
         shown,
         {"NASA"}},
        {"capital code in display 0 adds nothing",
         layout(content("nasa", "", {code_capitals_1, code_end}), 1),
         matching,
         {"nasa"}},
        {"capitals after forms",
         layout(content("new york", "", {group(0, 0), 0, code_capitals_2}), 1),
         shown,
         {"New York", "New Yorks"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forms(c.entry, c.display), c.expected) << c.what;
        // No form in these cases overflows the list, so nothing is cut.
        EXPECT_EQ(scratch.forms_cut, 0) << c.what;
    }
}

TEST_F(EntryTest, GroupRunsAcrossTheSlotHeader) {
    // The code region starts at 26; suffix bytes at 27..29 go on at 32, past the header "1\0".
    std::vector<Byte> codes{group(0, 0), 0, 1, 3, 0, 1, code_end};
    // 5 bytes of "walk\0", 20 of gloss and its NUL put the code region at 26, so only four code
    // bytes fit before the header.
    const auto entry = layout(content("walk", std::string(20, 'g'), codes), 2);
    ASSERT_EQ(entry[30], '1');
    EXPECT_EQ(forms(entry, FormDisplay::shown),
              (Forms{"walk", "walks", "walked", "walking", "walks", "walked"}));
}

// The code region as the cursor walks it up to a 255 byte: "C" for a code byte, "S" for a suffix
// byte, each with its value and offset in the entry.
std::string walk(const std::vector<Byte>& entry) {
    auto item = [](char kind, Byte b, std::int16_t at) {
        return kind + std::to_string(b) + "@" + std::to_string(at) + " ";
    };
    std::string trace;
    CodeCursor cursor = code_cursor(entry.data());
    std::int16_t at = cursor.at;
    Byte code;
    while (next_code(cursor, code)) {
        trace += item('C', code, at);
        if (code == code_end) break;
        Byte j;
        // The offset is taken before each read, so the trace shows where each suffix byte lay,
        // header skips included.
        for (at = cursor.at; next_suffix(cursor, j); at = cursor.at) trace += item('S', j, at);
    }
    return trace;
}

TEST(CodeCursor, WalksTheCodeRegionOverSlotHeaders) {
    struct Case {
        const char* what;
        std::vector<Byte> entry;
        std::string trace;
    };
    // In the second case, 56 content bytes plus the two header bytes put the first code at 58. The
    // group at 59 is followed by the header at 60-61, so its suffixes lie at 62 and 63. In the
    // last case, 20 code bytes fill offsets 10 to 29, and the walk ends with the slot without
    // needing code_end.
    const Case cases[] = {
        {"no codes", layout(content("cat", "a pet", {}), 1), ""},
        {"a group across the first header",
         layout(content("walk", std::string(20, 'g'), {group(0, 0), 0, 1, 3, 0, 1, code_end}), 2),
         "C225@26 S0@27 S1@28 S3@29 S0@32 S1@33 C255@34 "},
        {"a region starting in the second slot, across the second header",
         layout(content("walk", std::string(50, 'g'),
                        {code_compound, group(0, 1), 2, 3, code_capitals_1, code_end}),
                3, '9'),
         "C249@58 C226@59 S2@62 S3@63 C253@64 C255@65 "},
        {"a region that fills its slot ends with the entry",
         layout(content("cat", "a pet", {group(1, 2), 1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10,          11, 12, 13, 14, 15, 16, 17, 18, 19}),
                1),
         "C233@10 S1@11 S2@12 S3@13 S4@14 S5@15 S6@16 S7@17 S8@18 S9@19 S10@20 S11@21 S12@22 "
         "S13@23 S14@24 S15@25 S16@26 S17@27 S18@28 S19@29 "},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(c.entry), c.trace) << c.what;
}

TEST_F(EntryTest, GlossAcrossSlotsAndBreak) {
    const std::string gloss(70, 'a');
    struct Case {
        std::vector<Byte> entry;
        std::string gloss;
        int gloss_break;
    };
    // g75 is 25 + 1 + 49 = 75 characters. With digits '2' and '5' the break reads as 25. With a
    // tens byte of '9' it reads as 0.
    const std::string g75 = std::string(25, 'x') + " " + std::string(49, 'y');
    const Case cases[] = {
        {layout(content("cat", "a pet", {}), 1), "a pet", 0},
        {layout(content("cat", std::string(40, 'b'), {}), 2), std::string(40, 'b'), 0},
        {layout(content("cat", g75, {}), 3, '2', '5'), g75, 25},
        {layout(content("cat", g75, {}), 3, '9', '5'), g75, 0},
        {layout(content("cat", std::string("~tilde"), {}), 1), "tilde", 0},
        {layout(content(std::string(25, 'w'), "", {}), 1), "", 0},
    };
    for (const Case& c : cases) {
        extract_gloss(scratch, c.entry.data());
        EXPECT_EQ(scratch.gloss_text, c.gloss);
        EXPECT_EQ(scratch.gloss_break, c.gloss_break);
    }
}

TEST_F(EntryTest, CapitalClass) {
    const struct {
        std::vector<Byte> codes;
        int capital;
    } cases[] = {
        {{group(0, 0), 0, code_end}, 0},
        {{group(0, 0), 0, code_capitals_1}, 1},
        {{code_capitals_2, code_end}, 2},
        {{group(0, 0), 0, code_capitals_3, code_end}, 3},
        {{}, 0},
    };
    for (const auto& c : cases) {
        const auto entry = layout(content("word", "gloss", c.codes), 1);
        // capital_class reads the codes between the gloss start and the entry's 30 bytes. It finds
        // a capital code after a group, and it gives 0 when there are no codes.
        EXPECT_EQ(capital_class(entry.data(), gloss_start(entry.data()), 30), c.capital);
    }
}

TEST_F(EntryTest, DamagedEntriesStopSafely) {
    // A SuperMod reference with a number outside 1..6 is noted and ends the expansion.
    const auto bad = layout(content("walk", "", {group(0, 0), 0, 7, 1}), 1);
    // Suffix 0 yields "walks". Suffix 7 is ".9", so it is recorded in bad_supermod and the last
    // suffix byte is never used.
    EXPECT_EQ(forms(bad, FormDisplay::shown), (Forms{"walk", "walks"}));
    EXPECT_STREQ(scratch.bad_supermod, ".9");

    // Suffix bytes behind a code of the fifth page (a capital code in display 0) are not read
    // from beyond the table.
    const auto page4 = layout(content("walk", "", {code_capitals_2, 3, 3}), 1);
    EXPECT_EQ(forms(page4, FormDisplay::matching), (Forms{"walk"}));

    // Forms that would overrun the form list are left out whole.
    std::vector<Byte> many{group(0, 0)};
    // Each suffix 6 adds "ingness", making 28-character forms. 60 of them cannot all fit in the
    // form list, so the forms that would overrun it are left out whole and forms_cut is set.
    for (int i = 0; i < 60; ++i) many.push_back(6);
    const auto big = layout(content(std::string(21, 'w'), "", many), 3, '9');
    const Forms got = forms(big, FormDisplay::shown);
    EXPECT_EQ(scratch.forms_cut, 1);
    ASSERT_GT(got.size(), 1u);
    EXPECT_EQ(got.back(), std::string(21, 'w') + "ingness");
    std::size_t used = 0;
    for (const auto& f : got) used += f.size() + 1;
    EXPECT_LE(used, form_list_size);
}

}  // namespace
}  // namespace tolm

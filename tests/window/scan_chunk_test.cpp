// The scan over a dictionary of several chunks of 600 slots: every entry is examined once, whole,
// also the last entry of each full chunk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calls/key_codes.h"
#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "lookup/scan_match.h"
#include "lookup/scan_reader.h"
#include "window/session_fixture.h"

namespace tolm {
namespace {

const std::string large = std::string(FIXTURE_DIR) + "/scan_large/tolm.dat";
constexpr int large_entries = 1500;

std::vector<Byte> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScanChunks, EveryEntryIsExaminedOnceAndTheLastOfAFullChunkAtTheStartOfTheNext) {
    const std::vector<Byte> bytes = file_bytes(large);
    auto file = std::make_unique<DictionaryFile>();
    ASSERT_EQ(open_dictionary(large, *file), "");
    const std::uint32_t start = slot_area_offset(file->db->dict_header);
    const std::size_t slots = (bytes.size() - start) / slot_size;
    ASSERT_GT(slots, 3u * candidate_slots);

    // The head slots of the file, by their offset.
    std::set<std::uint32_t> heads;
    for (std::size_t i = 0; i < slots; ++i) {
        const Byte first = bytes[start + i * slot_size];
        if (first < '0' || first > '9') heads.insert(static_cast<std::uint32_t>(start + i * 30));
    }
    ASSERT_EQ(heads.size(), static_cast<std::size_t>(large_entries));

    auto buffer = std::make_unique<CandidateBuffer>();
    const std::int16_t handle = file->db->database_handle;
    ASSERT_EQ(file->files.seek(handle, static_cast<std::int32_t>(start), 0),
              static_cast<std::int32_t>(start));
    std::map<std::uint32_t, int> examined;
    int full_chunks = 0;
    int cut_entries = 0;
    std::uint32_t chunk_start = start;
    for (;;) {
        const std::int16_t n = read_scan_chunk(file->files, handle, *buffer);
        if (n == 0) break;
        const auto position = static_cast<std::uint32_t>(file->files.seek(handle, 0, 1));
        // The file position is right behind the slots kept.
        EXPECT_EQ(position, chunk_start + static_cast<std::uint32_t>(n) * slot_size);
        if (chunk_start + candidate_slots * slot_size <= start + slots * slot_size) {
            ++full_chunks;
            EXPECT_LT(n, candidate_slots);
            // Did the end of the 600 slots read cut the entry given back?
            const std::uint32_t read_end = chunk_start + candidate_slots * slot_size;
            const auto next_head = heads.lower_bound(position + 1);
            if (next_head == heads.end() ? read_end < start + slots * slot_size
                                         : *next_head > read_end) {
                ++cut_entries;
            }
        }
        EXPECT_EQ(buffer->slot(n)[0], 0);
        for (int i = 0; i < n;) {
            const Byte* entry = buffer->slot(i);
            const std::uint32_t offset = chunk_start + static_cast<std::uint32_t>(i) * slot_size;
            ++examined[offset];
            // The entry is read whole: it is the one in the file at its offset.
            const int size = entry_size(entry);
            EXPECT_TRUE(std::equal(entry, entry + size, bytes.begin() + offset)) << offset;
            i += size / static_cast<int>(slot_size);
        }
        chunk_start = position;
    }
    EXPECT_GE(full_chunks, 4);
    // The fixture has full chunks whose 600 slots end inside an entry and ones that end with an
    // entry.
    EXPECT_GT(cut_entries, 0);
    EXPECT_LT(cut_entries, full_chunks);
    EXPECT_EQ(examined.size(), heads.size());
    for (const auto& [offset, count] : examined) {
        EXPECT_TRUE(heads.count(offset) == 1) << offset;
        EXPECT_EQ(count, 1) << offset;
    }
}

// The scan's rule at its plainest: the text stands somewhere in the gloss, in an explicit scan with
// no letter directly before or after it. An empty text stands only at the gloss's NUL.
bool holds(const std::string& gloss, const std::string& text, ScanKind kind) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t i = text.empty() ? gloss.size() : 0; i + text.size() <= gloss.size(); ++i) {
        if (gloss.compare(i, text.size(), text) != 0) continue;
        const std::size_t after = i + text.size();
        if (kind == ScanKind::implicit_scan) return true;
        if ((i == 0 || !letter(gloss[i - 1])) && (after == gloss.size() || !letter(gloss[after]))) {
            return true;
        }
    }
    return false;
}

// The slots of the entries of a chunk whose gloss holds text, entry by entry: a one-slot entry's
// gloss as it stands from its start (a text up to the first NUL), a longer one's as
// extract_gloss gives it.
std::vector<int> plain_search(const CandidateBuffer& buffer, int count, const std::string& text,
                              ScanKind kind) {
    auto scratch = std::make_unique<EntryScratch>();
    std::vector<int> found;
    for (int i = 0; i < count;) {
        const Byte* entry = buffer.slot(i);
        const int size = entry_size(entry);
        std::string gloss;
        if (size == static_cast<int>(slot_size)) {
            gloss = reinterpret_cast<const char*>(entry) + gloss_start(entry);
        } else {
            extract_gloss(*scratch, entry);
            gloss = scratch->gloss_text;
        }
        if (holds(gloss, text, kind)) found.push_back(i);
        i += size / static_cast<int>(slot_size);
    }
    return found;
}

// The slots next_scan_match stops at over the whole chunk; each time the scratch holds the
// entry's gloss as extract_gloss gives it, and every entry is counted as examined.
std::vector<int> chunk_matches(const CandidateBuffer& buffer, int count, const std::string& text,
                               ScanKind kind) {
    auto scratch = std::make_unique<EntryScratch>();
    auto expected = std::make_unique<EntryScratch>();
    const ScanPattern pattern = scan_pattern(text.c_str(), kind);
    ChunkSearch search = chunk_search(buffer.slots, count, pattern);
    std::vector<int> found;
    for (int slot; (slot = next_scan_match(search, pattern, *scratch)) >= 0;) {
        found.push_back(slot);
        extract_gloss(*expected, buffer.slot(slot));
        EXPECT_STREQ(scratch->gloss_text, expected->gloss_text) << slot;
        EXPECT_EQ(scratch->gloss_break, expected->gloss_break) << slot;
    }
    int entries = 0;
    for (int i = 0; i < count; i += entry_size(buffer.slot(i)) / static_cast<int>(slot_size)) {
        ++entries;
    }
    EXPECT_EQ(search.examined, entries);
    return found;
}

// Texts whose rarest character is a capital, a digit, a letter or a blank; texts that stand across
// a slot header; texts found only inside a word.
const char* const fixture_texts[] = {
    "Zebra", "herd 1", "river", "river bank", "grazing near a river bank", "near a", "closely",
    "a",     "hill",   "ill",   "erd",        "Zebra herd 1499",           "Hippo",  "",
};

TEST(ScanSearch, FindsInEveryChunkWhatAnEntryByEntrySearchFinds) {
    auto file = std::make_unique<DictionaryFile>();
    ASSERT_EQ(open_dictionary(large, *file), "");
    const std::int16_t handle = file->db->database_handle;
    file->files.seek(handle, static_cast<std::int32_t>(slot_area_offset(file->db->dict_header)), 0);
    auto buffer = std::make_unique<CandidateBuffer>();
    std::size_t found = 0;
    for (std::int16_t n; (n = read_scan_chunk(file->files, handle, *buffer)) > 0;) {
        for (const char* text : fixture_texts) {
            for (const ScanKind kind : {ScanKind::implicit_scan, ScanKind::explicit_scan}) {
                SCOPED_TRACE(std::string(text) +
                             (kind == ScanKind::implicit_scan ? " implicit" : " explicit"));
                const std::vector<int> expected = plain_search(*buffer, n, text, kind);
                EXPECT_EQ(chunk_matches(*buffer, n, text, kind), expected);
                found += expected.size();
            }
        }
    }
    // The texts are found, not merely missed alike.
    EXPECT_GT(found, 10000u);
}

// Damaged and unusual entries the compiler never writes: a one-slot gloss without its NUL runs on
// into the next slot, and the search follows it there; a probe character behind a gloss's NUL
// or in the head word finds nothing.
TEST(ScanSearch, FollowsAOneSlotGlossThatRunsOnAndIgnoresBytesOutsideGlosses) {
    auto buffer = std::make_unique<CandidateBuffer>();
    const auto put = [&](int slot, const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer->slot(slot));
    };
    // 0: a gloss of 26 letters and no NUL, running on into slot 1.
    put(0, std::string("abc\0", 4) + std::string(26, 'x'));
    // 1: "Qfoo" heads the next entry; the gloss of slot 0 ends at its NUL.
    put(1, std::string("Qfoo\0bar\0", 9) + std::string(21, '\xff'));
    // 2: 'Q' and "Yak" only behind the gloss's NUL, where the code region lies.
    put(2, std::string("yak\0~gnu\0QYak", 13) + std::string(17, '\xff'));
    // 3 and 4: a two-slot entry whose gloss runs across the header: "... Emu" + "1\0" + "lation".
    put(3, std::string("emu\0", 4) + std::string(22, 'e') + " Emu");
    put(4, std::string("1\0lation\0", 10) + std::string(20, '\xff'));
    put(5, std::string(1, '\0'));
    struct Case {
        const char* text;
        ScanKind kind;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"xQf", ScanKind::implicit_scan, {0}},       {"Qfoo", ScanKind::implicit_scan, {0}},
        {"Q", ScanKind::implicit_scan, {0}},         {"Yak", ScanKind::implicit_scan, {}},
        {"Emulation", ScanKind::explicit_scan, {3}}, {"bar", ScanKind::implicit_scan, {1}},
        {"", ScanKind::implicit_scan, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plain_search(*buffer, 5, c.text, c.kind), c.slots);
        EXPECT_EQ(chunk_matches(*buffer, 5, c.text, c.kind), c.slots);
    }
}

// Answers every full page with a key and the end of the file with a key, then leaves.
struct PageTurner {
    std::vector<Screen> pages;
    bool ended = false;
    int leaving = 0;

    static void feed(Pc& pc, bool wait, void* context) {
        if (!wait) return;
        PageTurner& t = *static_cast<PageTurner*>(context);
        const Screen s = capture(pc);
        const std::string status = s.trimmed(1, 45, 21);
        if (!t.ended && (status == "Any key to continue" || status == "Awaiting Input")) {
            t.pages.push_back(s);
            t.ended = status == "Awaiting Input";
            push_key(pc, key_for_character(' '));
            return;
        }
        if (t.ended && t.leaving < 2) {
            ++t.leaving;
            push_key(pc, key_for_character(27));
            return;
        }
        throw std::runtime_error("unexpected wait for a key: " + status);
    }
};

using ScanChunkSession = SessionTest;

TEST_F(ScanChunkSession, AScanOfTheWholeFileListsEveryEntryOnce) {
    install_file(large);
    // The scan text and the scan key go in first; the pages are turned by the feed.
    for (const KeyStroke k :
         {extended_key(ExtendedKey::up, 0), key_for_character('Z'), key_for_character('e'),
          key_for_character('b'), key_for_character('r'), key_for_character('a'),
          key_for_character('\r')}) {
        push_key(pc, k);
    }
    PageTurner turner;
    pc.keyboard.feed = PageTurner::feed;
    pc.keyboard.feed_context = &turner;
    EXPECT_EQ(run_session(pc, program), SessionEnd::closed);
    ASSERT_TRUE(turner.ended);

    // Each head word with the pages and rows it was shown on.
    std::map<std::string, std::vector<std::pair<std::size_t, int>>> shown;
    for (std::size_t p = 0; p < turner.pages.size(); ++p) {
        for (int row = 3; row <= 23; ++row) {
            const std::string h = turner.pages[p].trimmed(row, 4, 21);
            if (!h.empty() && h.find("..") == std::string::npos) shown[h].push_back({p, row});
        }
    }
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(large_entries));
    for (const auto& [word, places] : shown) {
        if (places.size() == 1) continue;
        // A split gloss that came to the last row is shown again at the top of the next page.
        ASSERT_EQ(places.size(), 2u) << word;
        EXPECT_EQ(places[0].second, 23) << word;
        EXPECT_EQ(places[1].first, places[0].first + 1) << word;
        EXPECT_EQ(places[1].second, 3) << word;
    }
    bool end_shown = false;
    for (int row = 3; row <= 23; ++row) {
        end_shown = end_shown || turner.pages.back().trimmed(row, 23, 30) == "..END of FILE..";
    }
    EXPECT_TRUE(end_shown);
}

}  // namespace
}  // namespace tolm

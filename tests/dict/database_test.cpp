#include "dict/database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dict/host_files.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

struct FileShape {
    std::vector<IndexEntry> index;
    std::uint16_t slot_count = 0;
    std::uint16_t extra = 0;
    std::uint16_t version = database_version;
    std::uint16_t index_count_override = 0;  // when not 0, written instead of the index size
};

// A file whose slot n holds the byte 'a' + n % 26 in every position.
std::vector<Byte> make_file(const FileShape& shape) {
    const std::size_t suffixes = suffix_full_entries + shape.extra;
    const std::size_t index_at = suffix_table_offset + suffix_entry_size * suffixes;
    std::vector<Byte> f(index_at + index_entry_size * shape.index.size(), 0);
    DictHeader header{};
    header.index_count = shape.index_count_override
                             ? shape.index_count_override
                             : static_cast<std::uint16_t>(shape.index.size());
    header.slot_count = shape.slot_count;
    header.extra_suffix_count = shape.extra;
    header.version = shape.version;
    encode_header(header, &f[header_offset]);
    std::strcpy(reinterpret_cast<char*>(&f[suffix_table_offset]), "s");
    std::strcpy(reinterpret_cast<char*>(&f[index_at - suffix_entry_size]), "last");
    for (std::size_t i = 0; i < shape.index.size(); ++i) {
        encode_index_entry(shape.index[i], &f[index_at + index_entry_size * i]);
    }
    for (int n = 0; n < shape.slot_count; ++n) f.insert(f.end(), slot_size, Byte('a' + n % 26));
    return f;
}

TEST(FileFormat, HeaderAndIndexRecordBytes) {
    // Ten little-endian words, as they lie at file offset 70; two bytes behind them stay as
    // they were.
    const Byte header_bytes[header_size] = {0x34, 0x12, 0x78, 0x56, 2, 0, 3, 0, 4,  0,
                                            0xE1, 0,    6,    0,    7, 0, 8, 0, 50, 0};
    const DictHeader h = decode_header(header_bytes);
    EXPECT_EQ(h.index_count, 0x1234);
    EXPECT_EQ(h.slot_count, 0x5678);
    EXPECT_EQ(h.extra_suffix_count, 225);
    EXPECT_EQ(h.version, 50);
    const std::uint16_t unread[] = {h.unread_2, h.unread_3, h.unread_4,
                                    h.unread_6, h.unread_7, h.unread_8};
    EXPECT_EQ(std::vector<std::uint16_t>(std::begin(unread), std::end(unread)),
              (std::vector<std::uint16_t>{2, 3, 4, 6, 7, 8}));
    Byte again[header_size + 2];
    std::memset(again, 0xAA, sizeof again);
    encode_header(h, again);
    EXPECT_EQ(std::memcmp(again, header_bytes, header_size), 0);
    EXPECT_EQ(again[header_size], 0xAA);
    EXPECT_EQ(slot_area_offset(h), 5490u + 8 * 225 + 4 * 0x1234);

    // The key first, then the first slot: key 40000, slot 2.
    const Byte record_bytes[index_entry_size] = {0x40, 0x9C, 2, 0};
    const IndexEntry record = decode_index_entry(record_bytes);
    EXPECT_EQ(record.key, 40000);
    EXPECT_EQ(record.first_slot, 2);
    Byte record_again[index_entry_size + 1];
    std::memset(record_again, 0xAA, sizeof record_again);
    encode_index_entry(record, record_again);
    EXPECT_EQ(std::memcmp(record_again, record_bytes, index_entry_size), 0);
    EXPECT_EQ(record_again[index_entry_size], 0xAA);
}

class DatabaseTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (db->database_handle >= 0) files.close(db->database_handle);
    }

    LoadResult load(const std::vector<Byte>& bytes) {
        write_file(path, bytes);
        const LoadResult result = load_database(*db, files, path.c_str());
        if (result == LoadResult::loaded) db->database_handle = files.open(path.c_str());
        return result;
    }

    const TempFolder temp_folder{"db"};
    std::string path = (temp_folder / "tolm.dat").string();
    std::unique_ptr<Database> db = std::make_unique<Database>();
    HostFiles files;
};

TEST_F(DatabaseTest, LoadsTablesAndReadsSlots) {
    FileShape shape;
    shape.index = {{100, 0}, {400, 2}, {40000, 3}};
    shape.slot_count = 6;
    ASSERT_EQ(load(make_file(shape)), LoadResult::loaded);
    EXPECT_EQ(db->dict_header.version, database_version);
    EXPECT_EQ(slot_area_offset(db->dict_header), 5490u + 12);
    EXPECT_STREQ(db->suffix_table.entries[0], "s");
    EXPECT_STREQ(db->suffix_table.entries[674], "last");

    // 4 slots of room and a marker behind them.
    Byte dest[4 * slot_size + 2];
    struct Case {
        SoundKey key;
        std::uint16_t budget;
        std::uint16_t read;
        Byte first;  // the first byte read
        Byte last;   // the last byte read
    };
    const Case cases[] = {
        {100, 4, 2, 'a', 'b'},  // two slots
        {400, 4, 1, 'c', 'c'},  // one slot
        {40000, 4, 3, 'd',
         'f'},  // the last key: up to slot_count; keys above 32767 compare unsigned
        {40000, 2, 2, 'd', 'e'},  // a smaller budget reads the first slots only
    };
    for (const Case& c : cases) {
        std::memset(dest, '#', sizeof dest);
        EXPECT_EQ(read_slots(*db, files, c.key, dest, c.budget), c.read) << c.key;
        EXPECT_EQ(dest[0], c.first) << c.key;
        EXPECT_EQ(dest[slot_size * c.read - 1], c.last) << c.key;
        EXPECT_EQ(dest[slot_size * c.read], 0) << c.key;
        EXPECT_EQ(dest[slot_size * c.read + 1], '#') << c.key;
    }

    // A budget of 0 reads nothing but still ends the buffer.
    dest[0] = '#';
    EXPECT_EQ(read_slots(*db, files, 100, dest, 0), 0);
    EXPECT_EQ(dest[0], 0);

    // Absent keys (below, between, above) leave dest alone.
    for (const SoundKey key : {SoundKey{5}, SoundKey{300}, SoundKey{50000}}) {
        dest[0] = '#';
        EXPECT_EQ(read_slots(*db, files, key, dest, 4), 0);
        EXPECT_EQ(dest[0], '#');
        EXPECT_EQ(find_key(*db, key, 3), -1);
    }
    EXPECT_EQ(find_key(*db, 400, 3), 1);
    EXPECT_EQ(find_key(*db, 400, 0), -1);
}

TEST_F(DatabaseTest, ExtraSuffixPageMovesTheIndex) {
    FileShape shape;
    shape.index = {{7, 0}};
    shape.slot_count = 1;
    shape.extra = 3;
    ASSERT_EQ(load(make_file(shape)), LoadResult::loaded);
    EXPECT_STREQ(db->suffix_table.entries[677], "last");
    EXPECT_EQ(slot_area_offset(db->dict_header), 5490u + 24 + 4);
    Byte dest[slot_size + 1];
    EXPECT_EQ(read_slots(*db, files, 7, dest, 1), 1);
    EXPECT_EQ(dest[0], 'a');
}

TEST_F(DatabaseTest, DamagedFiles) {
    FileShape empty;
    ASSERT_EQ(load(make_file(empty)), LoadResult::loaded);
    Byte dest[slot_size + 1] = {'#'};
    EXPECT_EQ(read_slots(*db, files, 0, dest, 1), 0);  // no keys: every key is absent
    files.close(db->database_handle);
    db->database_handle = -1;

    // Counts beyond the in-memory tables are refused.
    FileShape too_many;
    too_many.index_count_override = 6001;
    EXPECT_EQ(load(make_file(too_many)), LoadResult::too_large);
    std::vector<Byte> extra = make_file(empty);
    write_word(&extra[extra_suffix_count_offset], 226);
    EXPECT_EQ(load(extra), LoadResult::too_large);

    // A file shorter than its header says loads what is there and zeros for the rest.
    FileShape shape;
    shape.index = {{100, 0}, {400, 2}};
    shape.slot_count = 3;
    std::vector<Byte> cut = make_file(shape);
    cut.resize(5490 + 4);
    ASSERT_EQ(load(cut), LoadResult::loaded);
    EXPECT_EQ(db->key_index[0].key, 100);
    EXPECT_EQ(db->key_index[1].key, 0);
    files.close(db->database_handle);
    db->database_handle = -1;

    std::remove(path.c_str());
    EXPECT_EQ(load_database(*db, files, path.c_str()), LoadResult::not_found);
}

// The key index against its file: the shape tolm refuses at start, and the slot counts a walk
// takes from it, never more than the file holds.
TEST_F(DatabaseTest, IndexShapeAndSlotCountsFollowTheFile) {
    struct Case {
        const char* what;
        std::vector<IndexEntry> index;
        std::uint16_t slot_count;
        std::size_t cut_slots;  // slots left out of the end of the file
        bool in_shape;
        std::vector<std::uint16_t> counts;
    };
    const Case cases[] = {
        {"whole", {{100, 0}, {400, 2}}, 3, 0, true, {2, 1}},
        {"falling first slots", {{100, 2}, {400, 1}, {500, 0}}, 3, 0, false, {0, 0, 3}},
        {"equal first slots", {{100, 1}, {400, 1}}, 3, 0, false, {0, 2}},
        {"first slot past the count", {{100, 0}, {400, 3}}, 3, 0, false, {3, 0}},
        {"file cut short", {{100, 0}, {400, 2}}, 3, 2, false, {1, 0}},
        {"count far past the file", {{100, 0}, {400, 2}}, 65000, 0, false, {2, 1}},
    };
    for (const Case& c : cases) {
        FileShape shape;
        shape.index = c.index;
        shape.slot_count = c.slot_count < 10 ? c.slot_count : 3;
        std::vector<Byte> bytes = make_file(shape);
        write_word(&bytes[slot_count_offset], c.slot_count);
        bytes.resize(bytes.size() - slot_size * c.cut_slots);
        ASSERT_EQ(load(bytes), LoadResult::loaded) << c.what;
        EXPECT_EQ(index_in_shape(*db), c.in_shape) << c.what;
        std::vector<std::uint16_t> counts;
        for (std::size_t i = 0; i < c.index.size(); ++i) {
            counts.push_back(key_slot_count(*db, static_cast<std::int16_t>(i)));
        }
        EXPECT_EQ(counts, c.counts) << c.what;
        files.close(db->database_handle);
        db->database_handle = -1;
    }
}

}  // namespace
}  // namespace tolm

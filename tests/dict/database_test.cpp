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
    std::uint16_t version = 50;
    std::uint16_t index_count_override = 0;  // when not 0, written instead of the index size
};

void put16(std::vector<Byte>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<Byte>(v & 0xFF);
    f[at + 1] = static_cast<Byte>(v >> 8);
}

// A file whose slot n holds the byte 'a' + n % 26 in every position.
std::vector<Byte> make_file(const FileShape& shape) {
    const std::size_t suffixes = 675 + shape.extra;
    std::vector<Byte> f(90 + 8 * suffixes + 4 * shape.index.size(), 0);
    put16(f, 70,
          shape.index_count_override ? shape.index_count_override
                                     : static_cast<std::uint16_t>(shape.index.size()));
    put16(f, 72, shape.slot_count);
    put16(f, 80, shape.extra);
    put16(f, 88, shape.version);
    std::strcpy(reinterpret_cast<char*>(&f[90]), "s");
    std::strcpy(reinterpret_cast<char*>(&f[90 + 8 * (suffixes - 1)]), "last");
    for (std::size_t i = 0; i < shape.index.size(); ++i) {
        put16(f, 90 + 8 * suffixes + 4 * i, shape.index[i].key);
        put16(f, 92 + 8 * suffixes + 4 * i, shape.index[i].first_slot);
    }
    for (int n = 0; n < shape.slot_count; ++n) f.insert(f.end(), slot_size, Byte('a' + n % 26));
    return f;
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
    EXPECT_EQ(db->dict_header.version, 50);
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
    put16(extra, 80, 226);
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

}  // namespace
}  // namespace tolm

#include "calls/dos_file_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dict/database.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace tolm {
namespace {

// The fixture dictionary read through the emulated DOS, its path given as a DOS path with a
// drive letter, reads the same as through host files.
TEST(DosFiles, DatabaseReadsThroughTheEmulatedDos) {
    auto pc = std::make_unique<Pc>();
    ASSERT_TRUE(reset_pc(*pc, "/nonexistent/bin"));
    DosFiles dos(*pc);
    auto db = std::make_unique<Database>();
    std::string path = std::string("C:") + FIXTURE_DIR + "/small/tolm.dat";
    for (char& c : path) c = c == '/' ? '\\' : c;
    ASSERT_EQ(load_database(*db, dos, path.c_str()), LoadResult::loaded);
    EXPECT_EQ(db->dict_header.version, 50);
    EXPECT_GT(db->dict_header.index_count, 0);

    db->database_handle = dos.open(path.c_str());
    ASSERT_GE(db->database_handle, 0);
    Byte slots[slot_size * 4 + 1];
    const SoundKey key = db->key_index[0].key;
    EXPECT_GT(read_slots(*db, dos, key, slots, 4), 0);
    EXPECT_EQ(dos.close(db->database_handle), 0);

    EXPECT_EQ(load_database(*db, dos, "\\nowhere\\tolm.dat"), LoadResult::not_found);
}

}  // namespace
}  // namespace tolm

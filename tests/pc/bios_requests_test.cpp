/*
 * Checks that bios_set_cursor, bios_teletype and bios_read_key reach the emulated services. The
 * cursor is set only on the page named, teletype writes at page 0's cursor and moves it on, and
 * reading a key empties the queue.
 */
#include "pc/bios_requests.h"

#include <gtest/gtest.h>

#include "pc/bios_keyboard.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

using BiosRequests = FreshPc;

TEST_F(BiosRequests, ReachTheServicesOnThePageGiven) {
    bios_set_cursor(pc, 2, 5, 70);
    EXPECT_EQ(cursor_of(pc, 2).row, 5);
    EXPECT_EQ(cursor_of(pc, 2).column, 70);
    EXPECT_EQ(cursor_of(pc, 0).row, 0);
    EXPECT_EQ(cursor_of(pc, 0).column, 0);

    bios_set_cursor(pc, 0, 3, 4);
    bios_teletype(pc, 0, 'o');
    bios_teletype(pc, 0, 'k');
    EXPECT_EQ(row_text(pc, 3, 4, 2), "ok");
    EXPECT_EQ(cursor_of(pc, 0).column, 6);

    push_key(pc, KeyStroke{0x2D78, 0});
    EXPECT_EQ(bios_read_key(pc), 0x2D78);
    EXPECT_EQ(queued_keys(pc), 0u);
}

}  // namespace
}  // namespace tolm

/*
 * Tests the console output helpers by hooking pc.dos.console_output so that every byte sent is
 * appended to a string.
 */
#include "calls/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fresh_pc.h"

namespace tolm {
namespace {

class Console : public FreshPc {
  protected:
    // The callback gets the fixture's string as its context. It is called once per byte, so output
    // holds exactly what went out, in order.
    Console() {
        pc.dos.console_output = [](std::uint8_t byte, void* context) {
            static_cast<std::string*>(context)->push_back(static_cast<char>(byte));
        };
        pc.dos.console_context = &output;
    }
    std::string output;
};

// Only a line feed is expanded to a carriage return and line feed; a lone carriage return goes out
// as it is.
TEST_F(Console, LineFeedGoesOutAsCarriageReturnAndLineFeed) {
    console_write(pc, "not enough memory\n");
    EXPECT_EQ(output, "not enough memory\r\n");
    console_put_char(pc, '\r');
    EXPECT_EQ(output.back(), '\r');
}

TEST_F(Console, ReportNotFoundNamesThePath) {
    report_not_found(pc, "\\tolm\\tolm.dat");
    EXPECT_EQ(output, "\r\n ** ERROR- \\tolm\\tolm.dat not found.");
}

// Only the low byte of the value goes out: 0x1C9 gives the single byte 0xC9.
TEST_F(Console, BytesFrom128OnPassUnchanged) {
    console_put_char(pc, static_cast<std::int16_t>(0x1C9));
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(output[0]), 0xC9);
}

}  // namespace
}  // namespace tolm

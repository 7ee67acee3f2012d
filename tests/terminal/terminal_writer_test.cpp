/*
 * Drives a TerminalWriter whose output callback records every flush, checking the exact bytes for
 * numbers, cursor moves and colour parameters, and when held output is released. Output is read
 * through sent(), which flushes first, so held and already sent bytes both count.
 */
#include "terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tolm {
namespace {

// Every piece the writer sends, in order.
struct Sink {
    std::vector<std::string> pieces;
    std::string all() const {
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        return joined;
    }
};

// The writer's output callback: context is the fixture's Sink, and each call adds one piece, so
// the number of pieces shows how many times the writer sent.
void collect(const char* bytes, std::size_t count, void* context) {
    static_cast<Sink*>(context)->pieces.emplace_back(bytes, count);
}

class TerminalWriterTest : public ::testing::Test {
  protected:
    TerminalWriterTest() { start_terminal_writer(writer, collect, &sink); }

    std::string sent() {
        flush_terminal_writer(writer);
        return sink.all();
    }

    Sink sink;
    TerminalWriter writer{};
};

TEST_F(TerminalWriterTest, NumbersMovesAndColoursAreTheirControlSequences) {
    put_number(writer, 0);
    put_text(writer, " ");
    put_number(writer, 80);
    put_text(writer, " ");
    put_number(writer, -25);
    put_text(writer, " ");
    put_number(writer, INT_MIN);
    put_text(writer, " ");
    put_number(writer, INT_MAX);
    // Rows and columns are counted from zero but sent from one, so (24, 79) becomes ESC[25;80H.
    move_to(writer, 0, 0);
    move_to(writer, 24, 79);
    EXPECT_EQ(sent(), "0 80 -25 -2147483648 2147483647\x1b[1;1H\x1b[25;80H");

    struct Case {
        ColourLayer layer;
        int index;
        const char* parameters;
    };
    // Indices 0 to 7 take 30 or 40 plus the index, 8 to 15 the bright 90 or 100 range (background
    // 12 gives 104), and 16 up the 38;5 or 48;5 form; each result begins with a semicolon.
    const Case cases[] = {
        {ColourLayer::foreground, 0, ";30"},       {ColourLayer::foreground, 7, ";37"},
        {ColourLayer::foreground, 8, ";90"},       {ColourLayer::foreground, 15, ";97"},
        {ColourLayer::background, 4, ";44"},       {ColourLayer::background, 12, ";104"},
        {ColourLayer::foreground, 16, ";38;5;16"}, {ColourLayer::background, 255, ";48;5;255"},
    };
    for (const Case& c : cases) {
        sink.pieces.clear();
        put_indexed_colour(writer, c.layer, c.index);
        EXPECT_EQ(sent(), c.parameters) << c.index;
    }
    sink.pieces.clear();
    put_rgb_colour(writer, ColourLayer::background, 1, 128, 255);
    EXPECT_EQ(sent(), ";48;2;1;128;255");
}

TEST_F(TerminalWriterTest, OutputIsHeldUntilFullOrFlushedAndKeepsItsOrder) {
    put_text(writer, "abc");
    EXPECT_TRUE(sink.pieces.empty());
    // 3 plus (capacity - 3) bytes fill the buffer exactly, and a full buffer still sends nothing
    // until another piece arrives.
    const std::string filler(terminal_writer_capacity - 3, 'x');
    put_bytes(writer, filler.data(), filler.size());
    EXPECT_TRUE(sink.pieces.empty());
    // A full buffer goes out before the next piece; one bigger than the buffer goes out whole.
    put_text(writer, "d");
    ASSERT_EQ(sink.pieces.size(), 1u);
    EXPECT_EQ(sink.pieces[0].size(), terminal_writer_capacity);
    const std::string big(terminal_writer_capacity + 10, 'y');
    put_bytes(writer, big.data(), big.size());
    put_text(writer, "e");
    EXPECT_EQ(sent(), "abc" + filler + "d" + big + "e");
    EXPECT_EQ(writer.length, 0u);
}

}  // namespace
}  // namespace tolm

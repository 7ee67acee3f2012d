#include "calls/far_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/memory.h"
#include "support/fresh_pc.h"

namespace tolm {
namespace {

class FarCopy : public FreshPc {
  protected:
    // Fills a segment's first 64 KiB with a pattern that tells every byte apart.
    void fill(std::uint16_t segment) {
        for (std::uint32_t i = 0; i < 0x10000; ++i) {
            write_byte(pc, FarAddress{segment, static_cast<std::uint16_t>(i)},
                       static_cast<std::uint8_t>(i * 7 + i / 256));
        }
    }
    std::vector<std::uint8_t> bytes(std::uint16_t segment, std::uint16_t offset,
                                    std::size_t count) {
        std::vector<std::uint8_t> out(count);
        copy_from_memory(pc, FarAddress{segment, offset}, out.data(), count);
        return out;
    }
};

TEST_F(FarCopy, OverlappingCopiesWithinOneSegmentGiveTheSourceBytes) {
    struct Case {
        std::uint16_t count;
        std::uint16_t from;
        std::uint16_t to;
    };
    // Up and down, even and odd counts, overlapping by one byte to almost all.
    for (const Case c :
         {Case{4000, 0, 100}, Case{4000, 100, 0}, Case{4001, 0, 1}, Case{4001, 1, 0},
          Case{7, 10, 13}, Case{7, 13, 10}, Case{1, 5, 6}, Case{0, 5, 6}, Case{2, 8, 8}}) {
        fill(program_data_segment);
        const std::vector<std::uint8_t> expected = bytes(program_data_segment, c.from, c.count);
        far_copy(pc, c.count, c.from, program_data_segment, c.to, program_data_segment);
        EXPECT_EQ(bytes(program_data_segment, c.to, c.count), expected)
            << c.count << " bytes from " << c.from << " to " << c.to;
    }
}

TEST_F(FarCopy, ScreenSaveCopiesTheVideoPageAndDoesNotSpill) {
    for (int i = 0; i < 2000; ++i) {
        pc.memory[0xB8000 + 2 * i] = static_cast<std::uint8_t>('A' + i % 26);
        pc.memory[0xB8000 + 2 * i + 1] = static_cast<std::uint8_t>(i);
    }
    constexpr std::uint16_t save_area = 0x0400;
    far_copy(pc, 4000, 0, colour_video_segment, save_area, program_data_segment);
    EXPECT_EQ(bytes(program_data_segment, save_area, 4000), bytes(colour_video_segment, 0, 4000));
    EXPECT_EQ(read_byte(pc, FarAddress{program_data_segment, save_area + 4000}), 0);
    EXPECT_EQ(read_byte(pc, FarAddress{program_data_segment, save_area - 1}), 0);
}

TEST_F(FarCopy, OnlyTheOffsetsDecideTheDirection) {
    // Destination 2001:0001 lies one byte above source 2000:0010, but its offset is lower: the
    // copy runs from the start, so each word lands on source bytes not yet read, as it would on
    // the machine.
    for (std::uint16_t i = 0; i < 8; ++i) {
        write_byte(pc, FarAddress{0x2000, static_cast<std::uint16_t>(0x10 + i)},
                   static_cast<std::uint8_t>(i + 1));
    }
    far_copy(pc, 5, 0x0010, 0x2000, 0x0001, 0x2001);
    EXPECT_EQ(bytes(0x2000, 0x10, 7), (std::vector<std::uint8_t>{1, 1, 2, 2, 4, 4, 7}));
}

TEST_F(FarCopy, OffsetsWrapWithinTheSegment) {
    write_byte(pc, FarAddress{0x3000, 0xFFFF}, 0xAA);
    write_byte(pc, FarAddress{0x3000, 0x0000}, 0xBB);
    far_copy(pc, 2, 0xFFFF, 0x3000, 0x0100, 0x4000);
    EXPECT_EQ(bytes(0x4000, 0x0100, 2), (std::vector<std::uint8_t>{0xAA, 0xBB}));
}

}  // namespace
}  // namespace tolm

#include "dict/source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace tolm {
namespace {

// A stream buffer that gives its text and then fails as a disk does, instead of ending.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

  protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

  private:
    std::string text_;
};

TEST(SourceReader, TellsAReadErrorFromTheEnd) {
    const std::string text = "cat\ta pet\tcats\ndog\ta pet\tdogs\n";
    {
        std::istringstream in(text);
        std::vector<SourceEntry> entries;
        std::vector<SourceError> errors;
        EXPECT_TRUE(read_source(in, entries, errors));
        EXPECT_EQ(entries.size(), 2u);
    }
    // Cut in the middle of the second line: the lines before it are read, and the caller is told.
    FailingBuffer buffer(text.substr(0, 20));
    std::istream in(&buffer);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    EXPECT_FALSE(read_source(in, entries, errors));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].head, "cat");
}

}  // namespace
}  // namespace tolm

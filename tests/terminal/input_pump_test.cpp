// The input pump over a pipe standing in for the terminal.
#include "terminal/input_pump.h"

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tolm {
namespace {

constexpr std::uint16_t esc_key = 0x011B;
constexpr std::uint16_t up_key = 0x4800;

class InputPumpTest : public ::testing::Test {
  protected:
    InputPumpTest() {
        EXPECT_EQ(pipe(ends), 0);
        const Status opened = open_input_pump(pump, ends[0], "xterm");
        EXPECT_TRUE(opened.ok) << opened.message;
    }
    ~InputPumpTest() override {
        close_input_pump(pump);
        close(ends[0]);
        if (ends[1] >= 0) close(ends[1]);
    }

    // The terminal sends bytes and the pump reads them.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ASSERT_NE(input_poll_fd(pump), -1);
        read_input(pump);
    }

    // The next key, waiting for a held sequence to fall due as a poll loop would; false when
    // none comes within two seconds.
    bool wait_for_key(KeyStroke& key) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!next_input_key(pump, key)) {
            const int timeout = input_timeout_ms(pump);
            if (timeout < 0 || std::chrono::steady_clock::now() > give_up) return false;
            pollfd readable{input_poll_fd(pump), POLLIN, 0};
            poll(&readable, 1, timeout);
        }
        return true;
    }

    int ends[2] = {-1, -1};
    InputPump pump{};
};

TEST_F(InputPumpTest, ALoneEscIsHeldForItsWaitThenIsTheEscKey) {
    type("\x1b");
    KeyStroke key{};
    EXPECT_FALSE(next_input_key(pump, key));
    const int timeout = input_timeout_ms(pump);
    EXPECT_GT(timeout, 0);
    EXPECT_LE(timeout, key_decoder_wait_ms(pump.decoder));
    ASSERT_TRUE(wait_for_key(key));
    EXPECT_EQ(key.word, esc_key);
    EXPECT_EQ(input_timeout_ms(pump), -1);
}

TEST_F(InputPumpTest, TheRestOfASequenceArrivingInTimeMakesOneKey) {
    type("\x1b");
    KeyStroke key{};
    EXPECT_FALSE(next_input_key(pump, key));
    type("[A");
    ASSERT_TRUE(next_input_key(pump, key));
    EXPECT_EQ(key.word, up_key);
    EXPECT_FALSE(next_input_key(pump, key));
    EXPECT_EQ(input_timeout_ms(pump), -1);
}

// A pump given a wait of none takes a lone Esc at once; one given a long wait still holds it.
TEST(InputPumpWait, ALoneEscIsHeldForTheWaitGiven) {
    for (const int wait_ms : {0, 5000}) {
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe(ends), 0);
        InputPump pump{};
        ASSERT_TRUE(open_input_pump(pump, ends[0], "xterm", wait_ms).ok);
        ASSERT_EQ(write(ends[1], "\x1b", 1), 1);
        read_input(pump);
        KeyStroke key{};
        EXPECT_EQ(next_input_key(pump, key), wait_ms == 0) << wait_ms;
        if (wait_ms > 0) {
            EXPECT_GT(input_timeout_ms(pump), default_escape_wait_ms);
        }
        close_input_pump(pump);
        close(ends[0]);
        close(ends[1]);
    }
}

TEST_F(InputPumpTest, InputThatIsNoKeyIsAUnitOfItsBytesAndKeysSkipIt) {
    // A check mark has no code page 437 code.
    type("\xe2\x9c\x93q\xe2\x9c\x93r");
    InputUnit unit{};
    ASSERT_TRUE(next_input_unit(pump, unit));
    EXPECT_FALSE(unit.is_key);
    EXPECT_EQ(std::string(unit.bytes, unit.byte_count), "\xe2\x9c\x93");
    ASSERT_TRUE(next_input_unit(pump, unit));
    EXPECT_TRUE(unit.is_key);
    EXPECT_EQ(std::string(unit.bytes, unit.byte_count), "q");
    KeyStroke key{};
    ASSERT_TRUE(next_input_key(pump, key));
    EXPECT_EQ(key.word & 0xFF, 'r');
}

TEST_F(InputPumpTest, TheEndOfInputClosesThePump) {
    close(ends[1]);
    ends[1] = -1;
    EXPECT_FALSE(pump.closed);
    read_input(pump);
    EXPECT_TRUE(pump.closed);
    EXPECT_EQ(input_poll_fd(pump), -1);
}

}  // namespace
}  // namespace tolm

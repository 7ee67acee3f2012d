#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bios_keyboard.h"

namespace tolm {
namespace {

class KeyDecoderTest : public ::testing::Test {
  protected:
    KeyDecoderTest() {
        EXPECT_TRUE(open_key_decoder(decoder, "xterm"));
        room_when_empty = key_decoder_room(decoder);
    }
    ~KeyDecoderTest() override { close_key_decoder(decoder); }

    void feed(const std::string& bytes) {
        EXPECT_EQ(feed_key_decoder(decoder, bytes.data(), bytes.size()), bytes.size());
    }

    // The complete keys the input holds so far.
    std::vector<KeyStroke> keys() {
        std::vector<KeyStroke> out;
        KeyStroke key{};
        while (next_key(decoder, key) == DecodeResult::key) out.push_back(key);
        return out;
    }

    KeyDecoder decoder{};
    std::size_t room_when_empty = 0;
};

constexpr std::uint8_t none = 0;
constexpr std::uint8_t shift = shift_left;
constexpr std::uint8_t ctrl = shift_ctrl;
constexpr std::uint8_t alt = shift_alt;

struct Case {
    const char* bytes;
    std::uint16_t word;
    std::uint8_t flags;
};

const Case cases[] = {
    // Characters: letters, digits and punctuation with their keys, shifted ones with Shift.
    {"a", 0x1E61, none},
    {"z", 0x2C7A, none},
    {"A", 0x1E41, shift},
    {"J", 0x244A, shift},
    {"1", 0x0231, none},
    {"0", 0x0B30, none},
    {"!", 0x0221, shift},
    {"-", 0x0C2D, none},
    {"'", 0x2827, none},
    {"\"", 0x2822, shift},
    {" ", 0x3920, none},
    {"/", 0x352F, none},
    {"~", 0x297E, shift},
    // Enter, a lone Esc, Backspace (and Ctrl+H, which some terminals send for it), Tab.
    {"\r", 0x1C0D, none},
    {"\x1b", 0x011B, none},
    {"\x7f", 0x0E08, none},
    {"\x08", 0x2308, ctrl},
    {"\t", 0x0F09, none},
    {"\x1b[Z", 0x0F00, shift},
    // Arrows, both cursor key modes.
    {"\x1b[A", 0x4800, none},
    {"\x1b[B", 0x5000, none},
    {"\x1b[D", 0x4B00, none},
    {"\x1b[C", 0x4D00, none},
    {"\x1bOA", 0x4800, none},
    {"\x1bOD", 0x4B00, none},
    // Home, End, Page Up/Down, Insert, Delete in xterm and VT220 forms.
    {"\x1b[H", 0x4700, none},
    {"\x1b[F", 0x4F00, none},
    {"\x1bOH", 0x4700, none},
    {"\x1b[1~", 0x4700, none},
    {"\x1b[4~", 0x4F00, none},
    {"\x1b[5~", 0x4900, none},
    {"\x1b[6~", 0x5100, none},
    {"\x1b[2~", 0x5200, none},
    {"\x1b[3~", 0x5300, none},
    // Function keys.
    {"\x1bOP", 0x3B00, none},
    {"\x1bOQ", 0x3C00, none},
    {"\x1bOR", 0x3D00, none},
    {"\x1bOS", 0x3E00, none},
    {"\x1b[15~", 0x3F00, none},
    {"\x1b[17~", 0x4000, none},
    {"\x1b[18~", 0x4100, none},
    {"\x1b[19~", 0x4200, none},
    {"\x1b[20~", 0x4300, none},
    {"\x1b[21~", 0x4400, none},
    {"\x1b[1;2P", 0x5400, shift},
    {"\x1b[1;5P", 0x5E00, ctrl},
    {"\x1b[1;3P", 0x6800, alt},
    {"\x1b[1;6P", 0x5E00, ctrl | shift},
    {"\x1b[24;2~", 0x8800, shift},
    // Ctrl with arrows, Home and End.
    {"\x1b[1;5D", 0x7300, ctrl},
    {"\x1b[1;5C", 0x7400, ctrl},
    {"\x1b[1;5H", 0x7700, ctrl},
    {"\x1b[1;5F", 0x7500, ctrl},
    {"\x1b[1;2A", 0x4800, shift},
    // Ctrl and Alt with characters.
    {"\x01", 0x1E01, ctrl},
    {"\x1a", 0x2C1A, ctrl},
    {"\x1c", 0x2B1C, ctrl},
    {"\x1bj", 0x2400, alt},
    {"\x1bJ", 0x2400, alt | shift},
    {"\x1bq", 0x1000, alt},
    {"\x1b"
     "1",
     0x7800, alt},
    {"\x1b"
     "0",
     0x8100, alt},
    {"\x1b=", 0x8300, alt},
    // Characters beyond ASCII as their code page 437 codes.
    {"\xc3\xa9", 0x0082, none},
    {"\xc3\x87", 0x0080, none},
};

TEST_F(KeyDecoderTest, ByteSequencesGiveBiosKeys) {
    for (const Case& c : cases) {
        feed(c.bytes);
        KeyStroke key{};
        DecodeResult result = next_key(decoder, key);
        // Sequences that may be the start of longer ones (a lone Esc) come out when forced.
        if (result == DecodeResult::incomplete)
            result = flush_key(decoder, key) ? DecodeResult::key : result;
        ASSERT_EQ(result, DecodeResult::key)
            << "bytes " << ::testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(key.word, c.word)
            << ::testing::PrintToString(std::string(c.bytes)) << " gave " << std::hex << key.word;
        EXPECT_EQ(key.shift_flags, c.flags) << ::testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(next_key(decoder, key), DecodeResult::none);
    }
}

TEST_F(KeyDecoderTest, ALoneEscWaitsForMoreAndIsTheEscKeyWhenNoneComes) {
    feed("\x1b");
    KeyStroke key{};
    EXPECT_EQ(next_key(decoder, key), DecodeResult::incomplete);
    ASSERT_TRUE(flush_key(decoder, key));
    EXPECT_EQ(key, (KeyStroke{0x011B, none}));
    EXPECT_EQ(next_key(decoder, key), DecodeResult::none);
    EXPECT_FALSE(flush_key(decoder, key));
    EXPECT_GT(key_decoder_wait_ms(decoder), 0);

    // The rest of a sequence that arrives in time completes it.
    feed("\x1b");
    EXPECT_EQ(next_key(decoder, key), DecodeResult::incomplete);
    feed("[A");
    EXPECT_EQ(keys(), (std::vector<KeyStroke>{{0x4800, none}}));
}

// The wait given is the one the decoder asks its users to hold an incomplete sequence for.
TEST(KeyDecoderWait, TheWaitGivenIsTheOneHeld) {
    for (const int wait_ms : {0, default_escape_wait_ms, 250}) {
        KeyDecoder decoder{};
        ASSERT_TRUE(open_key_decoder(decoder, "xterm", wait_ms));
        EXPECT_EQ(key_decoder_wait_ms(decoder), wait_ms);
        close_key_decoder(decoder);
    }
    KeyDecoder decoder{};
    ASSERT_TRUE(open_key_decoder(decoder, "xterm"));
    EXPECT_EQ(key_decoder_wait_ms(decoder), default_escape_wait_ms);
    close_key_decoder(decoder);
}

TEST_F(KeyDecoderTest, InputWithSeveralKeysGivesThemInOrder) {
    feed("ab\x1b[Bc\r");
    EXPECT_EQ(keys(),
              (std::vector<KeyStroke>{
                  {0x1E61, none}, {0x3062, none}, {0x5000, none}, {0x2E63, none}, {0x1C0D, none}}));
}

TEST_F(KeyDecoderTest, InputThatIsNoPcKeyIsDropped) {
    // The euro sign has no code page 437 code; a mouse report is no key.
    feed(
        "\xe2\x82\xac"
        "x"
        "\x1b[M !!"
        "y");
    EXPECT_EQ(keys(), (std::vector<KeyStroke>{{0x2D78, none}, {0x1579, none}}));
}

TEST_F(KeyDecoderTest, UnitsGiveTheBytesTheyCameFrom) {
    struct Unit {
        std::string bytes;
        bool is_key;
        std::uint16_t word;
    };
    // Keys and input that is none, as a relay must pass them on; libtermkey lets go of the body
    // of unknown sequences and control strings only on the call after.
    const Unit units[] = {
        {"a", true, 0x1E61},
        {"\xc3\xa9", true, 0x0082},
        {"\xe2\x9c\x93", false, 0},
        {"\x1bj", true, 0x2400},
        {"\x1b[A", true, 0x4800},
        {"\x1b[99~", false, 0},
        {"b", true, 0x3062},
        {"\x1b[?1;2c", false, 0},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", false, 0},
        {"\x1bP1$r0m\x1b\\", false, 0},
        {"\x1b[M !!", false, 0},
        {"\xe6\x97\xa5", false, 0},
        {"\r", true, 0x1C0D},
    };
    std::string all;
    for (const Unit& unit : units) all += unit.bytes;
    feed(all);
    for (const Unit& want : units) {
        SCOPED_TRACE(want.bytes);
        InputUnit unit{};
        ASSERT_EQ(next_unit(decoder, unit), DecodeResult::key);
        EXPECT_EQ(std::string(unit.bytes, unit.byte_count), want.bytes);
        EXPECT_EQ(unit.is_key, want.is_key);
        if (want.is_key) {
            EXPECT_EQ(unit.key.word, want.word);
        }
    }
    InputUnit unit{};
    EXPECT_EQ(next_unit(decoder, unit), DecodeResult::none);
    EXPECT_EQ(key_decoder_room(decoder), room_when_empty);

    // A lone Esc is held back until it is forced out as the Esc key.
    feed("\x1b");
    EXPECT_EQ(next_unit(decoder, unit), DecodeResult::incomplete);
    ASSERT_TRUE(flush_unit(decoder, unit));
    EXPECT_TRUE(unit.is_key);
    EXPECT_EQ(std::string(unit.bytes, unit.byte_count), "\x1b");
    EXPECT_EQ(unit.key.word, 0x011B);
}

// Input a terminal sends for no key, or a hostile paste: each sequence is one unit of its own
// bytes, none of it is typed as keys, and the keys after it still come through. Sequences with
// private markers or intermediate bytes crash the terminal library if it is given them.
TEST_F(KeyDecoderTest, SequencesOfNoKeyAreOneUnitAndTheKeysAfterThemStillCome) {
    struct Hostile {
        std::string bytes;
        std::vector<std::uint16_t> keys;  // the words of the keys typed, Enter last
    };
    const Hostile hostile_input[] = {
        {"\x1b[*C\r", {0x1C0D}},                // intermediate byte before a key's final byte
        {"\x1b[ C\r", {0x1C0D}},                //
        {"\x1b[2$\r", {0x1C0D}},                // no final byte: ends at the Enter key
        {"\x1b[?1;2$y\r", {0x1C0D}},            // a mode report
        {"\x1b[>C\r", {0x1C0D}},                // private marker before a key's final byte
        {"\x1b[<0;5;5M\r", {0x1C0D}},           // SGR mouse report
        {"\x1b\x1b[<0;5;5M\r", {0x1C0D}},       // the same with Alt
        {"\x1b\x1b[99~\r", {0x1C0D}},           // an unknown key with Alt
        {"\x1b[5~\x1b[~\r", {0x4900, 0x1C0D}},  // no number: not the number before again
        {"\x1b\x1b]0;t\x07\r", {0x1C0D}},       // a title string with Alt
        {"\x1b[0\x1b[A\r", {0x4800, 0x1C0D}},   // cut short by an Esc that begins the next key
        {"\x9b\r", {0x1C0D}},                   // an 8-bit CSI is no character
        {"\xe2\x82\r", {0x1C0D}},               // a UTF-8 character without its last byte
        {"\x1b[5555555555555555555555555u\r", {0x1C0D}},  // a number longer than any key's
    };
    for (const Hostile& hostile : hostile_input) {
        SCOPED_TRACE(::testing::PrintToString(hostile.bytes));
        feed(hostile.bytes);
        std::string bytes;
        std::vector<std::uint16_t> typed;
        InputUnit unit{};
        DecodeResult result;
        while ((result = next_unit(decoder, unit)) == DecodeResult::key ||
               (result == DecodeResult::incomplete && flush_unit(decoder, unit))) {
            bytes.append(unit.bytes, unit.byte_count);
            if (unit.is_key) typed.push_back(unit.key.word);
        }
        EXPECT_EQ(bytes, hostile.bytes);
        EXPECT_EQ(typed, hostile.keys);
    }
}

// Esc typed twice comes out as two Esc keys, and Alt with a sequence as one key.
TEST_F(KeyDecoderTest, EscTwiceIsTwoEscKeysAndAltWithASequenceOneKey) {
    feed("\x1b\x1b");
    KeyStroke key{};
    EXPECT_EQ(next_key(decoder, key), DecodeResult::incomplete);
    ASSERT_TRUE(flush_key(decoder, key));
    EXPECT_EQ(key.word, 0x011B);
    ASSERT_TRUE(flush_key(decoder, key));
    EXPECT_EQ(key.word, 0x011B);
    feed("\x1b\x1b[A");
    EXPECT_EQ(keys(), (std::vector<KeyStroke>{{0x9800, alt}}));
}

TEST_F(KeyDecoderTest, TakesNoMoreInputThanItHasRoomFor) {
    const std::size_t room = key_decoder_room(decoder);
    const std::string flood(room + 10, 'k');
    EXPECT_EQ(feed_key_decoder(decoder, flood.data(), flood.size()), room);
    EXPECT_EQ(key_decoder_room(decoder), 0u);
    EXPECT_EQ(keys().size(), room);
}

}  // namespace
}  // namespace tolm

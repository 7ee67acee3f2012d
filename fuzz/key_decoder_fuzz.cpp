// Terminal input from the fuzzer through the key decoder, fed in pieces as reads from the terminal
// would bring it. Every input byte must come back in exactly one decoded unit, in order, and the
// keys among the units must be the keys the plain key reading gives for the same input.
//
// Input: the first byte sets the piece length (1 to 16 bytes); the rest is the terminal's input.
// After each piece the decoder is drained; an incomplete sequence is flushed, as when no more
// input follows in time, every other piece and at the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"

using namespace tolm;

namespace {

std::string hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, " %02x", static_cast<unsigned char>(c));
        out += two;
    }
    return out;
}

struct Decoded {
    std::string bytes;  // the bytes of every unit, in order
    std::vector<KeyStroke> keys;
};

void take_unit(const InputUnit& unit, Decoded& out) {
    out.bytes.append(unit.bytes, unit.byte_count);
    if (unit.is_key) out.keys.push_back(unit.key);
}

void drain_units(KeyDecoder& decoder, bool flush, Decoded& out) {
    InputUnit unit;
    for (;;) {
        const DecodeResult result = next_unit(decoder, unit);
        if (result == DecodeResult::key) {
            take_unit(unit, out);
        } else if (result == DecodeResult::incomplete && flush && flush_unit(decoder, unit)) {
            take_unit(unit, out);
        } else {
            return;
        }
    }
}

void drain_keys(KeyDecoder& decoder, bool flush, Decoded& out) {
    KeyStroke key;
    for (;;) {
        const DecodeResult result = next_key(decoder, key);
        if (result == DecodeResult::key) {
            out.keys.push_back(key);
        } else if (result == DecodeResult::incomplete && flush && flush_key(decoder, key)) {
            out.keys.push_back(key);
        } else {
            return;
        }
    }
}

// Feeds input in pieces of piece bytes, draining with drain after each; returns what it decoded.
template <typename Drain>
Decoded decode(const char* input, std::size_t size, std::size_t piece, Drain drain) {
    // Opened once: reading the terminal description costs more than a run. Every run leaves it
    // with no input, as checked below.
    static KeyDecoder decoder;
    static const bool opened = open_key_decoder(decoder, "xterm");
    if (!opened) fuzz::broken("the key decoder does not open");
    Decoded out;
    std::size_t at = 0;
    bool was_full = false;
    for (std::size_t round = 0; at < size; ++round) {
        const std::size_t room = key_decoder_room(decoder);
        if (room == 0 && was_full) fuzz::broken("the decoder stays full after a flush");
        was_full = room == 0;
        std::size_t count = std::min(piece, size - at);
        if (count > room) count = room;
        if (feed_key_decoder(decoder, input + at, count) != count) {
            fuzz::broken("the decoder takes fewer bytes than it has room for");
        }
        at += count;
        drain(decoder, round % 2 == 1 || count == 0, out);
    }
    drain(decoder, true, out);
    if (key_decoder_room(decoder) != key_decoder_capacity) {
        fuzz::broken("input is left after the last flush");
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const char* input = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    const Decoded units = decode(input, length, piece, drain_units);
    if (units.bytes != std::string(input, length)) {
        fuzz::broken("the decoded units give" + hex(units.bytes) + " for the input" +
                     hex(std::string(input, length)));
    }
    const Decoded keys = decode(input, length, piece, drain_keys);
    if (keys.keys.size() != units.keys.size() ||
        !std::equal(keys.keys.begin(), keys.keys.end(), units.keys.begin())) {
        fuzz::broken("the units and the key reading decode different keys");
    }
    return 0;
}

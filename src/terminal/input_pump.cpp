/*
 * Moves terminal bytes into the key decoder and keys out of it, forcing out an incomplete sequence
 * once it has waited the decoder's wait time. read_input fills the decoder while input_poll_fd
 * gives a descriptor; next_input_key or next_input_unit drain it; input_timeout_ms tells a poll
 * how long it may sleep. incomplete_since is -1 while nothing waits and is set by the first
 * incomplete result.
 */
#include "terminal/input_pump.h"

#include <unistd.h>

#include <cerrno>

#include "terminal/terminal_guard.h"

namespace tolm {

namespace {

constexpr std::int64_t poll_interval_ms = 10;

// For a decoder holding an incomplete sequence: true once it has waited long enough to be taken
// as it stands.
bool incomplete_is_due(InputPump& pump) {
    const std::int64_t now = monotonic_ms();
    if (pump.incomplete_since < 0) pump.incomplete_since = now;
    if (now - pump.incomplete_since < key_decoder_wait_ms(pump.decoder)) return false;
    // Reset so that the next incomplete sequence gets its own full wait.
    pump.incomplete_since = -1;
    return true;
}

}  // namespace

Status open_input_pump(InputPump& pump, int input_fd, const char* term, int escape_wait_ms) {
    if (!open_key_decoder(pump.decoder, term, escape_wait_ms)) {
        return failure("cannot set up the terminal libraries");
    }
    pump.input_fd = input_fd;
    pump.incomplete_since = -1;
    pump.last_poll = 0;
    pump.closed = false;
    return success();
}

void close_input_pump(InputPump& pump) {
    close_key_decoder(pump.decoder);
}

int input_poll_fd(const InputPump& pump) {
    // With a full decoder a read could take nothing, so the poll would wake at once over and over
    // until keys are drained.
    return pump.closed || key_decoder_room(pump.decoder) == 0 ? -1 : pump.input_fd;
}

void read_input(InputPump& pump) {
    char bytes[key_decoder_capacity];
    std::size_t room = key_decoder_room(pump.decoder);
    if (room > sizeof bytes) room = sizeof bytes;
    if (room == 0) return;
    const ssize_t got = read(pump.input_fd, bytes, room);
    // Nothing was read this time, but the input has not ended.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
        pump.closed = true;
        return;
    }
    feed_key_decoder(pump.decoder, bytes, static_cast<std::size_t>(got));
}

bool next_input_key(InputPump& pump, KeyStroke& key) {
    const DecodeResult result = next_key(pump.decoder, key);
    if (result != DecodeResult::incomplete) {
        pump.incomplete_since = -1;
        return result == DecodeResult::key;
    }
    // Before the wait is over this returns false and the clock keeps running from its first start.
    return incomplete_is_due(pump) && flush_key(pump.decoder, key);
}

bool next_input_unit(InputPump& pump, InputUnit& unit) {
    const DecodeResult result = next_unit(pump.decoder, unit);
    if (result != DecodeResult::incomplete) {
        pump.incomplete_since = -1;
        return result == DecodeResult::key;
    }
    return incomplete_is_due(pump) && flush_unit(pump.decoder, unit);
}

int input_timeout_ms(const InputPump& pump) {
    if (pump.incomplete_since < 0) return -1;
    const std::int64_t left =
        pump.incomplete_since + key_decoder_wait_ms(pump.decoder) - monotonic_ms();
    // An overdue sequence gives 0, so the poll returns at once.
    return left > 0 ? static_cast<int>(left) : 0;
}

bool keyboard_poll_due(InputPump& pump) {
    const std::int64_t now = monotonic_ms();
    if (now - pump.last_poll < poll_interval_ms) return false;
    pump.last_poll = now;
    return true;
}

}  // namespace tolm

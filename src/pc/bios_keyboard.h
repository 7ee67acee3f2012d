// The emulated BIOS keyboard service (INT 16h) over a queue of typed keys.
//
// A key is a BIOS key word (scan code in the high byte, character in the low byte) with the shift
// flags that held when it was typed. Functions: 00h waits for a key and takes it, 01h reports in
// the zero flag whether a key waits and shows it without taking it, 02h gives the shift flags of
// the key 00h took last. Whoever types (the terminal, a test) puts keys in with push_key; when
// the queue is empty, 00h and 01h ask the keyboard feed, if one is set, for more.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

struct Pc;
struct CpuRegisters;

// Shift flag bits as the BIOS reports them.
inline constexpr std::uint8_t shift_right = 0x01;
inline constexpr std::uint8_t shift_left = 0x02;
inline constexpr std::uint8_t shift_ctrl = 0x04;
inline constexpr std::uint8_t shift_alt = 0x08;

// The INT 16h functions, in AH.
namespace keyboard_function {
inline constexpr std::uint8_t read_key = 0x00;
inline constexpr std::uint8_t peek_key = 0x01;
inline constexpr std::uint8_t shift_flags = 0x02;
}  // namespace keyboard_function

struct KeyStroke {
    std::uint16_t word;
    std::uint8_t shift_flags;
};

inline bool operator==(KeyStroke a, KeyStroke b) {
    return a.word == b.word && a.shift_flags == b.shift_flags;
}

// The BIOS type-ahead buffer holds 15 keys.
inline constexpr std::size_t key_queue_capacity = 15;

// Called by 00h on an empty queue with wait true (it must return with a key in the queue, else
// the read gives 0), and by 01h with wait false (it may add keys that are ready, or none).
using KeyboardFeed = void (*)(Pc& pc, bool wait, void* context);

struct BiosKeyboard {
    KeyStroke queue[key_queue_capacity];
    std::size_t first;
    std::size_t count;
    // Shift flags of the key 00h took last.
    std::uint8_t shift_flags;
    KeyboardFeed feed;
    void* feed_context;
    // Reads by 00h that found no key and no feed to wait on; each returned 0.
    std::uint32_t starved_reads;
};

// Empties the queue, clears the flags and removes the feed.
void reset_bios_keyboard(Pc& pc);

// Types a key; false (the key is lost, as on a PC) when the queue is full.
bool push_key(Pc& pc, KeyStroke key);

// Number of keys waiting.
std::size_t queued_keys(const Pc& pc);

// The INT 16h service; installed at rom_keyboard_entry.
void bios_keyboard_service(Pc& pc, CpuRegisters& registers, void* context);

}  // namespace tolm

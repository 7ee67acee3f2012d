/*
 * Keeps the emulated INT 16h keyboard in pc.keyboard as a ring of key_queue_capacity strokes.
 * push_key writes at first + count, modulo the capacity, and take_key removes at first, so count
 * stays between 0 and the capacity. bios_keyboard_service dispatches on AH. Reads and peeks call
 * the optional feed before looking at the queue, so a host can supply keys only when they are
 * asked for.
 */
#include "pc/bios_keyboard.h"

#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {

namespace {

KeyStroke take_key(BiosKeyboard& keyboard) {
    const KeyStroke key = keyboard.queue[keyboard.first];
    // The head wraps: with first 14 and a capacity of 15, the next head is slot 0.
    keyboard.first = (keyboard.first + 1) % key_queue_capacity;
    --keyboard.count;
    return key;
}

void wait_for_key(Pc& pc, CpuRegisters& registers) {
    BiosKeyboard& keyboard = pc.keyboard;
    // Only an empty queue asks the feed, with wait true. If the feed still adds nothing, count
    // stays 0 and the read is counted as starved, returning AX 0.
    if (keyboard.count == 0 && keyboard.feed != nullptr) {
        keyboard.feed(pc, true, keyboard.feed_context);
    }
    if (keyboard.count == 0) {
        ++keyboard.starved_reads;
        registers.ax = 0;
        return;
    }
    const KeyStroke key = take_key(keyboard);
    // Kept so that 02h reports the flags of the key just taken, not those of keys still queued.
    keyboard.shift_flags = key.shift_flags;
    registers.ax = key.word;
}

void peek_key(Pc& pc, CpuRegisters& registers) {
    BiosKeyboard& keyboard = pc.keyboard;
    // Unlike 00h, 01h asks the feed even when keys already wait, and passes wait false.
    if (keyboard.feed != nullptr) keyboard.feed(pc, false, keyboard.feed_context);
    registers.zero = keyboard.count == 0;
    if (!registers.zero) registers.ax = keyboard.queue[keyboard.first].word;
}

}  // namespace

void reset_bios_keyboard(Pc& pc) {
    pc.keyboard = BiosKeyboard{};
}

bool push_key(Pc& pc, KeyStroke key) {
    BiosKeyboard& keyboard = pc.keyboard;
    if (keyboard.count == key_queue_capacity) return false;
    keyboard.queue[(keyboard.first + keyboard.count) % key_queue_capacity] = key;
    ++keyboard.count;
    return true;
}

std::size_t queued_keys(const Pc& pc) {
    return pc.keyboard.count;
}

void bios_keyboard_service(Pc& pc, CpuRegisters& registers, void*) {
    switch (high_byte(registers.ax)) {
        case keyboard_function::read_key:
            wait_for_key(pc, registers);
            break;
        case keyboard_function::peek_key:
            peek_key(pc, registers);
            break;
        case keyboard_function::shift_flags:
            set_low_byte(registers.ax, pc.keyboard.shift_flags);
            break;
        default:
            break;
    }
}

}  // namespace tolm

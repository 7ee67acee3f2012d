/*
 * Builds each BIOS or DOS request on a copy of the program's RegisterBlock as it stands in
 * emulated memory. The registers the request needs are overwritten, the block is stored back,
 * call_interrupt raises the interrupt, and the block is loaded again for the answer. Because each
 * request starts from the stored block, registers it does not set keep whatever an earlier call
 * left there. Every request also leaves its answer in the block, where later calls see it.
 */
#include "calls/interrupt_requests.h"

#include "calls/call_interrupt.h"
#include "pc/bios_keyboard.h"
#include "pc/dos.h"
#include "pc/interrupts.h"

namespace tolm {

namespace {

// Raises number with block in the program's register block; returns the block it came back as.
RegisterBlock call_with(Pc& pc, std::uint8_t number, const RegisterBlock& block) {
    // The order matters: the request must be in memory when the interrupt is raised, and the load
    // afterwards picks up what the interrupt changed.
    store_register_block(pc, block);
    call_interrupt(pc, number);
    return load_register_block(pc);
}

}  // namespace

CursorPosition request_cursor_position(Pc& pc) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(video_function::read_cursor, 0);
    block.bx = 0;
    block = call_with(pc, video_interrupt, block);
    // DH holds the row and DL the column.
    return CursorPosition{high_byte(block.dx), low_byte(block.dx)};
}

std::uint8_t request_video_mode(Pc& pc) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(video_function::read_mode, 0);
    // Only AL, the mode, is returned; the rest of the answer stays in the stored block.
    return low_byte(call_with(pc, video_interrupt, block).ax);
}

std::uint8_t request_dos_version(Pc& pc) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(dos_function::version, 0);
    return low_byte(call_with(pc, dos_interrupt, block).ax);
}

void request_exit(Pc& pc, std::uint8_t code) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(dos_function::exit, code);
    call_with(pc, dos_interrupt, block);
}

FarAddress request_vector(Pc& pc, std::uint8_t number) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(dos_function::get_vector, number);
    block = call_with(pc, dos_interrupt, block);
    // DOS answers with the vector's segment in ES and its offset in BX.
    return FarAddress{block.es, block.bx};
}

void request_set_vector(Pc& pc, std::uint8_t number, FarAddress handler) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(dos_function::set_vector, number);
    block.ds = handler.segment;
    block.dx = handler.offset;
    call_with(pc, dos_interrupt, block);
}

void request_stay_resident(Pc& pc, std::uint16_t paragraphs) {
    RegisterBlock block = load_register_block(pc);
    block.ax = make_word(dos_function::stay_resident, 0);
    block.dx = paragraphs;
    call_with(pc, dos_interrupt, block);
}

InstallationAnswer request_installation_check(Pc& pc, std::uint16_t ax, std::uint16_t bx) {
    RegisterBlock block = load_register_block(pc);
    block.ax = ax;
    block.bx = bx;
    block = call_with(pc, keyboard_interrupt, block);
    // All three words are returned as they came back, for the caller to compare with what a
    // resident copy would put there.
    return InstallationAnswer{block.ax, block.bx, block.cx};
}

}  // namespace tolm

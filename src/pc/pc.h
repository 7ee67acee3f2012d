// The emulated PC: memory, installed code, BIOS and DOS.
//
// One Pc is the whole machine a program runs on; a test builds a fresh one with reset_pc, types
// keys into it and reads its video memory back. Nothing here touches the host except DOS files
// and console output. A Pc is large (1 MiB of memory): keep it static or on the heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/bios_keyboard.h"
#include "pc/bios_video.h"
#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/memory.h"

namespace tolm {

struct Pc {
    Pc() = default;
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;
    ~Pc() { close_all_files(*this); }

    std::uint8_t memory[memory_size];
    InstalledHandler handlers[handler_capacity];
    std::size_t handler_count;
    BiosVideo bios_video;
    BiosKeyboard keyboard;
    Dos dos;
};

// Puts pc into its power-on state with the program's segments in place: memory cleared (the
// program writes its own initialised data), every vector at a bare IRET except INT 10h, 16h and
// 21h, which point at the emulated BIOS and DOS; video mode 3; an empty key queue and no
// keyboard feed; no open files; the data drive at "<exe_dir>/../share". Returns false when that
// path is too long (then paths without a drive letter cannot be opened).
bool reset_pc(Pc& pc, const char* exe_dir);

}  // namespace tolm

// The resident copy: the installation check, the hot key, installing the keyboard hook, and the
// hook that opens the pop-up session when the interrupted program reads Alt plus the hot key.
#pragma once

#include <cstdint>

#include "pc/memory.h"
#include "window/session.h"

namespace tolm {

struct Pc;
struct CpuRegisters;
struct ProgramState;

// The hook's variables, kept beside its code.
struct HookCells {
    std::uint8_t hook_busy;
    std::uint16_t hook_caller_ds;
    FarAddress previous_keyboard_handler;
    std::uint8_t hook_scan_code;
    std::uint8_t hook_letter;
};

// Everything the resident copy keeps: its hook's cells and what the pop-up session works on.
struct ResidentCopy {
    HookCells cells;
    ProgramState* program;
    // The rest of a word taken in the last pop-up, still to be typed into the interrupted program;
    // empty when none is left.
    const char* typing;
    // Told the word taken in a pop-up before it is typed; null for nobody.
    void (*word_taken)(const char* word, void* context);
    void* word_taken_context;
    std::uint16_t initial_stack_top;
    // The last damaged database a pop-up met, reported on the console and kept for the host.
    bool damaged_database;
};

// Where the hook's code is installed, in the program's code segment.
inline constexpr FarAddress keyboard_hook_entry{program_code_segment, 0x0100};

// Asks INT 16h whether a resident copy is installed. Returns 1 and sets letter to its hot key
// letter when one answered, else 0.
int find_resident_copy(Pc& pc, char& letter);

// Scan code of the key that types character: top-row digits give the Alt+digit codes 78h-83h;
// 24h (the J key) for a character on none of the keyboard rows.
std::uint8_t scan_code_of_letter(char character);

// Installs the keyboard hook for scan code and letter: reads the INT 16h vector, prints
// " TOLM is now resident.\n", points INT 16h at the hook and ends the program staying resident
// (INT 21h 31h, keeping the program up to its stack's top). copy must outlive the process's use
// of pc.
void go_resident(Pc& pc, ResidentCopy& copy, std::uint8_t scan_code, char letter);

// The INT 16h hook (context: the ResidentCopy). Passes everything on but function 00h; when that
// reads the hot key with Alt alone held, runs the pop-up session and answers with the key typed
// after it, read from the ROM BIOS. When the user took a word in the pop-up, the word is typed
// first: functions 00h and 01h answer with its characters' keys, one read each, before any key
// from the ROM BIOS. Answers the installation check.
void keyboard_hook(Pc& pc, CpuRegisters& registers, void* context);

}  // namespace tolm

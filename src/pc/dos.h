// The emulated DOS (INT 21h).
//
// Functions: 02h console output, 25h set vector, 30h version (5.0), 31h stay resident, 35h get
// vector, 3Dh open, 3Eh close, 3Fh read, 42h move the file position, 4Ch exit. File functions
// report failure with the carry flag set and a DOS error code in AX. Files are read-only: an open
// for writing is refused with access denied, and so is anything but a regular file (a folder, a
// device, a pipe). Handles 0 to 4 belong to the standard devices, which
// this DOS does not offer as files; files get handles 5 to 19.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/dos_path.h"

namespace tolm {

struct Pc;
struct CpuRegisters;

// The INT 21h functions, in AH.
namespace dos_function {
inline constexpr std::uint8_t console_output = 0x02;
inline constexpr std::uint8_t set_vector = 0x25;
inline constexpr std::uint8_t version = 0x30;
inline constexpr std::uint8_t stay_resident = 0x31;
inline constexpr std::uint8_t get_vector = 0x35;
inline constexpr std::uint8_t open = 0x3D;
inline constexpr std::uint8_t close = 0x3E;
inline constexpr std::uint8_t read = 0x3F;
inline constexpr std::uint8_t seek = 0x42;
inline constexpr std::uint8_t exit = 0x4C;
}  // namespace dos_function

// DOS error codes.
inline constexpr std::uint16_t dos_invalid_function = 0x01;
inline constexpr std::uint16_t dos_file_not_found = 0x02;
inline constexpr std::uint16_t dos_path_not_found = 0x03;
inline constexpr std::uint16_t dos_too_many_open_files = 0x04;
inline constexpr std::uint16_t dos_access_denied = 0x05;
inline constexpr std::uint16_t dos_invalid_handle = 0x06;
inline constexpr std::uint16_t dos_invalid_access_code = 0x0C;
inline constexpr std::uint16_t dos_seek_error = 0x19;

// The longest path DOS takes, NUL included.
inline constexpr std::size_t dos_path_capacity = 128;

inline constexpr std::size_t dos_handle_count = 20;
inline constexpr std::int16_t first_file_handle = 5;

struct DosFile {
    bool open = false;
    int host_fd = -1;
};

// How the program ended, filled in by 4Ch and 31h.
struct ProcessEnd {
    bool ended;
    bool resident;
    std::uint8_t exit_code;
    std::uint16_t resident_paragraphs;
};

using ConsoleOutput = void (*)(std::uint8_t byte, void* context);
using ProcessEndHandler = void (*)(Pc& pc, void* context);

struct Dos {
    DosFile files[dos_handle_count];
    char data_root[host_path_capacity];
    // A drive letter that stands for a host folder (0 for none), and that folder.
    char mounted_letter;
    char mounted_root[host_path_capacity];
    ProcessEnd process_end;
    // Where 02h sends its bytes; standard output unless changed.
    ConsoleOutput console_output;
    void* console_context;
    // Run by 4Ch and 31h after process_end is filled in. Without one, the call returns to its
    // caller, which a hosted program or a test then sees in process_end.
    ProcessEndHandler on_process_end;
    void* process_end_context;
};

// Closes every open file and sets the data drive root; false when the root does not fit.
bool reset_dos(Pc& pc, const char* data_root);

// Makes letter stand for the host folder root (as the data drive stands for its own); false when
// root does not fit.
bool mount_dos_drive(Pc& pc, char letter, const char* root);

// Closes the host files of every open handle.
void close_all_files(Pc& pc);

// Sends a byte to standard output.
void write_to_standard_output(std::uint8_t byte, void* context);

// The INT 21h service; installed at dos_entry.
void dos_service(Pc& pc, CpuRegisters& registers, void* context);

}  // namespace tolm

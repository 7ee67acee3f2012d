/*
 * Implements INT 21h on top of the host's POSIX file calls. dos_service decodes AH and hands file
 * work to helpers that report through succeed and fail, which set the carry flag and AX. Open
 * files live in the 20-slot pc.dos.files table, each slot holding a host descriptor. open_file
 * takes the lowest free slot from 5 upward, and close_file, read_file and seek_file find their
 * slot through file_of. Paths are copied out of emulated memory and mapped below the data root or
 * the mounted folder. Process ends fill pc.dos.process_end and then call the optional handler.
 */
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {

namespace {

void succeed(CpuRegisters& registers, std::uint16_t ax) {
    registers.carry = false;
    registers.ax = ax;
}

void fail(CpuRegisters& registers, std::uint16_t error) {
    registers.carry = true;
    registers.ax = error;
}

// Handles below 5, at or above 20, or naming a closed slot all give null, which each caller
// reports as invalid handle.
DosFile* file_of(Pc& pc, std::uint16_t handle) {
    if (handle < first_file_handle || handle >= dos_handle_count) return nullptr;
    DosFile& file = pc.dos.files[handle];
    return file.open ? &file : nullptr;
}

// The error for a path that could not be opened: "file not found" when its folder exists.
std::uint16_t open_error(int error, const char* host_path) {
    // Running out of descriptors maps to too many open files, and a bad or overlong component to
    // path not found. Any failure other than a missing entry becomes access denied.
    if (error == EMFILE || error == ENFILE) return dos_too_many_open_files;
    if (error == ENOTDIR || error == ENAMETOOLONG) return dos_path_not_found;
    if (error != ENOENT) return dos_access_denied;
    // For a missing entry the parent folder is probed: for "/d/x/f" it checks "/d/x", and a
    // missing "/d/x" turns the error into path not found.
    char folder[host_path_capacity];
    std::strncpy(folder, host_path, sizeof folder - 1);
    folder[sizeof folder - 1] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) return dos_file_not_found;
    // For "/f" the cut falls after the slash, so the root "/" is checked instead of an empty
    // string.
    if (slash == folder) ++slash;
    *slash = '\0';
    struct stat status {};
    const bool folder_exists = stat(folder, &status) == 0 && S_ISDIR(status.st_mode);
    return folder_exists ? dos_file_not_found : dos_path_not_found;
}

void open_file(Pc& pc, CpuRegisters& registers) {
    char dos_path[dos_path_capacity];
    // A fixed 128 bytes are copied from DS:DX; a name with no NUL among them is refused as path
    // not found.
    copy_from_memory(pc, FarAddress{registers.ds, registers.dx}, dos_path, sizeof dos_path);
    if (std::memchr(dos_path, '\0', sizeof dos_path) == nullptr) {
        fail(registers, dos_path_not_found);
        return;
    }
    // Only the low three bits of AL choose the access, so bits above them are ignored. 1 and 2 ask
    // to write and are denied; 3 to 7 are invalid access codes.
    const std::uint8_t access = low_byte(registers.ax) & 0x07;
    if (access == 1 || access == 2) {
        fail(registers, dos_access_denied);
        return;
    }
    if (access != 0) {
        fail(registers, dos_invalid_access_code);
        return;
    }
    char host_path[host_path_capacity];
    if (!map_dos_path(dos_path, pc.dos.data_root, host_path, sizeof host_path,
                      MountedDrive{pc.dos.mounted_letter, pc.dos.mounted_root})) {
        fail(registers, dos_path_not_found);
        return;
    }
    // Takes the lowest free slot from 5; with all 15 file slots in use the open fails.
    std::size_t handle = first_file_handle;
    while (handle < dos_handle_count && pc.dos.files[handle].open) ++handle;
    if (handle == dos_handle_count) {
        fail(registers, dos_too_many_open_files);
        return;
    }
    // Without blocking, so that a FIFO cannot hang the open; it is refused below.
    const int fd = open(host_path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(registers, open_error(errno, host_path));
        return;
    }
    struct stat status {};
    // A folder or device that opened is refused here, and its descriptor is closed first so it is
    // not leaked.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        fail(registers, dos_access_denied);
        return;
    }
    pc.dos.files[handle] = DosFile{true, fd};
    // The handle is below 20, so it fits AX.
    succeed(registers, static_cast<std::uint16_t>(handle));
}

void close_file(Pc& pc, CpuRegisters& registers) {
    DosFile* file = file_of(pc, registers.bx);
    if (file == nullptr) {
        fail(registers, dos_invalid_handle);
        return;
    }
    // The result of close is not checked; the slot is freed either way.
    close(file->host_fd);
    *file = DosFile{false, -1};
    // AX keeps the value it had.
    succeed(registers, registers.ax);
}

// Reads into emulated memory at DS:DX; the area follows linear addresses and wraps at 1 MiB.
void read_file(Pc& pc, CpuRegisters& registers) {
    DosFile* file = file_of(pc, registers.bx);
    if (file == nullptr) {
        fail(registers, dos_invalid_handle);
        return;
    }
    // CX asks for up to 65535 bytes. The loop goes on until that many are read, the file ends, or
    // an error occurs.
    std::size_t wanted = registers.cx;
    std::size_t done = 0;
    std::uint32_t at = linear_address(FarAddress{registers.ds, registers.dx});
    while (wanted > 0) {
        // A piece never runs past the top of memory. With at FFFF0h and CX 40h, the first piece is
        // 10h bytes; at then wraps to 0 for the remaining 30h.
        const std::size_t piece = wanted < memory_size - at ? wanted : memory_size - at;
        const ssize_t got = read(file->host_fd, pc.memory + at, piece);
        // An interrupted read is simply retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // An error after some bytes still succeeds with the count read so far; only an error
            // before the first byte fails the call.
            if (done == 0) {
                fail(registers, dos_access_denied);
                return;
            }
            break;
        }
        // End of file ends the read early; an AX smaller than CX is how the caller sees it.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        wanted -= static_cast<std::size_t>(got);
        at = (at + static_cast<std::uint32_t>(got)) & (memory_size - 1);
    }
    // done never exceeds CX, so the cast loses nothing.
    succeed(registers, static_cast<std::uint16_t>(done));
}

void seek_file(Pc& pc, CpuRegisters& registers) {
    DosFile* file = file_of(pc, registers.bx);
    if (file == nullptr) {
        fail(registers, dos_invalid_handle);
        return;
    }
    const std::uint8_t origin = low_byte(registers.ax);
    // 0 is the start, 1 the current position and 2 the end; any other AL is reported as invalid
    // function.
    if (origin > 2) {
        fail(registers, dos_invalid_function);
        return;
    }
    // CX holds the high word and DX the low word.
    const std::uint32_t distance = (static_cast<std::uint32_t>(registers.cx) << 16) | registers.dx;
    // From the start the distance is a position; from elsewhere it may be negative.
    const off_t offset = origin == 0 ? static_cast<off_t>(distance)
                                     : static_cast<off_t>(static_cast<std::int32_t>(distance));
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = lseek(file->host_fd, offset, whence);
    // lseek fails on a move before the start. A position past FFFFFFFFh cannot be returned in
    // DX:AX. Both report seek error.
    if (position < 0 || position > static_cast<off_t>(0xFFFFFFFF)) {
        fail(registers, dos_seek_error);
        return;
    }
    const auto result = static_cast<std::uint32_t>(position);
    // Position 12345h comes back as DX 1 and AX 2345h.
    registers.dx = static_cast<std::uint16_t>(result >> 16);
    succeed(registers, static_cast<std::uint16_t>(result & 0xFFFF));
}

// How a process ends: gone (4Ch), or staying resident with DX paragraphs kept (31h).
enum class EndKind { exit, stay_resident };

void end_process(Pc& pc, CpuRegisters& registers, EndKind kind) {
    const bool resident = kind == EndKind::stay_resident;
    // AL is the exit code. DX paragraphs are recorded only for 31h; 4Ch records 0.
    pc.dos.process_end = ProcessEnd{true, resident, low_byte(registers.ax),
                                    resident ? registers.dx : std::uint16_t{0}};
    // Without a handler the service returns to its caller normally.
    if (pc.dos.on_process_end != nullptr) pc.dos.on_process_end(pc, pc.dos.process_end_context);
}

}  // namespace

bool reset_dos(Pc& pc, const char* data_root) {
    // Files from an earlier run are closed before any state is reset.
    close_all_files(pc);
    Dos& dos = pc.dos;
    dos.process_end = ProcessEnd{};
    dos.console_output = write_to_standard_output;
    dos.console_context = nullptr;
    dos.on_process_end = nullptr;
    dos.process_end_context = nullptr;
    dos.mounted_letter = 0;
    dos.mounted_root[0] = '\0';
    const std::size_t length = std::strlen(data_root);
    // A root that does not fit with its NUL leaves data_root empty and returns false; the other
    // fields have already been reset.
    if (length >= sizeof dos.data_root) {
        dos.data_root[0] = '\0';
        return false;
    }
    std::memcpy(dos.data_root, data_root, length + 1);
    return true;
}

bool mount_dos_drive(Pc& pc, char letter, const char* root) {
    const std::size_t length = std::strlen(root);
    // A root that is too long leaves the previous mount in place.
    if (length >= sizeof pc.dos.mounted_root) return false;
    std::memcpy(pc.dos.mounted_root, root, length + 1);
    pc.dos.mounted_letter = letter;
    return true;
}

void close_all_files(Pc& pc) {
    for (DosFile& file : pc.dos.files) {
        if (file.open) close(file.host_fd);
        // Every slot is reset, whether or not it was open.
        file = DosFile{false, -1};
    }
}

void write_to_standard_output(std::uint8_t byte, void*) {
    // Only an interrupted write is retried; on any other error the byte is dropped.
    while (write(STDOUT_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

void dos_service(Pc& pc, CpuRegisters& registers, void*) {
    const std::uint8_t function = high_byte(registers.ax);
    switch (function) {
        case dos_function::console_output:
            // DL goes to the console callback, and AL is set to that byte.
            pc.dos.console_output(low_byte(registers.dx), pc.dos.console_context);
            set_low_byte(registers.ax, low_byte(registers.dx));
            break;
        case dos_function::set_vector:
            set_vector(pc, low_byte(registers.ax), FarAddress{registers.ds, registers.dx});
            break;
        case dos_function::version:
            // AL 5 and AH 0 report version 5.0; BX and CX are zeroed.
            registers.ax = make_word(0, 5);
            registers.bx = 0;
            registers.cx = 0;
            break;
        case dos_function::stay_resident:
            end_process(pc, registers, EndKind::stay_resident);
            break;
        case dos_function::get_vector: {
            const FarAddress vector = get_vector(pc, low_byte(registers.ax));
            // The vector comes back in ES:BX.
            registers.es = vector.segment;
            registers.bx = vector.offset;
            break;
        }
        case dos_function::open:
            open_file(pc, registers);
            break;
        case dos_function::close:
            close_file(pc, registers);
            break;
        case dos_function::read:
            read_file(pc, registers);
            break;
        case dos_function::seek:
            seek_file(pc, registers);
            break;
        case dos_function::exit:
            end_process(pc, registers, EndKind::exit);
            break;
        default:
            // Any AH not handled above sets the carry flag with invalid function.
            fail(registers, dos_invalid_function);
            break;
    }
}

}  // namespace tolm

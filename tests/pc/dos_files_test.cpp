/*
 * Exercises the emulated INT 21h service. Files are opened, read, moved in and closed on host
 * files, both through the dos_open, dos_read, dos_seek and dos_close helpers and through raw
 * register calls. The version, vector, process-end and unknown-function calls are checked too. The
 * DosFiles fixture builds a temporary bin/ program folder beside share/, which holds 1000 known
 * bytes in tolm/tolm.dat, and resets the Pc from bin/, so paths without a drive letter are found
 * under share/. Failures show as carry set with the DOS error code in AX.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_interrupt.h"
#include "calls/dos_file.h"
#include "pc/dos.h"
#include "pc/interrupts.h"
#include "pc/memory.h"
#include "support/files.h"
#include "support/fresh_pc.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;

// A program folder bin/ beside its data drive share/, which holds tolm/tolm.dat.
class DosFiles : public ::testing::Test {
  protected:
    // Every member is initialised before this body runs, so root is already set.
    DosFiles() {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "share" / "tolm");
        // i*13 % 256 gives bytes that vary with their offset, so a read from the wrong place shows
        // up; for example, byte 70 is 910 % 256 = 142.
        for (int i = 0; i < 1000; ++i) content.push_back(static_cast<char>(i * 13 % 256));
        write_file(root / "share" / "tolm" / "tolm.dat",
                   std::string_view(content.data(), content.size()));
        reset_pc(pc, (root / "bin").c_str());
    }
    // The body runs before any member is destroyed, so every handle is closed while the Pc and the
    // temporary folder still exist.
    ~DosFiles() override { close_all_files(pc); }

    // INT 21h with the path in the program's data segment.
    CpuRegisters open_call(const std::string& path, std::uint8_t access = 0) {
        // The path and its NUL go to offset 100h of the data segment; AH 3Dh opens, AL is the
        // access mode and DS:DX points at the path.
        copy_to_memory(pc, FarAddress{program_data_segment, 0x100}, path.c_str(), path.size() + 1);
        CpuRegisters registers{};
        registers.ax = make_word(0x3D, access);
        registers.ds = program_data_segment;
        registers.dx = 0x100;
        raise_interrupt(pc, 0x21, registers);
        return registers;
    }
    CpuRegisters call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                      std::uint16_t dx = 0, std::uint16_t ds = program_data_segment) {
        CpuRegisters registers{};
        registers.ax = ax;
        registers.bx = bx;
        registers.cx = cx;
        registers.dx = dx;
        registers.ds = ds;
        raise_interrupt(pc, 0x21, registers);
        return registers;
    }
    // Builds "C:" followed by the absolute host path.
    std::string host(const char* name) const { return "C:" + (root / name).string(); }

    const TempFolder temp_folder{"dos"};
    fs::path root = temp_folder.path();
    std::vector<char> content;
    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    // Bound to the object holder owns; holder is declared first, so it is initialised before this
    // reference.
    Pc& pc = *holder;
};

TEST_F(DosFiles, ReadsTheDataDriveThroughOpenSeekReadAndClose) {
    const std::int16_t handle = dos_open(pc, "\\tolm\\tolm.dat");
    // The first open in a fresh Pc gets the lowest file handle.
    ASSERT_EQ(handle, first_file_handle);
    char buffer[300];
    ASSERT_EQ(dos_seek(pc, handle, 70, 0), 70);
    ASSERT_EQ(dos_read(pc, handle, buffer, 20), 20);
    EXPECT_EQ(std::string(buffer, 20), std::string(content.data() + 70, 20));
    // From the current position, backwards as the scan steps back one slot.
    ASSERT_EQ(dos_seek(pc, handle, -30, 1), 60);
    ASSERT_EQ(dos_read(pc, handle, buffer, 30), 30);
    EXPECT_EQ(std::string(buffer, 30), std::string(content.data() + 60, 30));
    // A read across the end gives what is left, then 0.
    ASSERT_EQ(dos_seek(pc, handle, 900, 0), 900);
    // The file has 1000 bytes, so from 900 only 100 remain.
    EXPECT_EQ(dos_read(pc, handle, buffer, 300), 100);
    EXPECT_EQ(std::string(buffer, 100), std::string(content.data() + 900, 100));
    EXPECT_EQ(dos_read(pc, handle, buffer, 300), 0);
    EXPECT_EQ(dos_close(pc, handle), 0);
    // Once a handle is closed, closing, reading or seeking on it again fails with -1.
    EXPECT_EQ(dos_close(pc, handle), -1);
    EXPECT_EQ(dos_read(pc, handle, buffer, 1), -1);
    EXPECT_EQ(dos_seek(pc, handle, 0, 0), -1);
}

TEST_F(DosFiles, ReadLandsInEmulatedMemoryAtDsDx) {
    const std::int16_t handle = dos_open(pc, "tolm/tolm.dat");
    ASSERT_GE(handle, first_file_handle);
    // AH 3Fh reads CX=16 bytes from handle BX into DS:DX, here the data segment at offset 200h.
    const CpuRegisters read = call(0x3F00, static_cast<std::uint16_t>(handle), 16, 0x0200);
    EXPECT_FALSE(read.carry);
    EXPECT_EQ(read.ax, 16);
    std::vector<char> landed(17);
    copy_from_memory(pc, FarAddress{program_data_segment, 0x200}, landed.data(), 17);
    EXPECT_EQ(std::string(landed.data(), 16), std::string(content.data(), 16));
    // The 17th byte is still 0, so the read wrote exactly CX bytes.
    EXPECT_EQ(landed[16], 0);
    // AX 4201h moves by CX:DX = 0 from the current position and returns the new position in DX:AX,
    // here 16.
    const CpuRegisters seek = call(0x4201, static_cast<std::uint16_t>(handle), 0, 0);
    EXPECT_EQ(seek.ax, 16);
    EXPECT_EQ(seek.dx, 0);
}

TEST_F(DosFiles, FileCallsLeaveTheRegisterBlockAlone) {
    // AX and DS are given values the file calls must leave unchanged.
    store_register_block(pc, RegisterBlock{1, 1, 0x1234, 0, 0, 0, 0, 0, 0, 0xFFFF});
    const std::int16_t handle = dos_open(pc, "\\tolm\\tolm.dat");
    char buffer[4];
    dos_read(pc, handle, buffer, 4);
    dos_close(pc, handle);
    EXPECT_EQ(load_register_block(pc).ax, 0x1234);
    EXPECT_EQ(load_register_block(pc).ds, 0xFFFF);
}

TEST_F(DosFiles, PathsWithADriveLetterNameTheHostFileSystem) {
    const std::string path = host("share/tolm/tolm.dat");
    std::string dos_path = path;
    // Turns the host separators into DOS backslashes, keeping the drive letter.
    for (char& c : dos_path) {
        if (c == '/') c = '\\';
    }
    const std::int16_t handle = dos_open(pc, dos_path.c_str());
    ASSERT_GE(handle, first_file_handle);
    char first = 0;
    EXPECT_EQ(dos_read(pc, handle, &first, 1), 1);
    EXPECT_EQ(first, content[0]);
}

TEST_F(DosFiles, FailuresSetTheCarryFlagAndTheDosErrorCode) {
    // A FIFO is not a regular file, and opening it must be refused.
    ASSERT_EQ(mkfifo((root / "share" / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::uint8_t access;
        std::uint16_t error;
    };
    // A missing file gives file not found. A missing folder, a file used as a folder, a ".." above
    // the root and a missing host folder give path not found. A folder, a device, a FIFO and write
    // access (1 or 2) give access denied. Access 3 is an invalid code.
    const Case cases[] = {
        {"\\tolm\\missing.dat", 0, dos_file_not_found},
        {"\\nothere\\tolm.dat", 0, dos_path_not_found},
        {"\\tolm\\tolm.dat\\x", 0, dos_path_not_found},
        {"\\tolm", 0, dos_access_denied},
        {"C:/dev/null", 0, dos_access_denied},
        {host("share/fifo"), 0, dos_access_denied},
        {"\\tolm\\tolm.dat", 1, dos_access_denied},
        {"\\tolm\\tolm.dat", 2, dos_access_denied},
        {"\\tolm\\tolm.dat", 3, dos_invalid_access_code},
        {"\\..\\share\\tolm\\tolm.dat", 0, dos_path_not_found},
        {host("share/nothere/x"), 0, dos_path_not_found},
    };
    for (const Case& c : cases) {
        const CpuRegisters registers = open_call(c.path, c.access);
        EXPECT_TRUE(registers.carry) << c.path;
        EXPECT_EQ(registers.ax, c.error) << c.path << " access " << int{c.access};
    }
    const std::int16_t handle = dos_open(pc, "\\tolm\\tolm.dat");
    // AL 3 is not a seek origin, so the call is refused as an invalid function.
    EXPECT_EQ(call(0x4203, static_cast<std::uint16_t>(handle)).ax, dos_invalid_function);
    // CX:DX FFFF:FFF0 is -16 from position 0, which lies before the file start.
    const CpuRegisters before_start =
        call(0x4201, static_cast<std::uint16_t>(handle), 0xFFFF, 0xFFF0);
    EXPECT_TRUE(before_start.carry);
    EXPECT_EQ(before_start.ax, dos_seek_error);
    // Each of these values fails as a handle for read, close and seek alike.
    for (const std::uint16_t bad : {0, 4, 9, 20, 0xFFFF}) {
        EXPECT_EQ(call(0x3F00, bad, 1, 0).ax, dos_invalid_handle);
        EXPECT_EQ(call(0x3E00, bad).ax, dos_invalid_handle);
        EXPECT_EQ(call(0x4200, bad).ax, dos_invalid_handle);
    }
    // Origin 2 counts from the end.
    EXPECT_EQ(dos_seek(pc, handle, 0, 2), 1000);  // from the end: the file's size
    // The helper turns the refused origin 3 into -1.
    EXPECT_EQ(dos_seek(pc, handle, 0, 3), -1);
}

TEST_F(DosFiles, APathWithoutItsNulWithinTheDosLimitIsRefused) {
    // A path that fills dos_path_capacity leaves no room for its NUL, and is refused through
    // registers and through the helper.
    const std::string long_path(dos_path_capacity, 'a');
    const CpuRegisters registers = open_call(long_path);
    EXPECT_TRUE(registers.carry);
    EXPECT_EQ(registers.ax, dos_path_not_found);
    EXPECT_EQ(dos_open(pc, long_path.c_str()), -1);
}

TEST_F(DosFiles, HandlesRunOutAfterFifteenOpenFiles) {
    std::vector<std::int16_t> handles;
    // Handles are given out in order from first_file_handle until the table is full.
    for (std::size_t i = first_file_handle; i < dos_handle_count; ++i) {
        handles.push_back(dos_open(pc, "\\tolm\\tolm.dat"));
        EXPECT_EQ(handles.back(), static_cast<std::int16_t>(i));
    }
    const CpuRegisters refused = open_call("\\tolm\\tolm.dat");
    EXPECT_TRUE(refused.carry);
    EXPECT_EQ(refused.ax, dos_too_many_open_files);
    EXPECT_EQ(dos_close(pc, handles[3]), 0);
    // The handle freed by the close is the one the next open gets.
    EXPECT_EQ(dos_open(pc, "\\tolm\\tolm.dat"), handles[3]);
}

TEST_F(DosFiles, ReadingIntoTheTopOfMemoryWrapsToItsStart) {
    const std::int16_t handle = dos_open(pc, "\\tolm\\tolm.dat");
    // DS F000h, DX FFFCh, eight bytes.
    const CpuRegisters read = call(0x3F00, static_cast<std::uint16_t>(handle), 8, 0xFFFC, 0xF000);
    EXPECT_EQ(read.ax, 8);
    // F000:FFFC is linear FFFFCh: four bytes fit below 1 MiB, the rest go to 00000h.
    EXPECT_EQ(static_cast<char>(pc.memory[0xFFFFC]), content[0]);
    EXPECT_EQ(static_cast<char>(pc.memory[0xFFFFF]), content[3]);
    EXPECT_EQ(static_cast<char>(pc.memory[0x00000]), content[4]);
    EXPECT_EQ(static_cast<char>(pc.memory[0x00003]), content[7]);
}

using Dos = FreshPc;

// Function 30h returns the major version in AL and the minor in AH: 5.0.
TEST_F(Dos, VersionIsFiveAndVectorsAreReadAndSet) {
    CpuRegisters registers{};
    registers.ax = 0x3000;
    raise_interrupt(pc, 0x21, registers);
    EXPECT_EQ(low_byte(registers.ax), 5);
    EXPECT_EQ(high_byte(registers.ax), 0);

    registers = CpuRegisters{};
    // Function 25h points vector AL=60h at DS:DX; function 35h returns it in ES:BX.
    registers.ax = 0x2560;
    registers.ds = 0x1234;
    registers.dx = 0x5678;
    raise_interrupt(pc, 0x21, registers);
    registers = CpuRegisters{};
    registers.ax = 0x3560;
    raise_interrupt(pc, 0x21, registers);
    EXPECT_EQ(registers.es, 0x1234);
    EXPECT_EQ(registers.bx, 0x5678);
}

struct Ends {
    int calls = 0;
    ProcessEnd seen{};
};

TEST_F(Dos, ExitAndStayResidentAreRecordedAndReported) {
    Ends ends;
    // A lambda without captures converts to the plain function pointer the hook needs; the Ends
    // record travels through process_end_context.
    pc.dos.on_process_end = [](Pc& machine, void* context) {
        auto& e = *static_cast<Ends*>(context);
        ++e.calls;
        e.seen = machine.dos.process_end;
    };
    pc.dos.process_end_context = &ends;
    CpuRegisters registers{};
    // Function 31h ends the program and stays resident with DX paragraphs, here with exit code AL
    // 0.
    registers.ax = 0x3100;
    registers.dx = 0x0456;
    raise_interrupt(pc, 0x21, registers);
    EXPECT_EQ(ends.calls, 1);
    EXPECT_TRUE(ends.seen.ended);
    EXPECT_TRUE(ends.seen.resident);
    EXPECT_EQ(ends.seen.exit_code, 0);
    EXPECT_EQ(ends.seen.resident_paragraphs, 0x456);

    // Function 4Ch ends with exit code AL 2 and is not resident.
    registers.ax = 0x4C02;
    raise_interrupt(pc, 0x21, registers);
    EXPECT_EQ(ends.calls, 2);
    EXPECT_FALSE(ends.seen.resident);
    EXPECT_EQ(ends.seen.exit_code, 2);
}

TEST_F(Dos, UnknownFunctionsAreRefused) {
    CpuRegisters registers{};
    // Function 40h is not served here, so it fails with carry set.
    registers.ax = 0x4000;
    raise_interrupt(pc, 0x21, registers);
    EXPECT_TRUE(registers.carry);
    EXPECT_EQ(registers.ax, dos_invalid_function);
}

}  // namespace
}  // namespace tolm

#include "pc/pc.h"

#include <cstring>

namespace tolm {

namespace {

// What DOS leaves in the program segment prefix that a program reads: the INT 20h at its start
// and the segment just past the memory it may use.
void write_program_segment_prefix(Pc& pc) {
    write_word(pc, FarAddress{psp_segment, 0}, 0x20CD);
    write_word(pc, FarAddress{psp_segment, 2}, memory_top_segment);
}

}  // namespace

bool reset_pc(Pc& pc, const char* exe_dir) {
    std::memset(pc.memory, 0, sizeof pc.memory);
    pc.handler_count = 0;
    install_handler(pc, bios_video_entry, bios_video_service, nullptr);
    install_handler(pc, rom_keyboard_entry, bios_keyboard_service, nullptr);
    install_handler(pc, dos_entry, dos_service, nullptr);
    for (int number = 0; number < 256; ++number) {
        set_vector(pc, static_cast<std::uint8_t>(number), dummy_iret_entry);
    }
    set_vector(pc, video_interrupt, bios_video_entry);
    set_vector(pc, keyboard_interrupt, rom_keyboard_entry);
    set_vector(pc, dos_interrupt, dos_entry);
    write_program_segment_prefix(pc);

    reset_bios_video(pc);
    reset_bios_keyboard(pc);

    char data_root[host_path_capacity];
    const bool root_fits = data_root_for(exe_dir, data_root, sizeof data_root);
    const bool dos_ready = reset_dos(pc, root_fits ? data_root : "");
    return root_fits && dos_ready;
}

}  // namespace tolm

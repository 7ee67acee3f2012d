// The start-up routine on a fresh emulated PC whose data drive holds a small dictionary at its
// default place, \tolm\tolm.dat, and one of version 51 at \v51\tolm.dat.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "startup/command_tail.h"
#include "startup/startup.h"
#include "support/files.h"
#include "window/session_fixture.h"

namespace tolm {

class StartupTest : public SessionTest {
  protected:
    StartupTest() {
        std::vector<Byte> bytes = compile(
            {"walk	to go on foot	walks|walked|walking|walker", "cat	a pet	cats"});
        write_file(root / "share" / "tolm" / "tolm.dat", bytes);
        write_word(bytes.data() + version_offset, static_cast<std::uint16_t>(database_version + 1));
        std::filesystem::create_directories(root / "share" / "v51");
        write_file(root / "share" / "v51" / "tolm.dat", bytes);
        pc.dos.console_output = [](std::uint8_t byte, void* context) {
            static_cast<std::string*>(context)->push_back(static_cast<char>(byte));
        };
        pc.dos.console_context = &console;
    }

    // Runs the start-up routine with the arguments as the host passes them; a session only
    // counts that it ran.
    int start(const std::vector<const char*>& arguments) {
        std::vector<const char*> argv{"tolm"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        write_command_tail(pc, static_cast<int>(argv.size()), argv.data());
        return start_program(
            pc, program, state,
            [](Pc&, ProgramState&, void* context) {
                ++*static_cast<int*>(context);
                return SessionEnd::closed;
            },
            &sessions);
    }

    StartupState state{};
    std::string console;
    int sessions = 0;
};

}  // namespace tolm

// The resident host with the test hook, for tests that drive it in a real terminal.
//
// Without arguments it hosts $SHELL (with the greeting "test host ready") and ends with the
// shell's status. With "check" it does what a second copy does at start-up: installs the
// resident proxy and raises the installation check through its own INT 16h, then prints
// "resident <letter>" or "not resident", and whether the registers other than AX, BX and CL came
// back unchanged.
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/resident_link.h"
#include "host/resident_proxy.h"
#include "host/shell_host.h"
#include "host/test_hook.h"
#include "pc/interrupts.h"
#include "pc/pc.h"

namespace {

using namespace tolm;

int check(Pc& pc) {
    static ResidentProxy proxy;
    install_resident_proxy(pc, proxy);
    CpuRegisters registers{};
    registers.ax = installation_check_ax;
    registers.bx = installation_check_bx;
    registers.cx = 0x1200;
    registers.dx = 0x3456;
    registers.si = 0x789A;
    registers.di = 0xBCDE;
    raise_interrupt(pc, 0x16, registers);
    const bool kept = high_byte(registers.cx) == 0x12 && registers.dx == 0x3456 &&
                      registers.si == 0x789A && registers.di == 0xBCDE;
    if (registers.ax == installation_check_bx && registers.bx == installation_check_ax) {
        std::printf("resident %c, %s\n", low_byte(registers.cx),
                    kept ? "others kept" : "others changed");
    } else {
        std::printf("not resident, %s\n", kept ? "others kept" : "others changed");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto pc = std::make_unique<Pc>();
    reset_pc(*pc, "/nonexistent/bin");
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) return check(*pc);
    TestHook hook{};
    install_test_hook(*pc, hook);
    ShellHostOptions options;
    options.greeting = "test host ready\n";
    int status = 0;
    const Status hosted = run_shell_host(*pc, options, status);
    if (!hosted.ok) {
        std::fprintf(stderr, "tolm: %s\n", hosted.message);
        return 125;
    }
    return status;
}

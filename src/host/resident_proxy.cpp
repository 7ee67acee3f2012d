/*
 * Puts a proxy in front of pc's INT 16h that answers the installation check with the reply of the
 * resident copy named by TOLM_RESIDENT. Installing asks that copy once, then saves the old vector
 * before pointing it at the proxy. The service asks again for each check and passes every other
 * request to the saved handler.
 */
#include "host/resident_proxy.h"

#include <cstdlib>
#include <cstring>

#include "pc/interrupts.h"

namespace tolm {

bool install_resident_proxy(Pc& pc, ResidentProxy& proxy) {
    const char* path = std::getenv(resident_variable);
    if (path == nullptr) return false;
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof proxy.path) return false;
    CpuRegisters answer{};
    // The copy must answer before anything changes, so a dead or foreign socket leaves pc's vector
    // and proxy untouched.
    if (!ask_resident_copy(path, answer)) return false;
    std::memcpy(proxy.path, path, length + 1);
    proxy.previous_handler = get_vector(pc, keyboard_interrupt);
    if (!install_handler(pc, resident_proxy_entry, resident_proxy_service, &proxy)) return false;
    // Set only once the handler is installed, so a failed install never leaves the vector pointing
    // at missing code.
    set_vector(pc, keyboard_interrupt, resident_proxy_entry);
    return true;
}

void resident_proxy_service(Pc& pc, CpuRegisters& registers, void* context) {
    const ResidentProxy& proxy = *static_cast<const ResidentProxy*>(context);
    if (registers.ax == installation_check_ax && registers.bx == installation_check_bx) {
        CpuRegisters answer{};
        // Only an answer of a resident hook counts; a copy that is not resident (yet) has none.
        if (ask_resident_copy(proxy.path, answer) && answer.ax == installation_check_bx &&
            answer.bx == installation_check_ax) {
            registers.ax = answer.ax;
            registers.bx = answer.bx;
            // Only CL, the hot key letter, is taken; CH keeps the caller's value.
            set_low_byte(registers.cx, low_byte(answer.cx));
            return;
        }
    }
    run_handler_at(pc, proxy.previous_handler, registers);
}

}  // namespace tolm

// The resident copy of another process, seen through this process's own INT 16h.
//
// A process started inside the resident host's shell chains the proxy in front of its keyboard
// service: the installation check is answered by the resident copy over the resident link, so
// that the start-up routine finds it exactly as it would find a hook in its own vector; every
// other request goes on to the previous handler unchanged.
#pragma once

#include "host/resident_link.h"
#include "pc/memory.h"

namespace tolm {

struct ResidentProxy {
    char path[resident_path_capacity];
    FarAddress previous_handler;
};

// Where the proxy's code is installed.
inline constexpr FarAddress resident_proxy_entry{0x0300, 0x0010};

// When TOLM_RESIDENT names a socket at which a resident copy of this user answers, chains the
// proxy (kept in proxy, which must stay as long as pc uses it) in front of pc's INT 16h and
// returns true; else changes nothing and returns false.
bool install_resident_proxy(Pc& pc, ResidentProxy& proxy);

// The proxy's INT 16h code: the installation check gets the resident copy's answer (only AX, BX
// and CL change) when it gives one; everything else goes to the previous handler.
void resident_proxy_service(Pc& pc, CpuRegisters& registers, void* context);

}  // namespace tolm

// The resident copy, reachable from other processes of the same user.
//
// The resident host listens on a Unix socket in a private folder (mode 0700:
// $XDG_RUNTIME_DIR/tolm, else /tmp/tolm-<uid>) and names the socket to its shell in the
// environment variable TOLM_RESIDENT, so that only processes started inside that shell look for
// it. A process asks with the installation check's two sentinel words; the host raises the check
// through INT 16h of its own PC, where the resident hook answers, and sends the registers back.
// Each side makes sure that the other runs as the same user.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

namespace tolm {

struct Pc;
struct CpuRegisters;

// The installation check: INT 16h with AX = sentinel A and BX = sentinel B. A resident hook
// answers with AX and BX exchanged and its hot key letter in CL. The high bytes are no keyboard
// function, so the plain BIOS leaves such a request alone.
inline constexpr std::uint16_t installation_check_ax = 0x544F;
inline constexpr std::uint16_t installation_check_bx = 0x4C4D;

// Names the resident copy's socket in the environment of its shell.
inline constexpr char resident_variable[] = "TOLM_RESIDENT";

// Room for a socket path, as a Unix socket address holds it.
inline constexpr std::size_t resident_path_capacity = 108;

struct ResidentLink {
    int listen_fd;
    char path[resident_path_capacity];
};

// Makes (or checks) the private folder and listens on a new socket in it. A failure when the
// folder is not this user's alone or the socket cannot be made.
Status open_resident_link(ResidentLink& link);

// Stops listening and removes the socket.
void close_resident_link(ResidentLink& link);

// Removes the socket of the open link; safe in a signal handler (for a way out by a signal).
void remove_resident_socket();

// Answers the requests waiting on the link (when listen_fd is readable): each request of this
// user gets the installation check raised through INT 16h of pc and the registers it returned.
void serve_resident_link(ResidentLink& link, Pc& pc);

// Asks the resident copy listening at path for the installation check; true, with the
// registers it returned in answer (AX, BX and CX), when a process of this user answered.
bool ask_resident_copy(const char* path, CpuRegisters& answer);

}  // namespace tolm

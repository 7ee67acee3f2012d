// The resident copy, reachable from other processes of the same user.
//
// The resident host listens on a Unix socket in a private folder (mode 0700:
// $XDG_RUNTIME_DIR/tolm, else /tmp/tolm-<uid>) and names the socket to its shell in the
// environment variable TOLM_RESIDENT, so that only processes started inside that shell look for
// it. When that folder is not this user's alone (another user may have made it first), a fresh
// private folder made beside it (tolm-<uid>-XXXXXX) takes its place, with a warning. A process
// asks with the installation check's two sentinel words; the host raises the check through
// INT 16h of its own PC, where the resident hook answers, and sends the registers back. Each side
// makes sure that the other runs as the same user.
//
// The host never waits on a client: accepted connections are non-blocking, read as their bytes
// come in the host's own poll loop, and dropped when they are not complete within a deadline;
// at most resident_client_capacity are kept, the oldest making room for a new one.
#pragma once

#include <cstddef>
#include <cstdint>

struct pollfd;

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

// Connections the host keeps waiting for their request at one time.
inline constexpr int resident_client_capacity = 16;
// How long a connection has to send its whole request.
inline constexpr int resident_client_deadline_ms = 1000;
// How long a process waits for the resident copy's answer, connecting included.
inline constexpr int resident_answer_deadline_ms = 300;

// A request holds AX and BX, low byte first.
inline constexpr std::size_t resident_request_size = 4;

// A connection whose request has not come in full yet (fd -1: a free place).
struct ResidentClient {
    int fd;
    unsigned char request[resident_request_size];
    std::size_t got;
    // Monotonic milliseconds after which the connection is dropped.
    std::int64_t deadline;
    // When it was accepted, in the order of acceptance.
    std::uint64_t arrival;
};

struct ResidentLink {
    int listen_fd;
    char path[resident_path_capacity];
    ResidentClient clients[resident_client_capacity];
    std::uint64_t arrivals;
    // Why the usual folder was not used (empty when it was): for the user to see.
    char warning[320];
    // The private folder made in its place (empty when none), removed with the socket.
    char fallback_folder[resident_path_capacity];
};

// Makes (or checks) the private folder and listens on a new socket in it. When the usual folder
// is not this user's alone a new private folder beside it is used and warning says why. A
// failure when no private folder can be made or the socket cannot be made.
Status open_resident_link(ResidentLink& link);

// Stops listening, drops the waiting connections and removes the socket (and the folder made
// in place of the usual one).
void close_resident_link(ResidentLink& link);

// Removes the socket of the open link (and its fallback folder); safe in a signal handler (for a
// way out by a signal).
void remove_resident_socket();

// Accepts new connections, reads what the waiting ones sent and answers each complete request
// of this user with the installation check raised through INT 16h of pc and the registers it
// returned; drops connections past their deadline. Never waits.
void serve_resident_link(ResidentLink& link, Pc& pc);

// Puts the descriptors the link waits on (the listening socket and each waiting connection)
// into fds, for poll; returns how many (at most 1 + resident_client_capacity).
int resident_link_poll_fds(const ResidentLink& link, pollfd* fds);

// Milliseconds until the next connection's deadline, for a poll's timeout (never below 0); -1
// when no connection waits.
int resident_link_timeout_ms(const ResidentLink& link);

// Asks the resident copy listening at path for the installation check; true, with the
// registers it returned in answer (AX, BX and CX), when a process of this user answered within
// resident_answer_deadline_ms.
bool ask_resident_copy(const char* path, CpuRegisters& answer);

}  // namespace tolm

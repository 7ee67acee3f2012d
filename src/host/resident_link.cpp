#include "host/resident_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/interrupts.h"

namespace tolm {

namespace {

// A request holds AX and BX, an answer AX, BX and CX, each word low byte first.
constexpr std::size_t request_size = 4;
constexpr std::size_t answer_size = 6;

// How long either side waits for the other's bytes once connected.
constexpr int exchange_timeout_ms = 2000;

static_assert(sizeof(sockaddr_un{}.sun_path) == resident_path_capacity);

// The socket to remove on a way out by a signal.
char open_socket_path[resident_path_capacity];

void put_word(unsigned char* bytes, std::uint16_t word) {
    bytes[0] = static_cast<unsigned char>(word & 0xFF);
    bytes[1] = static_cast<unsigned char>(word >> 8);
}

std::uint16_t get_word(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool peer_is_this_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
}

// Reads exactly count bytes, waiting at most exchange_timeout_ms for each piece.
bool read_exactly(int fd, unsigned char* bytes, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, exchange_timeout_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = recv(fd, bytes + got, count - got, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool send_all(int fd, const unsigned char* bytes, std::size_t count) {
    // The peer may be gone: no SIGPIPE for that.
    return send(fd, bytes, count, MSG_NOSIGNAL) == static_cast<ssize_t>(count);
}

bool fill_address(sockaddr_un& address, const char* path) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path, length + 1);
    return true;
}

// The private folder: made with mode 0700 when missing; an existing one must be a folder (not a
// link) of this user that nobody else can enter.
Status private_folder(char* folder, std::size_t size) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    int length = 0;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        length = std::snprintf(folder, size, "%s/tolm", runtime);
    } else {
        length = std::snprintf(folder, size, "/tmp/tolm-%u", static_cast<unsigned>(geteuid()));
    }
    if (length < 0 || static_cast<std::size_t>(length) >= size) {
        return failure("the folder for the resident copy's socket is too long");
    }
    if (mkdir(folder, 0700) == 0) {
        chmod(folder, 0700);
    } else if (errno != EEXIST) {
        return failure("cannot make %s: %s", folder, std::strerror(errno));
    }
    if (lstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0) {
        return failure("%s is not a folder of this user alone (mode 0700)", folder);
    }
    return success();
}

void answer_request(int fd, Pc& pc) {
    unsigned char request[request_size];
    if (!peer_is_this_user(fd) || !read_exactly(fd, request, sizeof request)) return;
    CpuRegisters registers{};
    registers.ax = get_word(request);
    registers.bx = get_word(request + 2);
    if (registers.ax != installation_check_ax || registers.bx != installation_check_bx) return;
    raise_interrupt(pc, keyboard_interrupt, registers);
    unsigned char answer[answer_size];
    put_word(answer, registers.ax);
    put_word(answer + 2, registers.bx);
    put_word(answer + 4, registers.cx);
    send_all(fd, answer, sizeof answer);
}

}  // namespace

Status open_resident_link(ResidentLink& link) {
    link.listen_fd = -1;
    link.path[0] = '\0';
    char folder[resident_path_capacity];
    const Status made = private_folder(folder, sizeof folder);
    if (!made.ok) return made;
    const int length = std::snprintf(link.path, sizeof link.path, "%s/resident-%ld", folder,
                                     static_cast<long>(getpid()));
    sockaddr_un address{};
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof link.path ||
        !fill_address(address, link.path)) {
        link.path[0] = '\0';
        return failure("the path of the resident copy's socket is too long");
    }
    // A socket left behind by an ended process of the same number.
    unlink(link.path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        const Status failed = failure("cannot listen on %s: %s", link.path, std::strerror(errno));
        if (fd >= 0) close(fd);
        link.path[0] = '\0';
        return failed;
    }
    link.listen_fd = fd;
    std::memcpy(open_socket_path, link.path, sizeof open_socket_path);
    return success();
}

void close_resident_link(ResidentLink& link) {
    if (link.listen_fd < 0) return;
    close(link.listen_fd);
    unlink(link.path);
    link.listen_fd = -1;
    open_socket_path[0] = '\0';
}

void remove_resident_socket() {
    if (open_socket_path[0] != '\0') unlink(open_socket_path);
}

void serve_resident_link(ResidentLink& link, Pc& pc) {
    for (;;) {
        const int fd = accept4(link.listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        answer_request(fd, pc);
        close(fd);
    }
}

bool ask_resident_copy(const char* path, CpuRegisters& answer) {
    sockaddr_un address{};
    if (path == nullptr || !fill_address(address, path)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unsigned char request[request_size];
    put_word(request, installation_check_ax);
    put_word(request + 2, installation_check_bx);
    unsigned char reply[answer_size];
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          peer_is_this_user(fd) && send_all(fd, request, sizeof request) &&
                          read_exactly(fd, reply, sizeof reply);
    close(fd);
    if (!answered) return false;
    answer.ax = get_word(reply);
    answer.bx = get_word(reply + 2);
    answer.cx = get_word(reply + 4);
    return true;
}

}  // namespace tolm

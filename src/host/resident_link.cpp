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
#include "terminal/terminal_guard.h"

namespace tolm {

namespace {

// An answer holds AX, BX and CX, each word low byte first.
constexpr std::size_t answer_size = 6;

static_assert(sizeof(sockaddr_un{}.sun_path) == resident_path_capacity);

// The socket (and the fallback folder, when one was made) to remove on a way out by a signal.
char open_socket_path[resident_path_capacity];
char open_fallback_folder[resident_path_capacity];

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

// Waits until fd is ready for events or the monotonic clock reaches deadline; false then.
bool wait_until(int fd, short events, std::int64_t deadline) {
    for (;;) {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return false;
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        return true;
    }
}

// Reads exactly count bytes before the deadline (the whole exchange's, not each piece's).
bool read_exactly(int fd, unsigned char* bytes, std::size_t count, std::int64_t deadline) {
    std::size_t got = 0;
    while (got < count) {
        if (!wait_until(fd, POLLIN, deadline)) return false;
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

bool folder_of_this_user_alone(const char* folder) {
    struct stat info {};
    return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// The private folder: made with mode 0700 when missing; an existing one must be a folder (not a
// link) of this user that nobody else can enter. When it is not, a new private folder beside it
// (mkdtemp, so nobody else can have made it) is used instead, named in fallback, and warning
// says why.
Status private_folder(char* folder, std::size_t size, ResidentLink& link) {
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
    if (folder_of_this_user_alone(folder)) return success();

    char fallback[resident_path_capacity];
    length = std::snprintf(fallback, sizeof fallback, "%s-XXXXXX", folder);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof fallback ||
        mkdtemp(fallback) == nullptr) {
        return failure("%s is not a folder of this user alone (mode 0700)", folder);
    }
    std::snprintf(link.warning, sizeof link.warning,
                  "%s is not a folder of this user alone (mode 0700): the resident copy uses %s",
                  folder, fallback);
    std::memcpy(folder, fallback, sizeof fallback);
    std::memcpy(link.fallback_folder, fallback, sizeof fallback);
    return success();
}

// Answers a complete request; the answer fits an empty socket buffer, so the send cannot wait.
void answer_request(int fd, const unsigned char* request, Pc& pc) {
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

void drop_client(ResidentClient& client) {
    if (client.fd >= 0) close(client.fd);
    client.fd = -1;
    client.got = 0;
}

// A free place for a new connection: the oldest waiting one makes room when none is free, so
// that a crowd of silent connections cannot keep an honest one out.
ResidentClient& place_for_client(ResidentLink& link) {
    ResidentClient* oldest = &link.clients[0];
    for (ResidentClient& client : link.clients) {
        if (client.fd < 0) return client;
        if (client.arrival < oldest->arrival) oldest = &client;
    }
    drop_client(*oldest);
    return *oldest;
}

void accept_clients(ResidentLink& link, std::int64_t now) {
    for (;;) {
        const int fd = accept4(link.listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!peer_is_this_user(fd)) {
            close(fd);
            continue;
        }
        ResidentClient& client = place_for_client(link);
        client.fd = fd;
        client.got = 0;
        client.deadline = now + resident_client_deadline_ms;
        client.arrival = ++link.arrivals;
    }
}

// Reads what the connection sent so far; answers and drops it once the request is complete,
// drops it when it ended or failed.
void read_client(ResidentClient& client, Pc& pc) {
    for (;;) {
        const ssize_t n =
            recv(client.fd, client.request + client.got, resident_request_size - client.got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) {
            drop_client(client);
            return;
        }
        client.got += static_cast<std::size_t>(n);
        if (client.got == resident_request_size) {
            answer_request(client.fd, client.request, pc);
            drop_client(client);
            return;
        }
    }
}

}  // namespace

Status open_resident_link(ResidentLink& link) {
    link.listen_fd = -1;
    link.path[0] = '\0';
    link.warning[0] = '\0';
    link.fallback_folder[0] = '\0';
    for (ResidentClient& client : link.clients) client = ResidentClient{-1, {}, 0, 0, 0};
    link.arrivals = 0;
    char folder[resident_path_capacity];
    const Status made = private_folder(folder, sizeof folder, link);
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
        if (link.fallback_folder[0] != '\0') rmdir(link.fallback_folder);
        return failed;
    }
    link.listen_fd = fd;
    std::memcpy(open_socket_path, link.path, sizeof open_socket_path);
    std::memcpy(open_fallback_folder, link.fallback_folder, sizeof open_fallback_folder);
    return success();
}

void close_resident_link(ResidentLink& link) {
    if (link.listen_fd < 0) return;
    for (ResidentClient& client : link.clients) drop_client(client);
    close(link.listen_fd);
    unlink(link.path);
    if (link.fallback_folder[0] != '\0') rmdir(link.fallback_folder);
    link.listen_fd = -1;
    open_socket_path[0] = '\0';
    open_fallback_folder[0] = '\0';
}

void remove_resident_socket() {
    if (open_socket_path[0] != '\0') unlink(open_socket_path);
    if (open_fallback_folder[0] != '\0') rmdir(open_fallback_folder);
}

void serve_resident_link(ResidentLink& link, Pc& pc) {
    if (link.listen_fd < 0) return;
    const std::int64_t now = monotonic_ms();
    accept_clients(link, now);
    for (ResidentClient& client : link.clients) {
        if (client.fd < 0) continue;
        read_client(client, pc);
        if (client.fd >= 0 && now >= client.deadline) drop_client(client);
    }
}

int resident_link_poll_fds(const ResidentLink& link, pollfd* fds) {
    int count = 0;
    if (link.listen_fd < 0) return count;
    fds[count++] = pollfd{link.listen_fd, POLLIN, 0};
    for (const ResidentClient& client : link.clients) {
        if (client.fd >= 0) fds[count++] = pollfd{client.fd, POLLIN, 0};
    }
    return count;
}

int resident_link_timeout_ms(const ResidentLink& link) {
    if (link.listen_fd < 0) return -1;
    std::int64_t first = -1;
    for (const ResidentClient& client : link.clients) {
        if (client.fd >= 0 && (first < 0 || client.deadline < first)) first = client.deadline;
    }
    if (first < 0) return -1;
    const std::int64_t left = first - monotonic_ms();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool ask_resident_copy(const char* path, CpuRegisters& answer) {
    sockaddr_un address{};
    if (path == nullptr || !fill_address(address, path)) return false;
    const std::int64_t deadline = monotonic_ms() + resident_answer_deadline_ms;
    // Non-blocking: a listener whose queue is full refuses at once instead of holding us.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    unsigned char request[resident_request_size];
    put_word(request, installation_check_ax);
    put_word(request + 2, installation_check_bx);
    unsigned char reply[answer_size];
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          peer_is_this_user(fd) && send_all(fd, request, sizeof request) &&
                          read_exactly(fd, reply, sizeof reply, deadline);
    close(fd);
    if (!answered) return false;
    answer.ax = get_word(reply);
    answer.bx = get_word(reply + 2);
    answer.cx = get_word(reply + 4);
    return true;
}

}  // namespace tolm

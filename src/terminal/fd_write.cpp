/*
 * Loops write until every byte is out, retrying after a signal and waiting in poll while a
 * non-blocking descriptor is full.
 */
#include "terminal/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tolm {

bool write_all(int fd, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, next, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            // A descriptor in non-blocking mode: wait until it takes more.
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, -1);
            continue;
        }
        // A zero-byte write would otherwise loop for ever, so it counts as failure.
        if (written <= 0) return false;
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace tolm

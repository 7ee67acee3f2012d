/*
 * Implements the FileService calls on POSIX descriptors: open hands back the descriptor itself as
 * the 16-bit handle, and seek, read and close pass that handle straight to lseek, read and close,
 * narrowing results to the interface's widths with -1 for failure.
 */
#include "dict/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolm {

std::int16_t HostFiles::open(const char* path) {
    // Without blocking, so that a FIFO cannot hang the open; it is refused below.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat status {};
    // A descriptor above 32767 cannot fit the 16-bit handle, and anything but a regular file is
    // refused.
    if (fd > 32767 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return static_cast<std::int16_t>(fd);
}

std::int32_t HostFiles::seek(std::int16_t handle, std::int32_t offset, int origin) {
    const off_t at = ::lseek(handle, offset,
                             origin == 0   ? SEEK_SET
                             : origin == 1 ? SEEK_CUR
                                           : SEEK_END);
    // An offset beyond INT32_MAX cannot be returned in 32 bits, so it counts as failure.
    return at < 0 || at > INT32_MAX ? -1 : static_cast<std::int32_t>(at);
}

std::int32_t HostFiles::read(std::int16_t handle, void* buffer, std::uint16_t count) {
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(handle, bytes + done, count - done);
        // An error after some bytes arrived reports those bytes rather than losing them.
        if (n < 0) return done > 0 ? static_cast<std::int32_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int32_t>(done);
}

std::int16_t HostFiles::close(std::int16_t handle) {
    return ::close(handle) == 0 ? 0 : -1;
}

}  // namespace tolm

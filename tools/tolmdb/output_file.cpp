#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tolm {

namespace {

std::string failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The mode the written file takes: that of the file it replaces, or 0666 less the umask.
mode_t output_mode(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const std::vector<Byte>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the open temporary file to the end. Returns an empty text, or why not.
std::string fill(int fd, const std::string& temporary, const std::vector<Byte>& bytes,
                 mode_t mode) {
    if (fchmod(fd, mode) != 0) return failure(temporary + " cannot take the mode");
    if (!write_all(fd, bytes)) return failure(temporary + " cannot be written");
    if (fsync(fd) != 0) return failure(temporary + " cannot be flushed");
    return {};
}

// Flushes the folder so that the rename itself outlasts a crash; a folder that cannot be
// opened or flushed does not undo the write.
void flush_folder(const std::filesystem::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string replace_file(const std::string& path, const std::vector<Byte>& bytes) {
    const mode_t mode = output_mode(path);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return failure(path + " cannot be written: no temporary file beside it");

    std::string error = fill(fd, temporary, bytes, mode);
    if (close(fd) != 0 && error.empty()) error = failure(temporary + " cannot be written");
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = failure(path + " cannot be replaced");
    }
    if (!error.empty()) {
        unlink(temporary.c_str());
        return error;
    }
    flush_folder(std::filesystem::path(path).parent_path());
    return {};
}

}  // namespace tolm

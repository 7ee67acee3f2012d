/*
 * Turns DOS paths into host paths. A path on the mounted letter, or with no drive, is rebuilt
 * component by component below its root. A path with any other drive letter keeps only what
 * follows the colon, with backslashes turned into slashes. append writes into a fixed buffer and
 * keeps a NUL after what it wrote, so a false return still leaves a terminated prefix.
 * data_root_for and executable_dir find the data folder relative to the running program.
 */
#include "pc/dos_path.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

namespace tolm {

namespace {

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Appends text to out at length; false when it does not fit with its NUL.
bool append(char* out, std::size_t capacity, std::size_t& length, const char* text,
            std::size_t count) {
    // The +1 keeps room for the NUL: with capacity 8 and length 5, a count of 2 fits and a count
    // of 3 fails.
    if (length + count + 1 > capacity) return false;
    std::memcpy(out + length, text, count);
    length += count;
    out[length] = '\0';
    return true;
}

// Appends the data drive path component by component below the root: "." is dropped and ".."
// removes the component before it.
bool append_below_root(const char* path, char* out, std::size_t capacity, std::size_t& length) {
    // Components are removed only back to this mark, so ".." never climbs above the root.
    const std::size_t root_length = length;
    while (*path != '\0') {
        while (is_separator(*path)) ++path;
        const char* start = path;
        while (*path != '\0' && !is_separator(*path)) ++path;
        const std::size_t count = static_cast<std::size_t>(path - start);
        if (count == 0) break;
        // path already points past the ".", so the loop simply moves on.
        if (count == 1 && start[0] == '.') continue;
        if (count == 2 && start[0] == '.' && start[1] == '.') {
            // A ".." with nothing left to remove fails the whole mapping.
            if (length == root_length) return false;
            while (length > root_length && out[length - 1] != '/') --length;
            --length;
            out[length] = '\0';
            continue;
        }
        if (!append(out, capacity, length, "/", 1)) return false;
        if (!append(out, capacity, length, start, count)) return false;
    }
    // path[-1] is the last character consumed; the caller returns early on an empty path, so it
    // exists. A trailing separator, as in "A\\", keeps a trailing slash, but only when a component
    // was added.
    if (is_separator(path[-1]) && length > root_length) {
        return append(out, capacity, length, "/", 1);
    }
    return true;
}

}  // namespace

bool map_dos_path(const char* dos_path, const char* data_root, char* host_path,
                  std::size_t capacity, MountedDrive mounted) {
    if (capacity == 0) return false;
    host_path[0] = '\0';
    std::size_t length = 0;
    const bool has_drive = is_drive_letter(dos_path[0]) && dos_path[1] == ':';
    // The mounted letter matches in either case. Its root replaces the data root and the "X:" is
    // skipped.
    if (has_drive && mounted.letter != 0 &&
        std::toupper(static_cast<unsigned char>(dos_path[0])) ==
            std::toupper(static_cast<unsigned char>(mounted.letter))) {
        data_root = mounted.root;
        dos_path += 2;
    } else if (has_drive) {
        // Any other drive is copied without a root and without "." or ".." handling: "C:\\TMP\\F"
        // becomes "/TMP/F".
        for (const char* c = dos_path + 2; *c != '\0'; ++c) {
            const char host = *c == '\\' ? '/' : *c;
            if (!append(host_path, capacity, length, &host, 1)) return false;
        }
        return true;
    }
    if (!append(host_path, capacity, length, data_root, std::strlen(data_root))) return false;
    while (length > 1 && host_path[length - 1] == '/') host_path[--length] = '\0';
    // An empty path, or a bare "X:" on the mounted drive, maps to the root itself.
    if (*dos_path == '\0') return true;
    return append_below_root(dos_path, host_path, capacity, length);
}

bool data_root_for(const char* exe_dir, char* data_root, std::size_t capacity) {
    if (capacity == 0) return false;
    data_root[0] = '\0';
    std::size_t length = 0;
    return append(data_root, capacity, length, exe_dir, std::strlen(exe_dir)) &&
           append(data_root, capacity, length, "/../share", 9);
}

bool executable_dir(char* exe_dir, std::size_t capacity) {
    if (capacity < 2) return false;
    // readlink adds no NUL, and a result that fills capacity - 1 may have been cut short, so it is
    // refused.
    const ssize_t length = readlink("/proc/self/exe", exe_dir, capacity - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= capacity - 1) return false;
    exe_dir[length] = '\0';
    char* slash = std::strrchr(exe_dir, '/');
    if (slash == nullptr) return false;
    // A program directly in "/" keeps "/" as its folder.
    if (slash == exe_dir) ++slash;
    *slash = '\0';
    return true;
}

}  // namespace tolm

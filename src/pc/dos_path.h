// How DOS paths meet the host file system.
//
// Every '\' becomes '/'. A path with a drive letter names the host file system: "C:\home\me" is
// "/home/me" and "C:dict" is "dict" under the current directory (the letter itself does not
// matter), but for a mounted drive, whose letter stands for a host folder. A path without one lies
// on the program's data drive, whose root is a host folder (the share folder beside the
// executable's folder); such a path cannot climb above that root.
#pragma once

#include <cstddef>

namespace tolm {

// Room for a host path, NUL included.
inline constexpr std::size_t host_path_capacity = 1024;

// A drive letter that stands for a host folder, as the data drive does: its paths cannot climb
// above that folder.
struct MountedDrive {
    char letter;  // 0 when no drive is mounted
    const char* root;
};

// Writes the host path of dos_path into host_path; false when the path climbs above the data
// drive's root (or the mounted drive's) or the result does not fit.
bool map_dos_path(const char* dos_path, const char* data_root, char* host_path,
                  std::size_t capacity, MountedDrive mounted = MountedDrive{0, nullptr});

// Writes the data drive root for an executable in exe_dir: "<exe_dir>/../share". False when it
// does not fit.
bool data_root_for(const char* exe_dir, char* data_root, std::size_t capacity);

// Writes the folder of the running executable; false when it cannot be found or does not fit.
bool executable_dir(char* exe_dir, std::size_t capacity);

}  // namespace tolm

// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

namespace tolm {

// Writes all count bytes to fd, going on after interruptions by signals and short writes; false
// when fd fails (the rest is dropped). Safe in a signal handler.
bool write_all(int fd, const void* bytes, std::size_t count);

}  // namespace tolm

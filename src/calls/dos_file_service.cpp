/*
 * Adapts the FileService interface to the DOS file calls. Each request goes, with the same
 * arguments, to the matching dos_ function on the PC given at construction, and its result, -1 on
 * failure included, is returned unchanged.
 */
#include "calls/dos_file_service.h"

#include "calls/dos_file.h"

namespace tolm {

std::int16_t DosFiles::open(const char* path) {
    return dos_open(pc, path);
}

std::int32_t DosFiles::seek(std::int16_t handle, std::int32_t offset, int origin) {
    return dos_seek(pc, handle, offset, origin);
}

std::int32_t DosFiles::read(std::int16_t handle, void* buffer, std::uint16_t count) {
    return dos_read(pc, handle, buffer, count);
}

std::int16_t DosFiles::close(std::int16_t handle) {
    return dos_close(pc, handle);
}

}  // namespace tolm

// File calls on host paths, for the dictionary tool and tests.
#pragma once

#include "dict/file_service.h"

namespace tolm {

struct HostFiles final : FileService {
    std::int16_t open(const char* path) override;
    std::int32_t seek(std::int16_t handle, std::int32_t offset, int origin) override;
    std::int32_t read(std::int16_t handle, void* buffer, std::uint16_t count) override;
    std::int16_t close(std::int16_t handle) override;
};

}  // namespace tolm

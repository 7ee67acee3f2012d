// The dictionary reader's file calls routed through the DOS services of the emulated PC, as the
// program itself makes them.
#pragma once

#include "dict/file_service.h"

namespace tolm {

struct Pc;

struct DosFiles final : FileService {
    explicit DosFiles(Pc& machine) : pc(machine) {}

    std::int16_t open(const char* path) override;
    std::int32_t seek(std::int16_t handle, std::int32_t offset, int origin) override;
    std::int32_t read(std::int16_t handle, void* buffer, std::uint16_t count) override;
    std::int16_t close(std::int16_t handle) override;

    Pc& pc;
};

}  // namespace tolm

// The outcome of a host-side operation that can fail: success, or a failure with a message for
// the user. The one way the host side reports a failure; DOS conventions (-1, the carry flag)
// stay at the emulated DOS, and only main ends the process.
#pragma once

#include <cstddef>

namespace tolm {

struct [[nodiscard]] Status {
    bool ok = true;
    // Why it failed, for the user (cut to fit); empty on success.
    char message[240] = {};
};

// A successful Status.
inline Status success() {
    return Status{};
}

// A failed Status whose message is format filled in as printf does, cut to fit.
Status failure(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tolm

/*
 * Builds a failed Status by formatting a printf-style message into its fixed buffer; vsnprintf
 * cuts longer text and keeps it terminated.
 */
#include "base/status.h"

#include <cstdarg>
#include <cstdio>

namespace tolm {

Status failure(const char* format, ...) {
    Status status;
    status.ok = false;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(status.message, sizeof status.message, format, arguments);
    va_end(arguments);
    return status;
}

}  // namespace tolm

// Waiting for a condition that another process brings about, such as a screen showing a text or
// a program having ended, with a deadline generous enough for a loaded machine.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tolm {

constexpr std::chrono::seconds wait_deadline{20};

// True as soon as condition holds; false once the deadline has passed without it. The condition
// is tried once more at the deadline.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds deadline = wait_deadline) {
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace tolm

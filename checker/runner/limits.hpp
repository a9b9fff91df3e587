// The bounds that one run of a program is held to, through a pipe and at a
// terminal alike.
#pragma once

#include <chrono>
#include <cstddef>

namespace runner {

struct Limits {
    std::chrono::milliseconds time = std::chrono::seconds(10);
    std::size_t output_bytes = 1 << 20;
    std::size_t memory_bytes = 0; // the program's address space (Windows: its committed
                                  // memory); 0: no limit
};

} // namespace runner

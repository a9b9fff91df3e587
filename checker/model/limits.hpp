// How one run of a program is started and what bounds it is held to,
// through a pipe and at a terminal alike.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Limits {
    std::chrono::milliseconds time = std::chrono::seconds(10);
    std::size_t output_bytes = 1 << 20;
    std::size_t memory_bytes = 0;       // each process's address space (Windows: its committed
                                        // memory); 0: no limit
    std::size_t total_memory_bytes = 0; // Linux: the resident memory of all its processes
                                        // together, looked at every 50 ms; 0: no limit
    std::size_t processes = 0;          // processes at once: on Linux its threads too, counted
                                        // among the run's every 50 ms (looked at, not held), and
                                        // with a `user` of its own also held by the system
                                        // (POSIX: RLIMIT_NPROC); 0: no limit
    std::size_t file_bytes = 0;         // POSIX: the largest file it may write; 0: no limit
};

struct StartOptions {
    std::string folder; // when set: the program starts in this folder
    Limits limits;
    bool pipe_on_fd3 = false; // descriptor 3 is a pipe, read once the program has ended
                              // (up to what a pipe holds); POSIX only: on Windows the
                              // run throws
    // The program's whole environment, as NAME=value; none: this process's own.
    std::optional<std::vector<std::string>> environment;
    long user = -1; // POSIX: the user and group id it runs as (only root may choose one);
                    // -1: this process's own
    // Linux: the program itself runs under program_filter.hpp's filter, with
    // this many processes of its own (1: no process but itself); 0: no filter,
    // for a program that must start others (a compiler, bubblewrap).
    std::size_t confined_processes = 0;
};

} // namespace runner

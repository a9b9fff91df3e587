// The processes of a run, as the system lists them: found, and their
// memory added up. Part of the POSIX side of the runner, not of its
// interface.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace runner {

// The start of a small file such as /proc/<pid>/stat, read with plain
// system calls: many threads read these at once, and C's stdio would have
// them queue for its one lock.
std::string file_start(const std::string& path);

// The program `leader` and whatever it started (a sandbox's child, for
// instance): followed down from it through /proc/<pid>/task/<pid>/children,
// which is quick; where the system has no such file, its whole process
// group, found by a look through all of /proc. Empty where there is no /proc.
std::vector<pid_t> processes_of(pid_t leader);

// The memory that `processes` hold in all: their resident pages, from
// /proc/<pid>/statm; 0 where there is no /proc.
std::size_t resident_bytes(const std::vector<pid_t>& processes);

// Looks, at most every 50 ms, at how much memory a run's processes hold in
// all, against a limit for them all (0: none).
class MemoryWatch {
  public:
    MemoryWatch(pid_t leader, std::size_t limit) : leader_(leader), limit_(limit) {}

    // True once they hold more than the limit.
    bool over();

  private:
    pid_t leader_;
    std::size_t limit_;
    long long last_look_ = 0; // in ms of the steady clock
};

} // namespace runner

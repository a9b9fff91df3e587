// The processes of a run, as the system lists them: found, and their
// memory added up. Part of the POSIX side of the runner, not of its
// interface.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace runner {

// The start of a small file such as /proc/<pid>/stat, read with plain
// system calls: many threads read these at once, and C's stdio would have
// them queue for its one lock.
std::string file_start(const std::string& path);

// Its first line, without the line end.
std::string first_line(const std::string& path);

// The /proc files of a run's processes, kept open while it runs: a look at
// one is then a read of an open file, not a walk down /proc, and a run is
// looked at as often as once a millisecond.
class ProcFiles {
  public:
    ProcFiles() = default;
    ~ProcFiles();
    ProcFiles(const ProcFiles&) = delete;
    ProcFiles& operator=(const ProcFiles&) = delete;

    // The start of /proc/<pid>/<name>, read anew; "" where it cannot be read.
    std::string read(pid_t pid, const std::string& name);

    // Closes the files of every process but `pids`.
    void keep_only(const std::vector<pid_t>& pids);

  private:
    std::map<std::pair<pid_t, std::string>, int> open_;
};

// The program `leader` and whatever it started (a sandbox's child, for
// instance): followed down from it through /proc/<pid>/task/<tid>/children
// of each of its threads (read through `files`, which then keeps only
// theirs), which is quick; where the system has no such file, its whole
// process group, found by a look through all of /proc. Empty where there
// is no /proc. `tasks`, when given, gets how many threads they have in all
// (each process's main thread included).
std::vector<pid_t> processes_of(pid_t leader, ProcFiles& files, std::size_t* tasks = nullptr);

// The memory that `processes` hold in all: their resident pages, from
// /proc/<pid>/statm; 0 where there is no /proc.
std::size_t resident_bytes(const std::vector<pid_t>& processes, ProcFiles& files);

// Looks, at most every 50 ms, at a run's processes: how much memory they
// hold in all, and how many tasks (threads) they have, against its limits
// for them all (0: none).
class RunWatch {
  public:
    enum class Over { nothing, memory, processes };

    RunWatch(pid_t leader, std::size_t memory_limit, std::size_t process_limit)
        : leader_(leader), memory_limit_(memory_limit), process_limit_(process_limit)
    {
    }

    // The limit that they are over, if any, as last looked at.
    Over over();

  private:
    pid_t leader_;
    std::size_t memory_limit_;
    std::size_t process_limit_;
    long long last_look_ = 0; // in ms of the steady clock
    ProcFiles files_;
};

} // namespace runner

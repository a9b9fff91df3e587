// What the POSIX side of the runner does between fork and exec; shared by
// run_program and TerminalSession, and not part of the runner's interface.
#pragma once

#include "limits.hpp"
#include "running.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace runner {

// The argument vector that execv takes for `command`: pointers into its
// strings, ended by a null pointer. It lives as long as `command` does.
std::vector<char*> argv_for(const std::vector<std::string>& command);

// The environment that execve takes for `environment`, made as argv_for
// makes an argument vector; empty when there is none to give.
std::vector<char*> envp_for(const std::optional<std::vector<std::string>>& environment);

// Throws, with the system's words for errno, when a call of the parent's
// has failed: "pipe failed: Too many open files".
void check(bool ok, const std::string& what);

// A pipe whose ends are closed in the child once it starts the program.
void make_pipe(int ends[2]);

// A close-on-exec pipe on which a child says why it could not start the
// program: the errno of the step that failed. Its end comes at the execv
// that works, so the parent reads either that or the reason.
class StartReport {
  public:
    enum class Step {
        folder, // the chdir into the folder it starts in
        program // the execv, or making its descriptors ready for it
    };

    StartReport(); // before fork
    ~StartReport();
    StartReport(const StartReport&) = delete;
    StartReport& operator=(const StartReport&) = delete;

    // In the child, once `step` has failed: says so with errno, and ends it.
    [[noreturn]] void failed(Step step) const;

    // In the child: makes `fd` the stream `target`, or closes `target`
    // when `fd` is -1; a stream that cannot be made is a failed start.
    void become(int fd, int target) const;

    // In the child, once the three streams are in place: makes `fd` its
    // descriptor 3 across execv (this pipe's own end is never 3).
    void become_descriptor_3(int fd) const;

    // In the parent, right after fork: closes its copy of the child's end,
    // so that the pipe ends with the child's execv alone.
    void close_child_end();

    // In the parent: waits for the child's execv. "" once the program has
    // started; else "cannot start <path>: <reason>", the path being
    // `folder` when the chdir into it failed.
    std::string outcome(const std::string& program, const std::string& folder);

  private:
    int read_end_ = -1;
    int write_end_ = -1;
};

// Starts a child that runs `body(context)`, which must end in execve or
// _exit, and returns its process id (-1 where it could not be made). The
// child shares this process's memory until then (vfork): far quicker than
// fork for a large process of many threads, and the start lock is held for
// less. So `body` may only make system calls: it takes no lock, allocates
// nothing, changes no memory that this process uses, and changes no user
// through the C library (which would change every thread's). Signals are
// held until its exec, and their handlers are not run in it.
pid_t start_child(void (*body)(void*), void* context);

// A close-on-exec pipe for the program's descriptor 3 (`ends[1]`), or
// both ends -1 when `wanted` is false.
void make_descriptor_3_pipe(bool wanted, int ends[2]);

// What the program wrote on its descriptor 3, read once it has ended (all
// of it, as long as it fits in the pipe); closes `fd` and sets it to -1.
std::string drain_descriptor_3(int& fd);

// In a child whose streams (and descriptor 3, when asked) are in place:
// sets its limits, its folder and its user, leaves it no other descriptor
// of this process's, and starts the program (with `envp` as its whole
// environment unless that is null). Never returns: a step that fails is
// told through `report`.
[[noreturn]] void start_in_child(char* const argv[], char* const envp[],
                                 const StartOptions& options, const StartReport& report);

// Whether the child `pid` has ended, not yet reaped: a zombie, which still
// holds its process id and its group's; with `wait`, once it has.
bool has_ended(pid_t pid, bool wait);

// Once the child `pid` has ended (has_ended): kills what is left of its
// process group, then reaps it and lets go of `running` under the start
// lock. Its number is free only then, and no kill (a stop of the checker,
// end_orphans) can reach another process that gets it. Its wait status.
int end_group_and_reap(pid_t pid, std::unique_ptr<Running>& running);

} // namespace runner

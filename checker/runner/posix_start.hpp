// What the POSIX side of the runner does between fork and exec; shared by
// run_program and TerminalSession, and not part of the runner's interface.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runner {

// The argument vector that execv takes for `command`: pointers into its
// strings, ended by a null pointer. It lives as long as `command` does.
std::vector<char*> argv_for(const std::vector<std::string>& command);

// In a child, before it starts the program: at most `bytes` of address
// space (0: no limit).
void set_memory_limit(std::size_t bytes);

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
    // descriptor 3 across execv, first moving this pipe's own end away
    // should it be descriptor 3.
    void become_descriptor_3(int fd);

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

// A close-on-exec pipe for the program's descriptor 3 (`ends[1]`), or
// both ends -1 when `wanted` is false.
void make_descriptor_3_pipe(bool wanted, int ends[2]);

// What the program wrote on its descriptor 3, read once it has ended (all
// of it, as long as it fits in the pipe); closes `fd` and sets it to -1.
std::string drain_descriptor_3(int& fd);

} // namespace runner

// The sandbox that a learner's program runs in: bubblewrap (bwrap) on
// Linux, where it is installed and works; none elsewhere. Everything that
// lessoncheck knows of bubblewrap is here.
#pragma once

#include "run_case.hpp"

#include <cstddef>

#include <string>
#include <vector>

namespace lessoncheck {

struct Sandbox {
    bool on = false;         // run inside bubblewrap
    std::string bwrap;       // its path, where it is installed
    std::string report_exit; // lessoncheck's report-exit, which tells inside how a program ended
    bool as_root = false;    // lessoncheck runs as root: each check then runs as a user
                             // of its own, which has no privilege
};

// The bounds of one check beyond its time, output and memory.
constexpr std::size_t kCheckProcesses = 1;   // processes at once, unless told: 1, the program's
                                             // own, held by program_filter.hpp's filter
constexpr std::size_t kCheckThreads = 64;    // with one process, its threads at once (counted
                                             // as its processes are with more)
constexpr std::size_t kSandboxProcesses = 2; // bubblewrap and report-exit, beside it
constexpr std::size_t kCheckFileBytes = 64 << 20;      // the largest file it may write
constexpr std::size_t kCheckTemporaryBytes = 64 << 20; // its private /tmp, inside bubblewrap

// Whether bubblewrap is installed and runs here, as a check would: tried
// once on /bin/true.
Sandbox find_sandbox();

// What the reports say of the sandbox, in one sentence or two, with the
// bounds that hold on this machine: those of `limits`, its memory limit for
// all of a check's processes together on Linux, for each elsewhere (0: none),
// its bound on processes where lessoncheck is root.
std::string sandbox_sentence(const Sandbox& sandbox, const runner::Limits& limits);

// The user that one check runs as, held while it runs: where lessoncheck is
// root, a user id of its own that no account has, so that the check has no
// privilege and its bound on processes counts its own processes alone;
// elsewhere lessoncheck's own user.
class CheckUser {
  public:
    explicit CheckUser(const Sandbox& sandbox);
    ~CheckUser();
    CheckUser(const CheckUser&) = delete;
    CheckUser& operator=(const CheckUser&) = delete;

    long id() const; // -1: lessoncheck's own user

  private:
    long id_ = -1;
    int held_ = -1; // what holds the id against every other check
};

// The folder that the compiler writes in, inside the scratch folder
// `folder`: where `user` is one of its own, a new folder that belongs to it
// alone (the scratch folder is lessoncheck's, and open to every check for
// reading only); else `folder` itself. Throws when it cannot be made.
std::string compile_folder(const std::string& folder, const CheckUser& user);

// How each run of a check starts, in `folder` with `limits`: the
// environment a console program needs and nothing more, as `user`, with
// its bound on processes (`limits.processes`, told to the runner as the
// tasks, threads and sandbox's processes included, that it counts, and
// where `user` is one of its own that the system holds: a bound on all of
// a user's processes bounds one check only then) and the file bound above;
// the program's own filter where there is no sandbox (inside, report-exit
// sets it); and descriptor 3 for bubblewrap's status when it is on.
runner::StartOptions start_options(const Sandbox& sandbox, const runner::Limits& limits,
                                   const std::string& folder, const CheckUser& user);

// The compiler's command, `compile` (the compiler and its arguments), in a
// box of the same kind where bubblewrap is on: it sees the system's
// programs, headers and libraries read-only, `source` read-only, `folder`
// to write its program in, `also_read` (where not "") read-only, a private
// /tmp of a bounded size, and nothing else; no device but /dev/null, no network.
std::vector<std::string> boxed_compile(const std::vector<std::string>& compile,
                                       const std::string& source, const std::string& folder,
                                       const Sandbox& sandbox, const std::string& also_read = "");

// Where lessoncheck is root, "" when the users that checks run as can reach
// `folder` (every folder on its path open to others); else a sentence that
// says they cannot, and what to do.
std::string unreachable_for_checks(const std::string& folder, const Sandbox& sandbox);

// The compiler's environment: a console program's, with its temporary
// files in `folder` outside bubblewrap (so that they go with it) and in
// the box's private /tmp inside.
std::vector<std::string> compiler_environment(const std::string& folder, const Sandbox& sandbox);

// Where report-exit must be in `folder` for sandboxed() to start it there
// (a copy, since the users that checks run as may not reach the installed
// one); "" when the sandbox is off.
std::string report_exit_in(const std::string& folder, const Sandbox& sandbox);

// The command that runs `program` in `folder` with `processes` processes
// at once: inside bubblewrap when it is on, through report-exit, which
// sets the program's filter, else the program alone. Inside, report-exit
// reports on descriptor 3, which must then be a pipe (run_case's
// pipe_on_fd3).
std::vector<std::string> sandboxed(const std::string& program, const std::string& folder,
                                   const Sandbox& sandbox, std::size_t processes);

// A case's two runs of `program` told as the program's own, not
// bubblewrap's, from report-exit's report: a program that could not start
// has its start error, and one ended by signal N, which bubblewrap passes
// on as exit status 128 + N, that signal; a program that returned 128 + N
// keeps that exit status.
void unwrap_sandbox(runner::CaseRun& ran, const std::string& program, const Sandbox& sandbox);

// What each system's own file gives the rest (linux_sandbox.cpp, where
// bubblewrap is; other_sandbox.cpp on other POSIX systems, win32_sandbox.cpp
// on Windows, with none), and what those files use of the rest.

// The binds of the system's top folders beside /usr in a box (/bin, /lib,
// ...: a link where /usr is merged, else the folder read-only).
std::vector<std::string> system_folder_binds();

// Makes `folder` for the user `user` alone (a check's user of its own, where
// lessoncheck is root); throws, with the cause, when it cannot.
void make_users_folder(const std::string& folder, long user);

// The memory limit's reach in the sandbox's sentence: " for all its
// processes together" where the runner counts them together, then
// `each_process` (" (32 MiB for each process)" where more than one may run,
// "" where one).
std::string memory_bound_words(const runner::Limits& limits, const std::string& each_process);

// The bound on processes in the sandbox's sentence: ", one process (and at
// most 64 threads)"; "" where none holds.
std::string process_bound_words(const Sandbox& sandbox, const runner::Limits& limits);

// The sentence where no sandbox is on, ending with `bounds` (the check's
// bounds, "Each check had ...") where they hold.
std::string without_sandbox_sentence(const Sandbox& sandbox, const std::string& bounds);

// The sentence of a run without a sandbox on a POSIX system: `why` there
// is none, what the program could do, and `bounds`.
std::string unsandboxed_sentence(const std::string& why, const Sandbox& sandbox,
                                 const std::string& bounds);

// A check's box: bubblewrap's command, with report-exit as the first
// process in it, in place of bubblewrap's own, so that none is there but
// report-exit (which cannot be traced) and the program's own processes.
std::vector<std::string> check_box(const Sandbox& sandbox);

// The tasks of the program's own that a bound of `processes` allows at
// once: one process's threads, or that many processes and threads.
std::size_t program_tasks(std::size_t processes);

} // namespace lessoncheck

// What a learner's program may not ask of the system, held in the
// program's own process from just before its exec: a seccomp filter on
// Linux, nothing elsewhere. Shared by the runner, which starts a program
// directly where there is no sandbox, and by report-exit, which starts it
// inside bubblewrap. Between fork and exec: no memory is allocated.
#pragma once

#include <cstddef>

namespace runner {

// In the process about to exec the program: refuses it the system's
// keyrings, every call on System V IPC and POSIX message queues (the
// machine's, and ones that would outlive it), memory files (memfd), and the calls that read or take
// from another process (pidfd_getfd, process_vm_readv, process_vm_writev), every socket but a pair
// (socketpair) and io_uring, which can open sockets; with `processes` 1 also any process of its own
// (fork, vfork, clone without CLONE_THREAD; clone3 says it does not exist, so that the C library
// starts a thread with clone) and ptrace, while its threads still start. On a processor whose
// system calls it does not know it refuses nothing. False, with errno set, when the system would
// not set it.
// With `listener` and one process, a start of another process waits for
// its answer from a supervisor (a seccomp user notification) where the
// system has them: `*listener` is then the descriptor to answer on with
// answer_refused_start, which the caller must close before its exec;
// else -1, and the start is refused at once, as without `listener`.
bool confine_program(std::size_t processes, int* listener = nullptr);

// In the supervisor, once `listener` (of confine_program) is readable:
// takes one start of another process and refuses it (EAGAIN). False when
// there was none to take (the program has ended).
bool answer_refused_start(int listener);

// Whether confine_program refuses anything here: on Linux, on a processor
// whose system calls it knows (x86-64, little-endian AArch64).
bool program_filter_holds();

// After the change of user: a new, empty session keyring of its own
// instead of its caller's (Linux; elsewhere, or where the system has no
// keyrings, nothing). False, with errno set, when that failed.
bool leave_callers_keyring();

} // namespace runner

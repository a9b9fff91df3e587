// What a signal number means on this system (on Windows: an exception
// code). No system call: one file per platform behind this header.
#pragma once

#include <string>

namespace runner {

// The system's own name for a signal (on Windows: an exception code) that
// ends a program: "SIGSEGV", "0xC0000005".
std::string signal_id(int signal);

// True for the signal that ends a program at once, which is how the runner
// stops one at a limit (SIGKILL; Windows has none: there the job is ended).
bool is_kill(int signal);

} // namespace runner

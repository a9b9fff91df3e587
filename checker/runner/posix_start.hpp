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

// In a child whose execv of `path` has just failed: writes
// "cannot start <path>: <reason>" on its standard error.
void report_cannot_start(const char* path);

} // namespace runner

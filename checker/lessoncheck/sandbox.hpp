// The sandbox that a learner's program runs in: bubblewrap (bwrap) on
// Linux, where it is installed and works; none elsewhere. Everything that
// lessoncheck knows of bubblewrap is here.
#pragma once

#include "run_case.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

struct Sandbox {
    bool on = false;   // run inside bubblewrap
    std::string bwrap; // its path, where it is installed
};

// Whether bubblewrap is installed and runs here: tried once on /bin/true.
Sandbox find_sandbox();

// What the reports say of the sandbox, in one sentence or two.
std::string sandbox_sentence(const Sandbox& sandbox);

// The command that runs `program` in `folder`: inside bubblewrap when it
// is on, else the program alone. Inside, bubblewrap reports on
// descriptor 3, which must then be a pipe (run_case's pipe_on_fd3).
std::vector<std::string> sandboxed(const std::string& program, const std::string& folder,
                                   const Sandbox& sandbox);

// A case's two runs of `program` told as the program's own, not
// bubblewrap's: a program that bubblewrap could not start has its start
// error, and one ended by signal N, which bubblewrap passes on as exit
// status 128 + N, that signal.
void unwrap_sandbox(runner::CaseRun& ran, const std::string& program, const Sandbox& sandbox);

} // namespace lessoncheck

// What every command does when it is told to stop (Ctrl-C, SIGTERM): every
// program and compiler that runs ends at once, nothing more starts, and the
// command reports what was done whole.
#pragma once

#include <functional>

namespace lessoncheck {

// Runs `work` with SIGINT and SIGTERM (on Windows: Ctrl-C) caught; the
// first ends every run (runner::end_all_runs). Returns that signal, or 0
// when none came.
int run_until_stopped(const std::function<void()>& work);

// The number of threads to check on: `asked`, or with 0 one for each
// processor.
unsigned job_count(unsigned asked);

} // namespace lessoncheck

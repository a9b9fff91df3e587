// Runs a program as a separate process, the way a user does: what it is
// given on standard input, everything it writes, and how it ends.
#pragma once

#include "limits.hpp"
#include "run_result.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// What the program is started with: the streams here, the rest as for
// every start.
struct RunOptions : StartOptions {
    std::optional<std::string> input; // written to standard input, which is then
                                      // closed; std::nullopt: standard input closed
    std::string input_path;           // when set: standard input is this file instead
    bool output_closed = false;       // start with standard output closed
    bool output_unwritable = false;   // standard output refuses every write: a pipe that
                                      // nobody reads ("Broken pipe"; Windows: "Invalid argument")
};

// Runs `command` (the program's path, then its arguments) and collects what
// it writes until it exits. A program that runs past the time limit or
// writes more than the output limit is killed; the output kept is then at
// most `limits.output_bytes` long. The program runs in a process group of
// its own (on Windows: a job object), and the whole group is killed when the
// run ends, so nothing it starts outlives it. A command that cannot be started
// (no such program, or no such folder) has `start_error` set, and nothing else.
RunResult run_program(const std::vector<std::string>& command, const RunOptions& options = {});

// `text` with every "\r\n" made "\n".
std::string crlf_to_lf(const std::string& text);

// Ends every program that the runner is running now, in every thread, and
// refuses every start from then on: for a checker told to stop (Ctrl-C).
// A start refused so throws std::runtime_error.
void end_all_runs();

// True once end_all_runs has been called.
bool runs_ended();

// Held while a program is being started, so that no other thread's program
// inherits its pipes. Hold it too while writing a program file that may be
// started, so that no program started meanwhile keeps it open for writing.
std::mutex& start_mutex();

} // namespace runner

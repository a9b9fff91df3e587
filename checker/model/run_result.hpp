// What runs of a program gave: through a pipe, at a terminal, and a case's
// two runs together. Data only: the runner fills it in, the judge and the
// reports read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace runner {

struct RunResult {
    std::string start_error;        // empty: it started; else why it could not,
                                    // as "cannot start <path>: <reason>"
    std::string output;             // every byte written to standard output
    std::string errors;             // every byte written to standard error
    std::string fd3_output;         // what it wrote on descriptor 3 (pipe_on_fd3)
    int exit_code = -1;             // -1 when the program did not exit by itself
    int signal = 0;                 // the signal that ended it, if one did (on
                                    // Windows: its exception code, 0xC0000005 and so on)
    bool timed_out = false;         // killed: the time limit ran out
    bool hit_output_limit = false;  // killed: it wrote more than the output limit
    bool hit_memory_limit = false;  // killed: its processes held more than the memory limit
    bool hit_process_limit = false; // killed: more processes (on Linux threads too) than the limit
    std::size_t refused_starts = 0; // starts of another process refused by its filter, where
                                    // they were counted (with one process, inside bubblewrap)
};

// What the terminal run of a case gave.
struct TerminalRun {
    std::string start_error; // as RunResult::start_error
    std::string fd3_output;  // as RunResult::fd3_output
    std::string screen;
    int exit_code = -1;
    int signal = 0;
    bool time_limit = false;
    bool output_limit = false;
    bool memory_limit = false;
    bool process_limit = false;
    std::size_t refused_starts = 0; // as RunResult::refused_starts
    bool wanted_more_input = false;
    std::size_t typed = 0;        // how many of the case's keystrokes were typed
    long long unread_at_end = -1; // typed bytes it had not read when it ended; -1: not known
    // The first time it waited for input with another screen than the case
    // shows before that input: the screen it showed, and the one expected.
    bool waited_early = false;
    std::string screen_when_waiting;
    std::string screen_expected_when_waiting;
};

// What one case's two runs gave.
struct CaseRun {
    RunResult pipe;
    std::optional<TerminalRun> terminal; // none: the terminal run was left out
};

} // namespace runner

// Runs a program against a case the two ways a learner's program meets
// input: through a pipe, and at a terminal where each line is typed only
// once the program waits for it.
#pragma once

#include "case_file.hpp"
#include "limits.hpp"
#include "run_program.hpp"
#include "terminal_session.hpp"

#include <optional>
#include <string>
#include <vector>

namespace runner {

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
    bool wanted_more_input = false;
    std::size_t typed = 0;        // how many of the case's keystrokes were typed
    long long unread_at_end = -1; // typed bytes it had not read when it ended; -1: not known
    // The first time it waited for input with another screen than the case
    // shows before that input: the screen it showed, and the one expected.
    bool waited_early = false;
    std::string screen_when_waiting;
    std::string screen_expected_when_waiting;
};

// Sets in `run` how a terminal session ended, `state` being what its last
// wait gave: its screen, exit status, signal and limits (not its waits).
void take_end(TerminalRun& run, const TerminalSession& session, TerminalSession::State state);

// What one case's two runs gave.
struct CaseRun {
    RunResult pipe;
    std::optional<TerminalRun> terminal; // none: the terminal run was left out
};

// True when this system's terminal can type every key of the case as the
// case means it (TerminalSession::can_type).
bool can_type_at_terminal(const Case& run);

// Runs `command` (the program, without the case's arguments) through a pipe
// and, unless `at_terminal` is false or the case's keys cannot be typed at
// this system's terminal, at a terminal, each started as `start` says.
CaseRun run_case(const std::vector<std::string>& command, const Case& run,
                 const StartOptions& start, bool at_terminal);

// `limits` as the whole of how a case's runs are started.
StartOptions with_limits(const Limits& limits);

// The limits a case is run with unless told otherwise: a case writes a
// screen or two, so far less output than a run in general may.
Limits case_limits();

} // namespace runner

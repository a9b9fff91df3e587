// Runs a program against a case the two ways a learner's program meets
// input: through a pipe, and at a terminal where each line is typed only
// once the program waits for it.
#pragma once

#include "case_file.hpp"
#include "limits.hpp"
#include "run_program.hpp"
#include "run_result.hpp"
#include "terminal_session.hpp"

#include <optional>
#include <string>
#include <vector>

namespace runner {

// Sets in `run` how a terminal session ended, `state` being what its last
// wait gave: its screen, exit status, signal and limits (not its waits).
void take_end(TerminalRun& run, const TerminalSession& session, TerminalSession::State state);

// True when this system's terminal can type every key of the case as the
// case means it (TerminalSession::can_type).
bool can_type_at_terminal(const Case& test_case);

// Runs `command` (the program, without the case's arguments) through a pipe
// and, unless `at_terminal` is false or the case's keys cannot be typed at
// this system's terminal, at a terminal, each started as `start` says.
CaseRun run_case(const std::vector<std::string>& command, const Case& test_case,
                 const StartOptions& start, bool at_terminal);

// `limits` as the whole of how a case's runs are started.
StartOptions with_limits(const Limits& limits);

// The limits a case is run with unless told otherwise: a case writes a
// screen or two, so far less output than a run in general may.
Limits case_limits();

} // namespace runner

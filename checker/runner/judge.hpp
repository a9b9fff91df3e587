// Runs a program against a case, at a terminal and through a pipe, and says
// in plain words whether it did what the case shows, and if not, where and
// why it differs.
#pragma once

#include "case_file.hpp"
#include "run_program.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace runner {

// How a case ended: the most telling one.
enum class Kind {
    passed,
    wrong_output,
    whitespace,       // differs only in spaces or tabs
    missing_line_end, // a line end is missing
    prompt_not_shown, // it waited for input before its prompt was on the screen
    waits_for_input,  // it wanted more input than the case types
    time_limit,       // still running at the time limit, not waiting for input
    output_limit,
    exit_status,
    crashed,
};

// "wrong-output", "prompt-not-shown" and so on.
std::string kind_name(Kind kind);

// The more telling of two kinds: a crash tells more than a time limit, and
// so on down to a wrong exit status; passed tells least.
Kind more_telling(Kind a, Kind b);

struct CaseLimits {
    std::chrono::milliseconds time = std::chrono::seconds(5);
    std::size_t output_bytes = 64 << 10;
    std::size_t memory_bytes = 0; // 0: no limit
};

// What one case's two runs gave.
struct CaseRun {
    RunResult pipe;

    bool at_terminal = false;         // false: the terminal run was left out
    std::string terminal_start_error; // as RunResult::start_error
    std::string terminal_fd3_output;
    std::string screen;
    int terminal_exit_code = -1;
    int terminal_signal = 0;
    bool terminal_time_limit = false;
    bool terminal_output_limit = false;
    bool wanted_more_input = false;
    // The first time it waited for input with another screen than the case
    // shows before that input: the screen it showed, and the one expected.
    bool waited_early = false;
    std::string screen_when_waiting;
    std::string screen_expected_when_waiting;
};

// True when this system's terminal can type every key of the case as the
// case means it (TerminalSession::can_type).
bool can_type_at_terminal(const Case& run);

// Runs `command` (the program, without the case's arguments) through a pipe
// and, unless `at_terminal` is false or the case's keys cannot be typed at
// this system's terminal, at a terminal, both in `folder`, each with a pipe
// on descriptor 3 when `pipe_on_fd3` is true (POSIX only).
CaseRun run_case(const std::vector<std::string>& command, const Case& run, const CaseLimits& limits,
                 bool at_terminal, const std::string& folder = "", bool pipe_on_fd3 = false);

struct Verdict {
    Kind kind = Kind::passed;
    std::string why;        // one plain sentence
    std::string hint;       // one plain hint, or nothing
    bool on_screen = false; // the comparison shown is of the terminal's screen
    std::string expected;
    std::string actual;
};

Verdict judge(const Case& run, const CaseRun& result);

// What a learner reads about a case that failed: the typed input, the
// expected screen beside theirs, the first difference, and the hint.
// `colour`: with terminal colours.
std::string explain(const Case& run, const Verdict& verdict, bool colour);

// `text` with spaces, tabs and line ends made visible (· → ⏎).
std::string visible(const std::string& text);

} // namespace runner

// Judges what a program did with a case: whether it showed what the case
// shows and ended as the case ends, and if not, which run failed, where it
// first differs and how. Structured facts only: the words for them are
// lessoncheck's.
#pragma once

#include "case_file.hpp"
#include "run_result.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace runner {

// How a case ended.
enum class Kind {
    passed,
    wrong_output,
    whitespace,       // differs only in spaces or tabs
    missing_line_end, // a line end is missing
    prompt_not_shown, // it waited for input before its prompt was on the screen
    waits_for_input,  // it wanted more input than the case types
    memory_limit,     // it asked for more memory than the limit
    process_limit,    // it had more processes (on Linux threads too) at once than the limit
    time_limit,       // still running at the time limit, not waiting for input
    output_limit,     // wrote without end: past the output limit, or still at the time limit
    exit_status,
    crashed,
};

// The run that a verdict is about.
enum class Run { pipe, terminal };

struct Verdict {
    Kind kind = Kind::passed;
    Run run = Run::pipe; // the run that failed; `expected` and `actual` are of it:
                         // the screen at the terminal, the output through the pipe
    std::string expected;
    std::string actual;
    // Where `actual` first differs from `expected`: 1 and up; 0 when the two
    // are the same.
    std::size_t line = 0;
    std::size_t column = 0;
    int signal = 0;                  // crashed: the signal (Windows: the exception code)
    std::string last_messages;       // crashed: the run's last lines on its standard error (at the
                                     // terminal: on its screen), where the runtime says why
    int exit_code = -1;              // exit_status: the status it ended with
    bool at_time_limit = false;      // output_limit: met as the time limit while still writing
    bool refused_by_runtime = false; // memory_limit: the C++ runtime refused it (std::bad_alloc)
    std::size_t memory_limit_bytes = 0;   // memory_limit: the limit, where its checker tells it
    bool read_all_that_was_typed = false; // at the terminal it read all that was typed at it
    bool never_waited = false;            // at the terminal it never waited for what the case types
    int hint = -1; // the case's hint whose wrong text the run shows; -1: none
    // Every case hint that the runs show and whose needs of the run hold, best first (`hint`
    // is the first): lessoncheck leaves out those whose needs of the learner's code fail.
    std::vector<int> hints;
    // Starts of another process that its filter refused, in the run that
    // refused more (0: none, or not counted); told beside any kind.
    std::size_t refused_starts = 0;
    // Set by lessoncheck, not by judge: the words for a variant of the reference answer
    // (one small change) whose screens the whole submission shows; "" for none.
    std::string variant;
    // Set by lessoncheck, not by judge: what the run's screen and the learner's own source
    // show together, checked against both, in place of the kind's own hint; "" for none.
    std::string observed;
};

Verdict judge(const Case& test_case, const CaseRun& result);

// The first line and column at which `actual` differs from `expected`,
// lines counted with their line ends; {0, 0} when the two are the same.
// `text` cut into lines, each with its line end; a last line without one
// is a line too.
std::vector<std::string> lines_of(const std::string& text);

struct Position {
    std::size_t line = 0;
    std::size_t column = 0;
};
Position first_difference(const std::string& expected, const std::string& actual);

} // namespace runner

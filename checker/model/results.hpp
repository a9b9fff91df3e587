// What a check found: each case's runs and verdict, each submission's
// status and score, and the whole class. Data and the decisions on it;
// no system call.
#pragma once

#include "case_file.hpp"
#include "judge.hpp"
#include "run_result.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lessoncheck {

enum class Status { passed, failed, compile_error, cannot_start };

std::string status_name(Status status);

// One side of a failed case as the class page shows it: its title and
// lines, each printable, cut and with its count, the lines that differ
// marked.
struct ShownLine {
    std::string text;
    bool differs = false;
};
struct ShownScreen {
    std::string title;
    std::vector<ShownLine> lines;
};

// What every report shows of a failed case, made from its runs and verdict
// once they are judged, and kept in a JSON report, so that one read back
// (lessoncheck merge) is shown as it was without its runs.
struct ShownCase {
    std::string why;              // the sentence
    std::string hint;             // with the compiler's warning first
    std::string family;           // the hint's family (words.hpp's Advice)
    std::string advice;           // the hint without the compiler's warning
    std::string report;           // the case explained, as the text report shows it, without colour
    std::string difference;       // its first difference alone, as the text report shows it
    std::string typed;            // what the case types, made visible
    ShownScreen expected, actual; // the two screens as the class page shows them
    // The first difference as the page shows it: line 0 for none.
    std::size_t line = 0, column = 0, caret = 0;
    std::string expected_line, actual_line;
};

struct CaseResult {
    const runner::Case* test_case = nullptr;
    runner::CaseRun ran;
    runner::Verdict verdict;
    double seconds = 0; // how long its runs took, from the first start to the last end
    // Set where the case was read back from a JSON report, its runs not
    // kept: what the reports show of it, in place of its verdict's words.
    std::optional<ShownCase> shown = std::nullopt;
};

struct Submission {
    std::string given;   // as named on the command line
    std::string program; // the program that it is a version of
    Status status = Status::passed;
    std::string compiled_with; // the compile command, when it was a source file
    std::string compiler_messages;
    std::string first_warning; // the compiler's first warning in plain words (compiler_warning)
    std::string problem;       // why it cannot start, or did not compile
    std::string error_words;   // the compiler's first error in plain words (compiler_error)
    std::string source;        // the source as handed in, where it was one (for the hints)
    std::vector<CaseResult> cases;
    int max_score = 0; // the points of every case it was checked against
};

// True when its cases never ran: it did not compile, or could not start.
bool never_ran(const Submission& submission);

// How many submissions got each status.
struct StatusCounts {
    std::size_t passed = 0;
    std::size_t failed = 0;
    std::size_t compile_error = 0;
    std::size_t cannot_start = 0;
};
StatusCounts count_by_status(const std::vector<Submission>& submissions);

// The points a case earned: all of them when it passed, else none.
int case_score(const CaseResult& result);

// The points its cases earned; 0 when it did not compile or could not start.
int score(const Submission& submission);

// The submission's status once all its cases have been checked.
void set_final_status(Submission& submission);

struct Class {
    std::string program;
    std::string level;    // "lesson" or "all"
    std::string sandbox;  // one sentence: how the programs were run
    std::string terminal; // one sentence: whether each case ran at a terminal too
    std::string date;     // when the check began: UTC, ISO 8601 ("2026-01-05T09:30:00Z")
    // A hidden case's "visibility" in Gradescope's results: after_published,
    // after_due_date or hidden.
    std::string gradescope_hidden = "after_published";
    std::vector<runner::Case> cases;
    std::vector<Submission> submissions;
};

} // namespace lessoncheck

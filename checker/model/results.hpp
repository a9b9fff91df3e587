// What a check found: each case's runs and verdict, each submission's
// status and score, and the whole class. Data and the decisions on it;
// no system call.
#pragma once

#include "case_file.hpp"
#include "judge.hpp"
#include "run_result.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace lessoncheck {

enum class Status { passed, failed, compile_error, cannot_start };

std::string status_name(Status status);

struct CaseResult {
    const runner::Case* test_case = nullptr;
    runner::CaseRun ran;
    runner::Verdict verdict;
    double seconds = 0; // how long its runs took, from the first start to the last end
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

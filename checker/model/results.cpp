/*
 * Turns the runs and verdicts of a submission's cases into a status and points, and tallies
 * statuses over many submissions. set_final_status needs the verdicts in place and settles the
 * status; the tally reads that status, while the score adds up whatever case results are left in
 * the submission.
 */
#include "results.hpp"

namespace lessoncheck {

std::string status_name(Status status)
{
    switch (status) {
    case Status::passed:
        return "passed";
    case Status::failed:
        return "failed";
    case Status::compile_error:
        return "compile-error";
    case Status::cannot_start:
        return "cannot-start";
    }
    return "";
}

bool never_ran(const Submission& submission)
{
    return submission.status == Status::compile_error || submission.status == Status::cannot_start;
}

StatusCounts count_by_status(const std::vector<Submission>& submissions)
{
    StatusCounts counts;
    for (const Submission& submission : submissions) {
        switch (submission.status) {
        case Status::passed:
            ++counts.passed;
            break;
        case Status::failed:
            ++counts.failed;
            break;
        case Status::compile_error:
            ++counts.compile_error;
            break;
        case Status::cannot_start:
            ++counts.cannot_start;
            break;
        }
    }
    return counts;
}

void set_final_status(Submission& submission)
{
    if (never_ran(submission)) {
        return;
    }
    submission.status = Status::passed;
    for (const CaseResult& result : submission.cases) {
        // The terminal run's error is taken only when the pipe run has none and a terminal run
        // exists; without one, the pipe's empty string stands.
        const std::string& start_error =
            !result.ran.pipe.start_error.empty() || !result.ran.terminal
                ? result.ran.pipe.start_error
                : result.ran.terminal->start_error;
        if (!start_error.empty()) {
            submission.status = Status::cannot_start;
            // Copied before the cases are cleared, because start_error refers to a string inside
            // them.
            submission.problem = start_error;
            submission.cases.clear();
            return;
        }
        if (result.verdict.kind != runner::Kind::passed) {
            // The loop goes on after a failure, since a later case may hold a start error, which
            // outranks it.
            submission.status = Status::failed;
        }
    }
}

int case_score(const CaseResult& result)
{
    return result.verdict.kind == runner::Kind::passed ? result.test_case->points : 0;
}

int score(const Submission& submission)
{
    int total = 0;
    for (const CaseResult& result : submission.cases) {
        total += case_score(result);
    }
    return total;
}

} // namespace lessoncheck

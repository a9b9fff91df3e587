// What every report shows of a failed case (results.hpp's ShownCase): the
// one place that words it, so that a case read back from a JSON report is
// shown as the run that checked it showed it.
#pragma once

#include "results.hpp"

namespace lessoncheck {

// The case's ShownCase: the one read back where it was, else made from its
// case and verdict and the submission's compiler warning.
ShownCase shown_case(const Submission& submission, const CaseResult& result);

// Makes each failed case's ShownCase once its verdict is final, so that
// each report file takes it from there, not words it again: its words look
// through the whole screen, which a program that floods makes long.
void keep_shown_cases(Class& checked);

} // namespace lessoncheck

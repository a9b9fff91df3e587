// What lessoncheck writes: the report a learner reads at the terminal, and
// the class table a teacher opens (CSV, HTML, JSON).
#pragma once

#include "submission.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

struct Class {
    std::string program;
    std::string level;    // "lesson" or "all"
    std::string sandbox;  // one sentence: how the programs were run
    std::string terminal; // one sentence: whether each case ran at a terminal too
    std::vector<runner::Case> cases;
    std::vector<Submission> submissions;
};

// The report of one submission, for a learner at a terminal.
std::string text_report(const Submission& submission, bool colour);

std::string csv_report(const Class& checked);
std::string html_report(const Class& checked);
std::string json_report(const Class& checked);

} // namespace lessoncheck

// The class table a teacher opens: CSV for a spreadsheet, a page of HTML,
// and JSON. The report a learner reads at the terminal is text_report.hpp's.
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

std::string csv_report(const Class& checked);
std::string html_report(const Class& checked);
std::string json_report(const Class& checked);

} // namespace lessoncheck

// The report files of a class checked: opened before the first submission
// runs, refused as a usage error where one would be written over a
// submission, a case file or another report (report_paths.hpp), and
// written once the class is checked.
#pragma once

#include "case_file.hpp"
#include "options.hpp"
#include "report_paths.hpp"
#include "results.hpp"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace lessoncheck {

// A report file asked for. It is opened before the first submission runs,
// so that a file that cannot be written is told at once, not after the
// whole class has run. A feedback report is made then and opened again
// once it is written (`file` null till then): a class may have more of
// them than a process may hold open.
struct ReportFile {
    std::string path;
    std::function<std::string(const Class&)> write;
    std::FILE* file = nullptr;
};

// Opens each report file that `options` names, and makes the feedback
// folder and a file in it for each of `options.submissions`; throws, with
// the cause, where one cannot be written (those opened are closed).
std::vector<ReportFile> open_report_files(const Options& options);

// The report files that `options` names, each with its option, a feedback
// file for each of `options.submissions` included.
std::vector<NamedPath> report_paths(const Options& options);

// Refuses, as a usage error before anything runs, a report file that would
// be written over a submission, a case file or another report.
void refuse_clashing_reports(const Options& options, const std::vector<runner::Case>& cases);

// Writes and closes each report file; false, once each failure is told
// with its cause, when one could not be written.
bool write_report_files(std::vector<ReportFile>& files, const Class& checked);

} // namespace lessoncheck

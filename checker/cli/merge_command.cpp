// lessoncheck merge PART.json... [--csv FILE] [--html FILE] ...: the
// class's reports from the JSON of its parts (--shard), as one run writes
// them.
#include "commands.hpp"

#include "compare.hpp"
#include "merge.hpp"
#include "output.hpp"
#include "report_files.hpp"
#include "report_paths.hpp"
#include "results.hpp"
#include "text.hpp"

#include <iostream>

namespace lessoncheck {

int merge_command(const Options& given, const char* /*argv0*/)
{
    // A copy, because the submissions found in the parts are added to it below. `parts` refers
    // into this copy's words, which stay unchanged until the end.
    Options options = given;
    const std::vector<std::string>& parts = options.words;
    if (parts.empty()) {
        throw UsageError(
            "merge takes the JSON report of each part of a class (--shard K/N --json)");
    }
    // No submission is known yet, so report_paths cannot list the feedback files. The folder is
    // therefore tested on its own.
    if (report_paths(options).empty() && options.feedback.empty()) {
        throw UsageError("merge writes the class's reports (--csv, --html, --json, --junit, "
                         "--markdown, --gradescope FILE, --feedback DIR): name one");
    }
    if (!options.gradescope_hidden.empty() && options.gradescope.empty()) {
        throw UsageError("--gradescope-hidden says how Gradescope's results show a hidden case: "
                         "name their file with --gradescope");
    }
    std::vector<NamedPath> read;
    for (const std::string& part : parts) {
        read.push_back({"a part of the class", part});
    }
    // Texts are kept in the order of `parts`, so that merge_parts can match each text with its
    // path. One unreadable part ends the merge before any report file is opened.
    std::vector<std::string> texts;
    for (const std::string& part : parts) {
        try {
            texts.push_back(report_file_text(part));
        }
        catch (const std::exception& error) {
            std::cerr << "lessoncheck: " << printable(error.what()) << "\n";
            return kExitFailed;
        }
    }
    Class merged;
    try {
        merged = merge_parts(texts, parts);
    }
    catch (const MergeError& error) {
        std::cerr << "lessoncheck: merge: " << printable(error.what()) << "\n";
        return kExitUsage;
    }
    // Must come before the second report_paths and before open_report_files: both name the
    // feedback files from options.submissions.
    for (const Submission& submission : merged.submissions) {
        options.submissions.push_back(submission.given);
    }
    // Opening a report empties it, so a report named over one of the parts has to be refused
    // first.
    const std::string clash = clashing_paths(report_paths(options), read);
    if (!clash.empty()) {
        throw UsageError(clash);
    }
    if (!options.gradescope.empty() && merged.submissions.size() != 1) {
        throw UsageError("--gradescope writes the results of one submission, not of " +
                         std::to_string(merged.submissions.size()));
    }
    // Without the option, the value that came with the merged class stays.
    if (!options.gradescope_hidden.empty()) {
        merged.gradescope_hidden = options.gradescope_hidden;
    }
    // Feedback writers keep a reference to `options`, which must live until write_report_files
    // returns.
    std::vector<ReportFile> files = open_report_files(options);
    const bool written = write_report_files(files, merged);
    const std::size_t passed = count_by_status(merged.submissions).passed;
    std::cout << parts.size() << (parts.size() == 1 ? " part, " : " parts, ")
              << merged.submissions.size()
              << (merged.submissions.size() == 1 ? " submission: " : " submissions: ") << passed
              << " passed, " << merged.submissions.size() - passed << " failed" << std::endl;
    // The summary ended with std::endl, which flushes, so a failed write shows in the stream by
    // now. A report that was not written outranks the result of the class.
    if (!output_written() || !written) {
        return kExitOwnFailure;
    }
    return passed == merged.submissions.size() ? kExitPassed : kExitFailed;
}

} // namespace lessoncheck

/*
 * Opens, checks and writes the reports that the options name. report_paths lists them for the
 * clash checks, which must come before open_report_files, because opening a file empties it.
 * open_report_files pairs each path with the function that makes its text, and write_report_files
 * later runs these over the finished Class. Feedback files are created early like the others but
 * closed again, and reopened one at a time for writing.
 */
#include "report_files.hpp"

#include "grade_books.hpp"
#include "report_paths.hpp"
#include "reports.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace lessoncheck {

namespace {

// The report files of the whole check: each option names a file, which
// its function writes.
struct ReportOption {
    // The option's name as it appears in messages about clashes.
    const char* option;
    // A pointer to the member of Options that holds the path, so one loop can serve every report.
    std::string Options::*path;
    std::string (*write)(const Class&);
};
// A report added here is opened, checked for clashes and written with no further code in this
// file. The order is also that of opening, and so decides which failure is told first.
const ReportOption kReportOptions[] = {
    {"--csv", &Options::csv, csv_report},
    {"--html", &Options::html, html_report},
    {"--json", &Options::json, json_report},
    {"--gradescope", &Options::gradescope, gradescope_results},
    {"--junit", &Options::junit, junit_report},
    {"--markdown", &Options::markdown, markdown_report},
};

// The feedback report of the index-th submission given. The submissions
// checked are those given, in their order, less those that a stop left
// unchecked.
std::function<std::string(const Class&)> feedback_writer(const Options& options, std::size_t index)
{
    // Holds `options` by reference, so it must outlive the ReportFile.
    return [&options, index](const Class& checked) {
        // Walks both lists together, and `next` moves only on a match. With a, b, c given and a, c
        // checked, index 2 matches a, skips b and reports c, while index 1 finds no match and gets
        // the text below. Stepping by position also gives a submission named twice a report for
        // each time.
        for (std::size_t given = 0, next = 0; given <= index && next < checked.submissions.size();
             ++given) {
            if (checked.submissions[next].given != options.submissions[given]) {
                continue;
            }
            if (given == index) {
                return feedback_report(checked.submissions[next], options.every_failure);
            }
            ++next;
        }
        return std::string("not checked: lessoncheck was stopped first\n");
    };
}

// Makes the feedback folder and a file in it for each submission.
void make_feedback_files(const Options& options, std::vector<ReportFile>& files)
{
    std::error_code error;
    std::filesystem::create_directories(options.feedback, error);
    // A path that exists but is no folder may leave `error` unset, hence the second test and
    // ENOTDIR as its cause.
    if (error || !runner::is_folder(options.feedback)) {
        throw std::runtime_error("cannot make the folder " + options.feedback + ": " +
                                 (error ? error.message() : std::strerror(ENOTDIR)));
    }
    const std::vector<std::string> names = feedback_file_names(options.submissions);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = (std::filesystem::path(options.feedback) / names[i]).string();
        // Opened and closed at once: this proves that the file can be written and leaves it empty.
        // The null pointer stored below tells write_report_files to open it again.
        std::FILE* made = std::fopen(path.c_str(), "wb");
        if (made == nullptr) {
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        }
        std::fclose(made);
        files.push_back({path, feedback_writer(options, i), nullptr});
    }
}

} // namespace

std::vector<ReportFile> open_report_files(const Options& options)
{
    std::vector<ReportFile> files;
    for (const ReportOption& asked : kReportOptions) {
        const std::string& path = options.*asked.path;
        if (path.empty()) {
            continue;
        }
        // "wb" empties an existing file, and keeps line ends the same on every platform.
        ReportFile report{path, asked.write, std::fopen(path.c_str(), "wb")};
        if (report.file == nullptr) {
            // Kept before the fclose calls, which may change errno.
            const std::string reason = std::strerror(errno);
            for (ReportFile& opened : files) {
                std::fclose(opened.file); // nothing is written to them: only the first error counts
            }
            throw std::runtime_error("cannot write " + path + ": " + reason);
        }
        files.push_back(report);
    }
    if (!options.feedback.empty()) {
        try {
            make_feedback_files(options, files);
        }
        catch (const std::exception&) {
            // Feedback entries already added have a null file, so only the open ones are closed.
            // The exception then goes on unchanged to the caller.
            for (ReportFile& opened : files) {
                if (opened.file != nullptr) {
                    std::fclose(opened.file);
                }
            }
            throw;
        }
    }
    return files;
}

// Refuses, as a usage error before anything runs, a report file that would
// be written over a submission, a case file or another report.
std::vector<NamedPath> report_paths(const Options& options)
{
    std::vector<NamedPath> written;
    for (const ReportOption& report : kReportOptions) {
        if (!(options.*report.path).empty()) {
            written.push_back({report.option, options.*report.path});
        }
    }
    if (!options.feedback.empty()) {
        for (const std::string& name : feedback_file_names(options.submissions)) {
            written.push_back(
                {"--feedback", (std::filesystem::path(options.feedback) / name).string()});
        }
    }
    return written;
}

// Needs options.program and options.submissions filled in, since the paths compared are built from
// them.
void refuse_clashing_reports(const Options& options, const std::vector<runner::Case>& cases)
{
    const std::vector<NamedPath> written = report_paths(options);
    std::vector<NamedPath> read;
    for (const std::string& given : options.submissions) {
        read.push_back({"a submission", given});
        // A folder stands for the files it may hold: for "ann" and the program "sum" these are
        // ann/sum.cpp, ann/sum and ann/sum.exe. A report over any of them is refused, whether or
        // not the file exists yet.
        if (runner::is_folder(given)) {
            for (const char* ending : {".cpp", "", ".exe"}) {
                read.push_back({"a submission's file", given + "/" + options.program + ending});
            }
        }
    }
    for (const runner::Case& kase : cases) {
        read.push_back({"a case file", kase.path});
    }
    const std::string clash = clashing_paths(written, read);
    if (!clash.empty()) {
        throw UsageError(clash);
    }
}

// Writes and closes each report file; false, once each failure is told
// with its cause, when one could not be written.
bool write_report_files(std::vector<ReportFile>& files, const Class& checked)
{
    // A failure does not end the loop, so the remaining reports are still written. Each open file
    // is closed here, so a list is good for one call.
    bool all_written = true;
    for (ReportFile& report : files) {
        const std::string text = report.write(checked);
        // Cleared after the text is made, so that an errno left from that work is not told as the
        // cause of a failed write.
        errno = 0;
        if (report.file == nullptr) {
            report.file = std::fopen(report.path.c_str(), "wb");
        }
        if (report.file == nullptr) {
            std::cerr << "lessoncheck: cannot write " << printable_name(report.path) << ": "
                      << std::strerror(errno) << "\n";
            all_written = false;
            continue;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), report.file) == text.size();
        // Saved before fclose can replace it. Short texts may sit in the buffer until fclose, so a
        // full disk can show only there; that is why both results count, and why errno is used
        // when the write itself went well.
        const int write_error = errno;
        const bool closed = std::fclose(report.file) == 0;
        if (!written || !closed) {
            std::cerr << "lessoncheck: cannot write " << printable_name(report.path) << ": "
                      << std::strerror(!written && write_error != 0 ? write_error : errno) << "\n";
            all_written = false;
        }
    }
    return all_written;
}

} // namespace lessoncheck

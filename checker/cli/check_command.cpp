// lessoncheck PROGRAM SUBMISSION... [OPTION...]: a class checked, its
// report at the terminal and its report files.
#include "commands.hpp"

#include "checking.hpp"
#include "class_summary.hpp"
#include "compare.hpp"
#include "installed_cases.hpp"
#include "output.hpp"
#include "report_files.hpp"
#include "shown.hpp"
#include "text.hpp"
#include "text_report.hpp"
#include "variant_hints.hpp"

#include <cerrno>
#include <iostream>
#include <stdexcept>

namespace lessoncheck {

namespace {

// The K-th of N parts of `given` (`shard` is "K/N"), in their order: each
// part as long as the others, give or take one, the parts in turn the
// whole class. A usage error when K/N is not such a part, or holds none.
std::vector<std::string> shard_of(const std::vector<std::string>& given, const std::string& shard)
{
    const std::size_t slash = shard.find('/');
    const std::string expected = "--shard takes K/N, the K-th of N parts (1 <= K <= N <= 1024)";
    if (slash == std::string::npos) {
        throw UsageError(expected + ", not " + shard);
    }
    const auto parts =
        static_cast<std::size_t>(number_in(shard.substr(slash + 1), 1, 1024, expected));
    const auto part = static_cast<std::size_t>(
        number_in(shard.substr(0, slash), 1, static_cast<long long>(parts), expected));
    const std::size_t from = (part - 1) * given.size() / parts;
    const std::size_t to = part * given.size() / parts;
    if (from == to) {
        throw UsageError("--shard " + shard + " of " + std::to_string(given.size()) +
                         " submissions holds none: give at most as many parts as submissions");
    }
    return {given.begin() + static_cast<std::ptrdiff_t>(from),
            given.begin() + static_cast<std::ptrdiff_t>(to)};
}

// `given` with its program and submissions (--shard: its part), once its
// words and the options that go together are checked.
Options with_submissions(const Options& given)
{
    Options options = given;
    const std::vector<std::string>& words = options.words;
    if (words.empty()) {
        throw UsageError("name the program that the submissions are versions of");
    }
    if (words.size() < 2) {
        throw UsageError("name at least one submission to check");
    }
    options.program = words[0];
    options.submissions.assign(words.begin() + 1, words.end());
    if (!options.shard.empty()) {
        options.submissions = shard_of(options.submissions, options.shard);
    }
    if (!options.gradescope_hidden.empty() && options.gradescope.empty()) {
        throw UsageError("--gradescope-hidden says how Gradescope's results show a hidden case: "
                         "name their file with --gradescope");
    }
    if (!options.gradescope.empty() && options.submissions.size() > 1) {
        throw UsageError("--gradescope writes the results of one submission, not of " +
                         std::to_string(options.submissions.size()));
    }
    return options;
}

// Writes each submission's report (`every_failure`: each failed case in
// full) and the counts, and the report files asked for; returns the exit
// status.
int report(const Class& checked, std::vector<ReportFile>& files, bool every_failure)
{
    const bool colour = wants_colour();
    print_how_they_ran(checked);
    std::size_t cases_passed = 0, cases_failed = 0;
    for (const Submission& submission : checked.submissions) {
        std::cout << "\n" << text_report(submission, {colour, every_failure});
        for (const CaseResult& result : submission.cases) {
            (result.verdict.kind == runner::Kind::passed ? cases_passed : cases_failed) += 1;
        }
    }
    const StatusCounts counts = count_by_status(checked.submissions);
    const std::size_t submissions_passed = counts.passed;
    const std::size_t not_compiled = counts.compile_error, not_started = counts.cannot_start;
    const bool files_written = write_report_files(files, checked);
    std::cout << "\n";
    errno = 0;
    if (checked.submissions.size() == 1 && not_compiled + not_started == 1) {
        // No case ran: there is nothing to count.
        std::cout << "not checked: "
                  << (not_compiled == 1 ? "it did not compile" : "it could not start") << std::endl;
    }
    else {
        if (checked.submissions.size() > 1) {
            std::cout << mistakes_text(common_mistakes(checked));
            std::cout << "submissions: " << submissions_passed << " passed, "
                      << checked.submissions.size() - submissions_passed << " failed\n";
        }
        if (not_compiled + not_started > 0) {
            std::cout << "not checked: " << not_compiled << " did not compile, " << not_started
                      << " could not start\n";
        }
        std::cout << cases_passed << " passed, " << cases_failed << " failed" << std::endl;
    }
    if (!output_written()) {
        return kExitOwnFailure;
    }
    if (!files_written) {
        return kExitOwnFailure;
    }
    return submissions_passed == checked.submissions.size() ? kExitPassed : kExitFailed;
}

} // namespace

int check_command(const Options& given, const char* argv0)
{
    const Options options = with_submissions(given);
    const std::string folder = options.cases_folder.empty()
                                   ? default_cases_folder(argv0, options.program)
                                   : options.cases_folder;
    if (!runner::is_folder(folder)) {
        throw UsageError("there is no folder of cases " + folder);
    }
    std::vector<runner::Case> all;
    try {
        all = runner::read_cases(folder, options.program);
    }
    catch (const std::exception& error) {
        throw UsageError(printable_name(error.what()), false);
    }

    // The earlier run is read before anything runs: one that cannot be read,
    // or is not lessoncheck's JSON, or is another program's, is a usage error.
    EarlierRun earlier;
    if (!options.compare.empty()) {
        try {
            earlier = read_earlier_run_file(options.compare);
        }
        catch (const std::exception& error) {
            throw UsageError("--compare: " + printable_name(error.what()), false);
        }
        if (earlier.program != options.program) {
            throw UsageError("--compare: " + printable_name(options.compare) + " is a report of " +
                                 printable_name(earlier.program) + ", not of " +
                                 printable_name(options.program),
                             false);
        }
    }

    Class checked;
    checked.program = options.program;
    checked.level = options.level;
    checked.cases = cases_of_level(all, options, folder);
    refuse_clashing_reports(options, all);
    if (!options.gradescope_hidden.empty()) {
        checked.gradescope_hidden = options.gradescope_hidden;
    }

    check_temporary_folder();
    std::vector<ReportFile> files = open_report_files(options);
    const Settings settings = run_settings(options, checked);
    const auto found = check_variants(argv0, folder, options.program, settings, options.jobs);

    return check_until_stopped(checked, options, settings, [&]() {
        explain_screens(checked, folder, options.program, found);
        if (!files.empty()) {
            keep_shown_cases(checked);
        }
        int status = report(checked, files, options.every_failure);
        if (!options.compare.empty()) {
            errno = 0;
            std::cout << "\n" << comparison_text(earlier, checked, options.compare) << std::flush;
            status = output_written() ? status : kExitOwnFailure;
        }
        return status;
    });
}

} // namespace lessoncheck

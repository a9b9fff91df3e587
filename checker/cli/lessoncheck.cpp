// lessoncheck: runs a learner's own version of one of the seven programs
// against the lessons' cases, at a terminal and through a pipe, and says in
// plain words where and why it differs.
//
//   lessoncheck PROGRAM SUBMISSION... [--level lesson|all] [--cases DIR]
//               [--every-failure] [--jobs N] [--no-cache] [--csv FILE] [--html FILE]
//               [--json FILE] [--gradescope FILE] [--junit FILE] [--markdown FILE] [--feedback DIR]
//               [--compare OLD.json]
//   lessoncheck --list [--cases DIR]
//   lessoncheck record PROGRAM MODEL [CASE] ...   (record.hpp)
//   lessoncheck selftest PROGRAM [--cases DIR] [--jobs N] [limits] [report files]
//   lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N] [--check | --accepted]
#include "accepted_variants.hpp"
#include "check_class.hpp"
#include "class_summary.hpp"
#include "compare.hpp"
#include "compile_cache.hpp"
#include "files.hpp"
#include "formats.hpp"
#include "grade_books.hpp"
#include "installed_cases.hpp"
#include "kinds.hpp"
#include "merge.hpp"
#include "precompiled_header.hpp"
#include "record.hpp"
#include "report_paths.hpp"
#include "reports.hpp"
#include "run_program.hpp"
#include "selftest.hpp"
#include "stop.hpp"
#include "stopping.hpp"
#include "submission.hpp"
#include "terminal.hpp"
#include "terminal_session.hpp"
#include "text_report.hpp"
#include "variant_hints.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using lessoncheck::Class;
using lessoncheck::Settings;
using lessoncheck::Status;
using lessoncheck::Submission;

const char* const kUsage =
    "usage: lessoncheck PROGRAM SUBMISSION... [--level lesson|all] [--cases DIR]\n"
    "                   [--every-failure] [--jobs N] [--time-limit SECONDS] [--memory-limit MIB]\n"
    "                   [--process-limit N] [--no-cache]\n"
    "                   [--csv FILE] [--html FILE] [--json FILE] [--compare OLD.json]\n"
    "                   [--gradescope FILE [--gradescope-hidden "
    "after_due_date|after_published|hidden]]\n"
    "                   [--junit FILE] [--markdown FILE] [--feedback DIR] [--]\n"
    "       lessoncheck --list [--cases DIR]\n"
    "       lessoncheck record PROGRAM MODEL [CASE] ...   (lessoncheck record --help)\n"
    "       lessoncheck PROGRAM SUBMISSION... --shard K/N ...   (the K-th of N parts)\n"
    "       lessoncheck merge PART.json... [--csv FILE] [--json FILE]\n"
    "       lessoncheck selftest PROGRAM [--cases DIR] [--jobs N] [--time-limit SECONDS]\n"
    "                   [--memory-limit MIB] [--process-limit N] [--no-cache]\n"
    "                   [--csv FILE] [--html FILE] [--json FILE] [--junit FILE]\n"
    "                   [--markdown FILE] [--feedback DIR]\n"
    "       lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N]\n"
    "                            [--check | --accepted]\n"
    "A SUBMISSION is a program, a .cpp file, or a folder holding PROGRAM.cpp or a\n"
    "program named PROGRAM. See lessoncheck(1).\n";

struct Options {
    bool list = false;
    std::string program;
    std::vector<std::string> submissions;
    std::string level = "lesson";
    std::string cases_folder;
    bool every_failure = false; // each failed case in full, not only the first of its kind
    unsigned jobs = 0;
    std::size_t memory_mib = 512;
    std::size_t process_limit = lessoncheck::kCheckProcesses;
    long time_limit_seconds = 2;
    bool no_cache = false; // every source compiled, none taken from the cache (compile_cache.hpp)
    std::string csv, html, json;
    std::string gradescope, junit, markdown; // report files
    std::string feedback;                    // the folder of each submission's report
    std::string compare;           // an earlier run's JSON report, to tell what changed since
    std::string gradescope_hidden; // a hidden case's visibility in Gradescope's results
    std::string shard;             // "K/N": the K-th of N parts of the submissions
};

// The report files of the whole check: each option names a file, which
// its function writes.
struct ReportOption {
    const char* option;
    std::string Options::*path;
    std::string (*write)(const Class&);
};
const ReportOption kReportOptions[] = {
    {"--csv", &Options::csv, lessoncheck::csv_report},
    {"--html", &Options::html, lessoncheck::html_report},
    {"--json", &Options::json, lessoncheck::json_report},
    {"--gradescope", &Options::gradescope, lessoncheck::gradescope_results},
    {"--junit", &Options::junit, lessoncheck::junit_report},
    {"--markdown", &Options::markdown, lessoncheck::markdown_report},
};

[[noreturn]] void usage_error(const std::string& message)
{
    throw lessoncheck::UsageError(message);
}

using lessoncheck::default_cases_folder;
using lessoncheck::exercises_folder;
using lessoncheck::lessons_folder;

// Whether `folder` is the lessons' folder, whose variants are named in the lessons' words.
bool is_lessons_folder(const char* argv0, const std::string& folder)
{
    std::error_code error;
    return std::filesystem::equivalent(folder, lessons_folder(argv0), error);
}

// Told to stop while the variants were made: every compiler and run has
// ended, and lessoncheck ends with the stop's exit status.
void exit_if_stopped(int stopped_by, const std::string& program)
{
    if (stopped_by != 0) {
        std::cerr << "lessoncheck: stopped by " << lessoncheck::stop_signal_name(stopped_by)
                  << " while the variants of " << lessoncheck::printable(program) << " were made\n";
        std::exit(lessoncheck::stop_exit_status(stopped_by));
    }
}

// `settings` for the variants of one reference answer, which share its leading includes:
// those are compiled once, if a variant is compiled at all, and go with the copy.
Settings with_header(const Settings& settings)
{
    Settings shared = settings;
    shared.header = std::make_shared<lessoncheck::PrecompiledHeader>(settings.sandbox);
    return shared;
}

// The variants of the program for the hints of a check (variant_hints.hpp).
std::optional<variants::VariantFile> check_variants(const char* argv0, const std::string& folder,
                                                    const std::string& program,
                                                    const Settings& settings, unsigned jobs)
{
    std::optional<variants::VariantFile> found;
    const int stopped_by = lessoncheck::run_until_stopped([&]() {
        found = lessoncheck::variants_for_check(folder, program, with_header(settings),
                                                lessoncheck::job_count(jobs),
                                                is_lessons_folder(argv0, folder), std::cerr);
    });
    exit_if_stopped(stopped_by, program);
    return found;
}

// The whole number in `text`, from `least` to `most`; otherwise a usage
// error that says `expected`.
long long number_in(const std::string& text, long long least, long long most,
                    const std::string& expected)
{
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || number < least || number > most) {
        usage_error(expected + ", not " + text);
    }
    return number;
}

// Takes the option `arg`, whose value (where it has one) `value` gives;
// false when `arg` is not an option.
bool take_option(Options& options, const std::string& arg,
                 const std::function<std::string()>& value)
{
    for (const ReportOption& report : kReportOptions) {
        if (arg == report.option) {
            options.*report.path = value();
            return true;
        }
    }
    if (arg == "--list") {
        options.list = true;
    }
    else if (arg == "--level") {
        options.level = value();
        if (options.level != "lesson" && options.level != "all") {
            usage_error("--level is lesson or all, not " + options.level);
        }
    }
    else if (arg == "--cases") {
        options.cases_folder = value();
    }
    else if (arg == "--every-failure") {
        options.every_failure = true;
    }
    else if (arg == "--no-cache") {
        options.no_cache = true;
    }
    else if (arg == "--jobs") {
        options.jobs = static_cast<unsigned>(
            number_in(value(), 1, 1024, "--jobs takes a number from 1 to 1024"));
    }
    else if (arg == "--time-limit") {
        options.time_limit_seconds = static_cast<long>(
            number_in(value(), 1, 3600, "--time-limit takes a number of seconds from 1 to 3600"));
    }
    else if (arg == "--memory-limit") {
        options.memory_mib = static_cast<std::size_t>(
            number_in(value(), 0, 1LL << 20, "--memory-limit takes a number of MiB (0: no limit)"));
    }
    else if (arg == "--process-limit") {
        options.process_limit = static_cast<std::size_t>(number_in(
            value(), 1, 4096,
            "--process-limit takes a number of processes from 1 (the program alone) to 4096"));
    }
    else if (arg == "--feedback") {
        options.feedback = value();
    }
    else if (arg == "--compare") {
        options.compare = value();
    }
    else if (arg == "--shard") {
        options.shard = value();
    }
    else if (arg == "--gradescope-hidden") {
        options.gradescope_hidden = value();
        if (options.gradescope_hidden != "after_due_date" &&
            options.gradescope_hidden != "after_published" &&
            options.gradescope_hidden != "hidden") {
            usage_error("--gradescope-hidden is after_due_date, after_published or hidden, not " +
                        options.gradescope_hidden);
        }
    }
    else if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        std::exit(0);
    }
    else if (arg.size() > 1 && arg[0] == '-') {
        usage_error("unknown option " + arg);
    }
    else {
        return false;
    }
    return true;
}

// The K-th of N parts of `given` (`shard` is "K/N"), in their order: each
// part as long as the others, give or take one, the parts in turn the
// whole class. A usage error when K/N is not such a part, or holds none.
std::vector<std::string> shard_of(const std::vector<std::string>& given, const std::string& shard)
{
    const std::size_t slash = shard.find('/');
    const std::string expected = "--shard takes K/N, the K-th of N parts (1 <= K <= N <= 1024)";
    if (slash == std::string::npos) {
        usage_error(expected + ", not " + shard);
    }
    const auto parts =
        static_cast<std::size_t>(number_in(shard.substr(slash + 1), 1, 1024, expected));
    const auto part = static_cast<std::size_t>(
        number_in(shard.substr(0, slash), 1, static_cast<long long>(parts), expected));
    const std::size_t from = (part - 1) * given.size() / parts;
    const std::size_t to = part * given.size() / parts;
    if (from == to) {
        usage_error("--shard " + shard + " of " + std::to_string(given.size()) +
                    " submissions holds none: give at most as many parts as submissions");
    }
    return {given.begin() + static_cast<std::ptrdiff_t>(from),
            given.begin() + static_cast<std::ptrdiff_t>(to)};
}

Options parse(int argc, char* argv[])
{
    Options options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") { // every word after it is a program or a submission
            words.insert(words.end(), argv + i + 1, argv + argc);
            break;
        }
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (!take_option(options, arg, value)) {
            words.push_back(arg);
        }
    }
    if (options.list) {
        if (!words.empty()) {
            usage_error("--list takes no program or submission");
        }
        const Options plain;
        bool checks = options.every_failure || options.level != plain.level ||
                      options.jobs != plain.jobs || options.memory_mib != plain.memory_mib ||
                      options.process_limit != plain.process_limit ||
                      options.time_limit_seconds != plain.time_limit_seconds;
        for (const std::string* named :
             {&options.csv, &options.html, &options.json, &options.gradescope, &options.junit,
              &options.markdown, &options.feedback, &options.compare, &options.gradescope_hidden,
              &options.shard}) {
            checks = checks || !named->empty();
        }
        if (checks) {
            usage_error("--list takes --cases DIR alone: it lists the cases, and checks nothing");
        }
        return options;
    }
    if (words.empty()) {
        usage_error("name the program that the submissions are versions of");
    }
    if (words.size() < 2) {
        usage_error("name at least one submission to check");
    }
    options.program = words[0];
    options.submissions.assign(words.begin() + 1, words.end());
    if (!options.shard.empty()) {
        options.submissions = shard_of(options.submissions, options.shard);
    }
    if (!options.gradescope_hidden.empty() && options.gradescope.empty()) {
        usage_error("--gradescope-hidden says how Gradescope's results show a hidden case: "
                    "name their file with --gradescope");
    }
    if (!options.gradescope.empty() && options.submissions.size() > 1) {
        usage_error("--gradescope writes the results of one submission, not of " +
                    std::to_string(options.submissions.size()));
    }
    return options;
}

// Whether each case ran at a terminal as well as through a pipe, and how
// waiting for input was told there.
std::string terminal_sentence()
{
    const std::string no_terminal = runner::TerminalSession::unavailable_reason();
    if (!no_terminal.empty()) {
        return no_terminal;
    }
#if defined(_WIN32)
    return "Each case ran at a console and through a pipe (a case that types Ctrl-D or a tab "
           "through the pipe only); at the console, waiting for input was told by a quiet "
           "period of 300 ms (2 s if the screen was not yet the expected one, or after the last "
           "line typed) in which the program used almost no processor time.";
#else
    if (!runner::TerminalSession::waiting_is_detected()) {
        return "Each case ran at a terminal and through a pipe; at the terminal, waiting for "
               "input was told by a quiet period of 300 ms (2 s if the screen was not yet the "
               "expected one, or after the last line typed).";
    }
#endif
    return "Each case ran at a terminal and through a pipe.";
}

using lessoncheck::kExitFailed;
using lessoncheck::kExitOwnFailure;
using lessoncheck::kExitPassed;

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

// The feedback report of the index-th submission given. The submissions
// checked are those given, in their order, less those that a stop left
// unchecked.
std::function<std::string(const Class&)> feedback_writer(const Options& options, std::size_t index)
{
    return [&options, index](const Class& checked) {
        for (std::size_t given = 0, next = 0; given <= index && next < checked.submissions.size();
             ++given) {
            if (checked.submissions[next].given != options.submissions[given]) {
                continue;
            }
            if (given == index) {
                return lessoncheck::feedback_report(checked.submissions[next],
                                                    options.every_failure);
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
    if (error || !lessoncheck::is_folder(options.feedback)) {
        throw std::runtime_error("cannot make the folder " + options.feedback + ": " +
                                 (error ? error.message() : std::strerror(ENOTDIR)));
    }
    const std::vector<std::string> names = lessoncheck::feedback_file_names(options.submissions);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = (std::filesystem::path(options.feedback) / names[i]).string();
        std::FILE* made = std::fopen(path.c_str(), "wb");
        if (made == nullptr) {
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
        }
        std::fclose(made);
        files.push_back({path, feedback_writer(options, i), nullptr});
    }
}

std::vector<ReportFile> open_report_files(const Options& options)
{
    std::vector<ReportFile> files;
    for (const ReportOption& asked : kReportOptions) {
        const std::string& path = options.*asked.path;
        if (path.empty()) {
            continue;
        }
        ReportFile report{path, asked.write, std::fopen(path.c_str(), "wb")};
        if (report.file == nullptr) {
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
void refuse_clashing_reports(const Options& options, const std::vector<runner::Case>& cases)
{
    std::vector<lessoncheck::NamedPath> written;
    for (const ReportOption& report : kReportOptions) {
        if (!(options.*report.path).empty()) {
            written.push_back({report.option, options.*report.path});
        }
    }
    if (!options.feedback.empty()) {
        for (const std::string& name : lessoncheck::feedback_file_names(options.submissions)) {
            written.push_back(
                {"--feedback", (std::filesystem::path(options.feedback) / name).string()});
        }
    }
    std::vector<lessoncheck::NamedPath> read;
    for (const std::string& given : options.submissions) {
        read.push_back({"a submission", given});
        if (lessoncheck::is_folder(given)) {
            for (const char* ending : {".cpp", "", ".exe"}) {
                read.push_back({"a submission's file", given + "/" + options.program + ending});
            }
        }
    }
    for (const runner::Case& kase : cases) {
        read.push_back({"a case file", kase.path});
    }
    const std::string clash = lessoncheck::clashing_paths(written, read);
    if (!clash.empty()) {
        usage_error(clash);
    }
}

// Writes and closes each report file; false, once each failure is told
// with its cause, when one could not be written.
bool write_report_files(std::vector<ReportFile>& files, const Class& checked)
{
    bool all_written = true;
    for (ReportFile& report : files) {
        const std::string text = report.write(checked);
        errno = 0;
        if (report.file == nullptr) {
            report.file = std::fopen(report.path.c_str(), "wb");
        }
        if (report.file == nullptr) {
            std::cerr << "lessoncheck: cannot write " << lessoncheck::printable_name(report.path)
                      << ": " << std::strerror(errno) << "\n";
            all_written = false;
            continue;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), report.file) == text.size();
        const int write_error = errno;
        const bool closed = std::fclose(report.file) == 0;
        if (!written || !closed) {
            std::cerr << "lessoncheck: cannot write " << lessoncheck::printable_name(report.path)
                      << ": " << std::strerror(!written && write_error != 0 ? write_error : errno)
                      << "\n";
            all_written = false;
        }
    }
    return all_written;
}

// The folder for temporary files, where each submission gets a scratch
// folder: when it is missing, nothing can be checked.
void check_temporary_folder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error || !lessoncheck::is_folder(folder.string())) {
        const char* named = std::getenv("TMPDIR");
        throw std::runtime_error("there is no folder for temporary files" +
                                 (named != nullptr && *named != '\0'
                                      ? std::string(" at ") + named + " (TMPDIR)"
                                      : std::string()) +
                                 (error ? ": " + error.message() : std::string()));
    }
}

// Lists every case, program by program.
void list_cases(const std::vector<runner::Case>& all)
{
    std::string program;
    for (const runner::Case& test_case : all) {
        if (test_case.program != program) {
            program = test_case.program;
            std::cout << program << "\n";
        }
        std::cout << "  " << test_case.name << " (" << test_case.level << ", " << test_case.points
                  << (test_case.points == 1 ? " point" : " points")
                  << (test_case.hidden ? ", hidden" : "") << ")\n";
    }
}

// The cases of the level asked for; a usage error when there are none.
std::vector<runner::Case> cases_of_level(const std::vector<runner::Case>& all,
                                         const Options& options, const std::string& folder)
{
    std::vector<runner::Case> chosen;
    for (const runner::Case& test_case : all) {
        if (options.level == "all" || test_case.level == "lesson") {
            chosen.push_back(test_case);
        }
    }
    // At --level all the lesson's cases come first, each level in its order.
    std::stable_partition(chosen.begin(), chosen.end(), [](const runner::Case& test_case) {
        return test_case.level == "lesson";
    });
    if (chosen.empty() && !all.empty()) {
        usage_error("the cases for " + options.program + " in " + folder +
                    " are all edge cases: --level all checks them");
    }
    if (chosen.empty()) {
        std::string known;
        for (const std::string& name : runner::programs_with_cases(folder)) {
            known += " " + name;
        }
        usage_error("no cases for " + options.program + " in " + folder + " (programs:" + known +
                    ")");
    }
    return chosen;
}

// Checks every submission, with a count of the cases done on a terminal;
// returns how many could not be checked because lessoncheck was told to stop.
std::size_t check_submissions(Class& checked, const Options& options, const Settings& settings)
{
    const unsigned jobs = lessoncheck::job_count(options.jobs);
    const bool show_progress = lessoncheck::is_terminal(2) && options.submissions.size() > 1;
    std::size_t cases_done = 0;
    const std::size_t not_checked =
        lessoncheck::check_class(checked, options.submissions, settings, jobs, [&]() {
            if (show_progress) {
                std::cerr << "\rchecked " << ++cases_done << " cases" << std::flush;
            }
        });
    if (show_progress) {
        std::cerr << "\r" << std::string(40, ' ') << "\r" << std::flush;
    }
    return not_checked;
}

// True when standard output is a terminal that takes colours.
bool wants_colour()
{
    const char* no_colour = std::getenv("NO_COLOR");
    return lessoncheck::is_terminal(1) && (no_colour == nullptr || *no_colour == '\0');
}

// How the programs were run: in a sandbox or not, and, where it is not the
// usual, how each case ran at a terminal.
void print_how_they_ran(const Class& checked)
{
    std::cout << checked.sandbox << "\n";
    if (!runner::TerminalSession::unavailable_reason().empty() ||
        !runner::TerminalSession::waiting_is_detected()) {
        std::cout << checked.terminal << "\n";
    }
}

// False, once its cause is told, when the report could not be written to
// standard output (a full disk, a closed pipe).
bool output_written()
{
    if (std::cout) {
        return true;
    }
    std::cerr << "lessoncheck: cannot write to standard output: "
              << std::strerror(errno != 0 ? errno : EIO) << "\n";
    return false;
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
        std::cout << "\n" << lessoncheck::text_report(submission, {colour, every_failure});
        for (const lessoncheck::CaseResult& result : submission.cases) {
            (result.verdict.kind == runner::Kind::passed ? cases_passed : cases_failed) += 1;
        }
    }
    const lessoncheck::StatusCounts counts = lessoncheck::count_by_status(checked.submissions);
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
            std::cout << lessoncheck::mistakes_text(lessoncheck::common_mistakes(checked));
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

// How each submission runs: the sandbox and the limits the options give,
// told in `checked`'s sentences. Throws where the checks' user cannot reach
// the folder for temporary files.
Settings run_settings(const Options& options, Class& checked)
{
    Settings settings = lessoncheck::check_settings(options.time_limit_seconds, options.memory_mib,
                                                    options.process_limit);
    const lessoncheck::CompileCache cache(options.no_cache ? "" : settings.compile_cache);
    if (!cache.why_not().empty()) {
        std::cerr << "lessoncheck: compiling every submission, with no cache: "
                  << lessoncheck::printable(cache.why_not()) << "\n";
    }
    if (!cache.usable()) {
        settings.compile_cache.clear();
    }
    checked.sandbox = lessoncheck::sandbox_sentence(settings.sandbox, settings.limits);
    const std::string unreachable = lessoncheck::unreachable_for_checks(
        std::filesystem::temp_directory_path().string(), settings.sandbox);
    if (!unreachable.empty()) {
        throw std::runtime_error(unreachable);
    }
    const std::string unusable = lessoncheck::scratch_folder_problem(settings);
    if (!unusable.empty()) {
        throw std::runtime_error(unusable);
    }
    checked.terminal = terminal_sentence();
    return settings;
}

// Checks every submission of the options, then calls `report`, which
// returns the exit status. Told to stop (Ctrl-C, SIGTERM): every running
// program and compiler ends at once, nothing more starts, and what was
// checked whole is reported; the scratch folders go with their submissions.
int check_until_stopped(Class& checked, const Options& options, const Settings& settings,
                        const std::function<int()>& report)
{
    std::size_t not_checked = 0;
    const int stopped_by = lessoncheck::run_until_stopped(
        [&]() { not_checked = check_submissions(checked, options, settings); });
    const int status = report();
    if (stopped_by == 0) {
        return status;
    }
    std::cerr << "lessoncheck: stopped by " << lessoncheck::stop_signal_name(stopped_by) << ": "
              << checked.submissions.size() << " of " << checked.submissions.size() + not_checked
              << " submissions were checked\n";
    return lessoncheck::stop_exit_status(stopped_by);
}

// Checks what the options name; returns the exit status.
int check(const Options& options, const char* argv0)
{
    const std::string folder = options.cases_folder.empty()
                                   ? default_cases_folder(argv0, options.program)
                                   : options.cases_folder;
    if (!lessoncheck::is_folder(folder)) {
        usage_error("there is no folder of cases " + folder);
    }
    std::vector<runner::Case> all;
    try {
        all = runner::read_cases(folder, options.list ? "" : options.program);
        // The list has the exercises' cases too, unless a folder of cases was named.
        if (options.list && options.cases_folder.empty() &&
            lessoncheck::is_folder(exercises_folder(argv0))) {
            const auto exercises = runner::read_cases(exercises_folder(argv0));
            all.insert(all.end(), exercises.begin(), exercises.end());
        }
    }
    catch (const std::exception& error) {
        throw lessoncheck::UsageError(lessoncheck::printable_name(error.what()), false);
    }
    if (options.list) {
        list_cases(all);
        return kExitPassed;
    }

    // The earlier run is read before anything runs: one that cannot be read,
    // or is not lessoncheck's JSON, or is another program's, is a usage error.
    lessoncheck::EarlierRun earlier;
    if (!options.compare.empty()) {
        try {
            earlier = lessoncheck::read_earlier_run_file(options.compare);
        }
        catch (const std::exception& error) {
            throw lessoncheck::UsageError("--compare: " + lessoncheck::printable_name(error.what()),
                                          false);
        }
        if (earlier.program != options.program) {
            throw lessoncheck::UsageError(
                "--compare: " + lessoncheck::printable_name(options.compare) + " is a report of " +
                    lessoncheck::printable_name(earlier.program) + ", not of " +
                    lessoncheck::printable_name(options.program),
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
        if (found) {
            lessoncheck::name_variants(checked, *found);
        }
        int status = report(checked, files, options.every_failure);
        if (!options.compare.empty()) {
            errno = 0;
            std::cout << "\n"
                      << lessoncheck::comparison_text(earlier, checked, options.compare)
                      << std::flush;
            status = output_written() ? status : kExitOwnFailure;
        }
        return status;
    });
}

// lessoncheck record: its options read and its work done by record.hpp.
int record_command(int argc, char* argv[])
{
    const std::vector<std::string> words(argv + 2, argv + argc);
    if (std::find(words.begin(), words.end(), "--help") != words.end() ||
        std::find(words.begin(), words.end(), "-h") != words.end()) {
        std::cout << lessoncheck::kRecordUsage;
        return kExitPassed;
    }
    if (!words.empty() && words[0] == "--list") {
        // The cases that record writes, as lessoncheck --list shows them.
        Options listing;
        listing.list = true;
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] != "--cases" || i + 1 == words.size()) {
                throw lessoncheck::UsageError("record --list takes --cases DIR alone, not " +
                                              words[i]);
            }
            listing.cases_folder = words[++i];
        }
        return check(listing, argv[0]);
    }
    const lessoncheck::RecordOptions options = lessoncheck::parse_record_options(words);
    return lessoncheck::record(options, [argv](const std::string& program) {
        return default_cases_folder(argv[0], program);
    });
}

// lessoncheck merge PART.json... [--csv FILE] [--json FILE]: the class's
// CSV and JSON from the JSON of its parts (--shard); returns the exit
// status: 0 when every submission passed, 1 when not, 2 for a usage error
// or parts that are not one class's, 3 when a file could not be written.
int merge_command(int argc, char* argv[])
{
    std::vector<std::string> parts;
    std::string csv, json;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            parts.insert(parts.end(), argv + i + 1, argv + argc);
            break;
        }
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--csv") {
            csv = value();
        }
        else if (arg == "--json") {
            json = value();
        }
        else if (arg == "--html" || arg == "--junit" || arg == "--markdown" ||
                 arg == "--gradescope" || arg == "--feedback") {
            usage_error("merge takes no " + arg +
                        ": it shows each failed case's screens, which a part's JSON does not "
                        "hold; write it with each part (--shard K/N " +
                        arg + " ...)");
        }
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kExitPassed;
        }
        else if (arg.size() > 1 && arg[0] == '-') {
            usage_error("unknown option " + arg);
        }
        else {
            parts.push_back(arg);
        }
    }
    if (parts.empty()) {
        usage_error("merge takes the JSON report of each part of a class (--shard K/N --json)");
    }
    if (csv.empty() && json.empty()) {
        usage_error("merge writes --csv FILE, --json FILE or both: name one");
    }
    std::vector<lessoncheck::NamedPath> reports, read;
    for (const auto& [option, path] :
         {std::make_pair("--csv", csv), std::make_pair("--json", json)}) {
        if (!path.empty()) {
            reports.push_back({option, path});
        }
    }
    for (const std::string& part : parts) {
        read.push_back({"a part of the class", part});
    }
    const std::string clash = lessoncheck::clashing_paths(reports, read);
    if (!clash.empty()) {
        usage_error(clash);
    }
    std::vector<std::string> texts;
    for (const std::string& part : parts) {
        try {
            texts.push_back(lessoncheck::report_file_text(part));
        }
        catch (const std::exception& error) {
            std::cerr << "lessoncheck: " << lessoncheck::printable(error.what()) << "\n";
            return kExitFailed;
        }
    }
    lessoncheck::Merged merged;
    try {
        merged = lessoncheck::merge_parts(texts, parts);
    }
    catch (const lessoncheck::MergeError& error) {
        std::cerr << "lessoncheck: merge: " << lessoncheck::printable(error.what()) << "\n";
        return lessoncheck::kExitUsage;
    }
    bool written = true;
    for (const auto& [path, text] :
         {std::make_pair(csv, &merged.csv), std::make_pair(json, &merged.json)}) {
        if (path.empty()) {
            continue;
        }
        errno = 0;
        std::ofstream file(path, std::ios::binary);
        file << *text;
        file.close();
        if (!file) {
            std::cerr << "lessoncheck: cannot write " << lessoncheck::printable(path) << ": "
                      << std::strerror(errno != 0 ? errno : EIO) << "\n";
            written = false;
        }
    }
    std::cout << parts.size() << " parts, " << merged.submissions
              << " submissions: " << merged.passed << " passed, "
              << merged.submissions - merged.passed << " failed" << std::endl;
    if (!output_written() || !written) {
        return kExitOwnFailure;
    }
    return merged.passed == merged.submissions ? kExitPassed : kExitFailed;
}

// FOLDER/PROGRAM/accepted-variants: the changes to the model answer that
// pass every case and are accepted so, each with its reason.
std::string accepted_path(const std::string& folder, const std::string& program)
{
    return (std::filesystem::path(folder) / program / "accepted-variants").string();
}

// The accepted changes of PROGRAM's cases in FOLDER (none where there is no
// such file); throws std::runtime_error, with the file and the cause, where
// it cannot be read or is not such a file.
std::vector<variants::AcceptedVariant> accepted_variants(const std::string& folder,
                                                         const std::string& program)
{
    const std::string path = accepted_path(folder, program);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || !std::filesystem::is_regular_file(path, error)) {
        throw std::runtime_error("cannot read " + path + ": " +
                                 std::strerror(errno != 0 ? errno : EIO));
    }
    try {
        return variants::read_accepted(text.str());
    }
    catch (const std::runtime_error& bad) {
        throw std::runtime_error(path + ": " + bad.what());
    }
}

// `count` small change(s).
std::string small_changes(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " small change" : " small changes");
}

// The small changes to the model answer that pass every case: those not
// accepted, for the teacher to catch with a case of their own, then the
// accepted ones with their reasons, then the accepted ones that no longer
// pass; "" where there are none.
std::string passing_variants_text(const variants::VariantFile& file, std::size_t cases,
                                  const std::vector<variants::AcceptedVariant>& accepted)
{
    const variants::PassingVariants passing = variants::sort_passing(file, accepted);
    const std::string every_case =
        cases == 1 ? " its one case" : " all " + std::to_string(cases) + " cases";
    auto change = [&file](const variants::StoredVariant* variant) {
        return "  " + lessoncheck::printable(variants::change_text(*variant, file.lesson)) + "\n";
    };
    std::string text;
    if (!passing.not_accepted.empty()) {
        const std::size_t count = passing.not_accepted.size();
        text += "\n" + small_changes(count) + " to the model answer " +
                (count == 1 ? "passes" : "pass") + every_case + " and " +
                (count == 1 ? "is" : "are") +
                " not accepted (a case that shows a difference catches a learner who makes it; a "
                "change that no program can show goes in accepted-variants beside the cases, with "
                "why):\n";
        for (const variants::StoredVariant* variant : passing.not_accepted) {
            text += change(variant);
        }
    }
    if (!passing.accepted.empty()) {
        const std::size_t count = passing.accepted.size();
        text += "\n" + small_changes(count) + " to the model answer " +
                (count == 1 ? "passes" : "pass") + every_case +
                ", accepted in accepted-variants:\n";
        for (const auto& [variant, entry] : passing.accepted) {
            text += change(variant) + "      " + lessoncheck::printable(entry->reason) + "\n";
        }
    }
    if (!passing.stale.empty()) {
        text += "\naccepted-variants lists " + small_changes(passing.stale.size()) + " that " +
                (passing.stale.size() == 1 ? "no longer passes" : "no longer pass") +
                " every case (a case catches it now, or the model changed): take " +
                (passing.stale.size() == 1 ? "it" : "them") + " out\n";
        for (const variants::AcceptedVariant* entry : passing.stale) {
            text += "  " + lessoncheck::printable(entry->change) + " (line " +
                    std::to_string(entry->line) + " of accepted-variants)\n";
        }
    }
    return text;
}

// lessoncheck selftest PROGRAM [OPTION...]: every known version of PROGRAM
// (selftest.hpp) against all of its cases, as a class; returns the exit
// status: 0 when each got its kind, 1 when not or when there are none.
int selftest(int argc, char* argv[])
{
    Options options;
    options.level = "all";
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            words.insert(words.end(), argv + i + 1, argv + argc);
            break;
        }
        if (arg == "--list" || arg == "--level" || arg == "--every-failure" || arg == "--shard") {
            usage_error("selftest takes no " + arg +
                        ": it checks every case of every known version");
        }
        if (arg == "--gradescope" || arg == "--gradescope-hidden") {
            usage_error("selftest takes no " + arg +
                        ": Gradescope's results are those of one "
                        "learner's submission, and selftest checks every known version (--json "
                        "or --junit hold them all)");
        }
        if (arg == "--compare") {
            usage_error("selftest takes no --compare: it says of each known version whether it "
                        "got its kind; lessoncheck PROGRAM VERSION... --json and --compare "
                        "compare two runs");
        }
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (!take_option(options, arg, value)) {
            words.push_back(arg);
        }
    }
    if (words.size() != 1) {
        usage_error("selftest takes one program, whose known versions it checks");
    }
    options.program = words[0];
    const std::string folder = options.cases_folder.empty()
                                   ? default_cases_folder(argv[0], options.program)
                                   : options.cases_folder;
    if (!lessoncheck::is_folder(folder)) {
        usage_error("there is no folder of cases " + folder);
    }
    Class checked;
    checked.program = options.program;
    checked.level = options.level;
    try {
        checked.cases = runner::read_cases(folder, options.program);
    }
    catch (const std::exception& error) {
        throw lessoncheck::UsageError(lessoncheck::printable_name(error.what()), false);
    }
    checked.cases = cases_of_level(checked.cases, options, folder);
    const std::string known_folder =
        std::filesystem::path(folder + "/" + options.program + "/known")
            .lexically_normal()
            .generic_string();
    const std::vector<lessoncheck::KnownVersion> known = lessoncheck::known_versions(known_folder);
    if (known.empty()) {
        std::cout << "no known versions of " << options.program << ": there is nothing in "
                  << lessoncheck::printable_name(known_folder)
                  << " (each is a file or folder named after the kind it must get, such as "
                     "passed-model.cpp or wrong-output-sentinel-added.cpp)"
                  << std::endl;
        return output_written() ? kExitFailed : kExitOwnFailure;
    }
    for (const lessoncheck::KnownVersion& version : known) {
        if (!version.kind.empty()) {
            options.submissions.push_back(version.path);
        }
    }

    refuse_clashing_reports(options, checked.cases);
    check_temporary_folder();
    std::vector<ReportFile> files = open_report_files(options);
    const Settings settings = run_settings(options, checked);
    const auto found = check_variants(argv[0], folder, options.program, settings, options.jobs);
    std::vector<variants::AcceptedVariant> accepted;
    try {
        accepted = accepted_variants(folder, options.program);
    }
    catch (const std::runtime_error& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        return kExitFailed;
    }
    return check_until_stopped(checked, options, settings, [&]() {
        if (found) {
            lessoncheck::name_variants(checked, *found);
        }
        print_how_they_ran(checked);
        if (found) {
            std::cout << passing_variants_text(*found, checked.cases.size(), accepted);
        }
        std::cout << "\n"
                  << known.size() << " known versions of " << options.program << " in "
                  << lessoncheck::printable_name(known_folder) << ", each against all "
                  << checked.cases.size() << " cases:\n";
        const lessoncheck::SelftestReport told =
            lessoncheck::selftest_report(known, checked, wants_colour());
        std::cout << told.text << std::flush;
        const bool files_written = write_report_files(files, checked);
        if (!output_written() || !files_written) {
            return kExitOwnFailure;
        }
        return told.all_got ? kExitPassed : kExitFailed;
    });
}

// lessoncheck variants PROGRAM --accepted: whether each variant in PROGRAM's data file that
// passes every case is accepted in accepted-variants beside it, and each one listed there
// still passes; exit 1 where not, or where either file cannot be read.
int accepted_command(const std::string& folder, const std::string& program, bool lesson)
{
    const std::string path = lessoncheck::variants_file_path(folder, program);
    variants::VariantFile file;
    std::vector<variants::AcceptedVariant> accepted;
    try {
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + path + ": " +
                                     std::strerror(errno != 0 ? errno : EIO) +
                                     " (lessoncheck variants " + program + " makes it)");
        }
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        try {
            file = variants::read_file_text(text);
        }
        catch (const std::runtime_error& error) {
            throw std::runtime_error(path + ": " + error.what());
        }
        accepted = accepted_variants(folder, program);
    }
    catch (const std::runtime_error& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        return kExitFailed;
    }
    file.lesson = file.lesson || lesson;
    const variants::PassingVariants passing = variants::sort_passing(file, accepted);
    const std::size_t passing_count = passing.accepted.size() + passing.not_accepted.size();
    const std::string list = lessoncheck::printable(accepted_path(folder, program));
    std::cout << program << ": " << small_changes(passing_count)
              << (passing_count == 1 ? " passes" : " pass") << " every case, "
              << passing.accepted.size() << " accepted in " << list << std::endl;
    for (const variants::StoredVariant* variant : passing.not_accepted) {
        std::cout << "not accepted: "
                  << lessoncheck::printable(variants::change_text(*variant, file.lesson))
                  << " (add a case that shows it, or list it with why it may pass)" << std::endl;
    }
    for (const variants::AcceptedVariant* entry : passing.stale) {
        std::cout << "no longer passes: " << lessoncheck::printable(entry->change) << " (line "
                  << entry->line << " of " << list << ": take it out)" << std::endl;
    }
    if (!output_written()) {
        return kExitOwnFailure;
    }
    return passing.not_accepted.empty() && passing.stale.empty() ? kExitPassed : kExitFailed;
}

// lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N] [--check]: makes the
// variants of PROGRAM's reference answer (beside its cases, or --model) and writes their data
// file beside the cases; with --check, only says whether that file is current (exit 1 if not).
int variants_command(int argc, char* argv[])
{
    std::string program, folder, model;
    unsigned jobs = 0;
    bool check_only = false;
    bool accepted_only = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--cases") {
            folder = value();
        }
        else if (arg == "--model") {
            model = value();
        }
        else if (arg == "--jobs") {
            jobs = static_cast<unsigned>(
                number_in(value(), 1, 1024, "--jobs takes a number from 1 to 1024"));
        }
        else if (arg == "--check") {
            check_only = true;
        }
        else if (arg == "--accepted") {
            accepted_only = true;
        }
        else if (arg.size() > 1 && arg[0] == '-') {
            usage_error("unknown option for variants: " + arg);
        }
        else if (program.empty()) {
            program = arg;
        }
        else {
            usage_error("variants takes one program");
        }
    }
    if (program.empty()) {
        usage_error("variants: name the program whose variants to make");
    }
    folder = folder.empty() ? default_cases_folder(argv[0], program) : folder;
    if (!lessoncheck::is_folder(folder + "/" + program)) {
        usage_error("there is no folder of cases " + folder + "/" + program);
    }
    model = model.empty() ? lessoncheck::reference_path(folder, program) : model;
    const std::string path = lessoncheck::variants_file_path(folder, program);
    if (check_only && accepted_only) {
        usage_error("variants takes --check or --accepted, not both");
    }
    if (accepted_only) {
        return accepted_command(folder, program, is_lessons_folder(argv[0], folder));
    }
    if (check_only) {
        std::ifstream in(path, std::ios::binary);
        std::string why = "there is none";
        if (in) {
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            try {
                if (lessoncheck::is_current(variants::read_file_text(text), folder, program, model,
                                            why)) {
                    std::cout << lessoncheck::printable(path) << " is current" << std::endl;
                    return kExitPassed;
                }
            }
            catch (const std::runtime_error& error) {
                why = std::string("it cannot be read: ") + error.what();
            }
        }
        std::cout << lessoncheck::printable(path) << " is not current: " << why
                  << " (lessoncheck variants " << program << " makes it anew)" << std::endl;
        return kExitFailed;
    }
    Class checked;
    const Settings settings = run_settings(Options{}, checked);
    lessoncheck::MadeVariants made;
    const int stopped_by = lessoncheck::run_until_stopped([&]() {
        made = lessoncheck::make_variant_file(program, model, folder, with_header(settings),
                                              lessoncheck::job_count(jobs),
                                              is_lessons_folder(argv[0], folder));
    });
    exit_if_stopped(stopped_by, program);
    std::string why;
    if (!lessoncheck::write_variant_file(path, made.file, why)) {
        std::cerr << "lessoncheck: " << lessoncheck::printable(why) << "\n";
        return kExitOwnFailure;
    }
    const std::size_t passing = variants::passing_variants(made.file).size();
    std::cout << program << ": " << made.made << " variants, " << made.compiled << " compiled, "
              << made.file.variants.size() - passing << " change a screen, " << passing
              << " pass every case; " << made.seconds << " s; " << lessoncheck::printable(path)
              << std::endl;
    return output_written() ? kExitPassed : kExitOwnFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool recording = argc > 1 && std::string(argv[1]) == "record";
    try {
        if (recording) {
            return record_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "merge") {
            return merge_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "variants") {
            return variants_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "selftest") {
            return selftest(argc, argv);
        }
        return check(parse(argc, argv), argv[0]);
    }
    catch (const lessoncheck::UsageError& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        if (error.show_usage) {
            std::cerr << (recording ? lessoncheck::kRecordUsage : kUsage);
        }
        return lessoncheck::kExitUsage;
    }
    catch (const std::exception& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        return kExitOwnFailure;
    }
}

#include "checking.hpp"

#include "check_class.hpp"
#include "compile_cache.hpp"
#include "installed_cases.hpp"
#include "precompiled_header.hpp"
#include "sandbox.hpp"
#include "stop.hpp"
#include "stopping.hpp"
#include "terminal.hpp"
#include "terminal_session.hpp"
#include "text.hpp"
#include "variant_hints.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace lessoncheck {

namespace {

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

// Checks every submission, with a count of the cases done on a terminal;
// returns how many could not be checked because lessoncheck was told to stop.
std::size_t check_submissions(Class& checked, const Options& options, const Settings& settings)
{
    const unsigned jobs = job_count(options.jobs);
    const bool show_progress = is_terminal(2) && options.submissions.size() > 1;
    std::size_t cases_done = 0;
    const std::size_t not_checked =
        check_class(checked, options.submissions, settings, jobs, [&]() {
            if (show_progress) {
                std::cerr << "\rchecked " << ++cases_done << " cases" << std::flush;
            }
        });
    if (show_progress) {
        std::cerr << "\r" << std::string(40, ' ') << "\r" << std::flush;
    }
    return not_checked;
}

} // namespace

bool is_lessons_folder(const char* argv0, const std::string& folder)
{
    std::error_code error;
    return std::filesystem::equivalent(folder, lessons_folder(argv0), error);
}

void exit_if_stopped(int stopped_by, const std::string& program)
{
    if (stopped_by != 0) {
        std::cerr << "lessoncheck: stopped by " << stop_signal_name(stopped_by)
                  << " while the variants of " << printable(program) << " were made\n";
        std::exit(stop_exit_status(stopped_by));
    }
}

Settings with_header(const Settings& settings)
{
    Settings shared = settings;
    shared.header = std::make_shared<PrecompiledHeader>(settings.sandbox);
    return shared;
}

std::string accepted_path(const std::string& folder, const std::string& program)
{
    return (std::filesystem::path(folder) / program / "accepted-variants").string();
}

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

std::string small_changes(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " small change" : " small changes");
}

std::optional<variants::VariantFile> check_variants(const char* argv0, const std::string& folder,
                                                    const std::string& program,
                                                    const Settings& settings, unsigned jobs)
{
    std::optional<variants::VariantFile> found;
    const int stopped_by = run_until_stopped([&]() {
        found = variants_for_check(folder, program, with_header(settings), job_count(jobs),
                                   is_lessons_folder(argv0, folder), std::cerr);
    });
    exit_if_stopped(stopped_by, program);
    return found;
}

void check_temporary_folder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error || !runner::is_folder(folder.string())) {
        const char* named = std::getenv("TMPDIR");
        throw std::runtime_error("there is no folder for temporary files" +
                                 (named != nullptr && *named != '\0'
                                      ? std::string(" at ") + named + " (TMPDIR)"
                                      : std::string()) +
                                 (error ? ": " + error.message() : std::string()));
    }
}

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
        throw UsageError("the cases for " + options.program + " in " + folder +
                         " are all edge cases: --level all checks them");
    }
    if (chosen.empty()) {
        std::string known;
        for (const std::string& name : runner::programs_with_cases(folder)) {
            known += " " + name;
        }
        throw UsageError("no cases for " + options.program + " in " + folder +
                         " (programs:" + known + ")");
    }
    return chosen;
}

void print_how_they_ran(const Class& checked)
{
    std::cout << checked.sandbox << "\n";
    if (!runner::TerminalSession::unavailable_reason().empty() ||
        !runner::TerminalSession::waiting_is_detected()) {
        std::cout << checked.terminal << "\n";
    }
}

Settings run_settings(const Options& options, Class& checked)
{
    Settings settings =
        check_settings(options.time_limit_seconds, options.memory_mib, options.process_limit);
    const CompileCache cache(options.no_cache ? "" : settings.compile_cache);
    if (!cache.why_not().empty()) {
        std::cerr << "lessoncheck: compiling every submission, with no cache: "
                  << printable(cache.why_not()) << "\n";
    }
    if (!cache.usable()) {
        settings.compile_cache.clear();
    }
    checked.sandbox = sandbox_sentence(settings.sandbox, settings.limits);
    const std::string unreachable =
        unreachable_for_checks(std::filesystem::temp_directory_path().string(), settings.sandbox);
    if (!unreachable.empty()) {
        throw std::runtime_error(unreachable);
    }
    const std::string unusable = scratch_folder_problem(settings);
    if (!unusable.empty()) {
        throw std::runtime_error(unusable);
    }
    checked.terminal = terminal_sentence();
    return settings;
}

int check_until_stopped(Class& checked, const Options& options, const Settings& settings,
                        const std::function<int()>& report)
{
    std::size_t not_checked = 0;
    const int stopped_by =
        run_until_stopped([&]() { not_checked = check_submissions(checked, options, settings); });
    const int status = report();
    if (stopped_by == 0) {
        return status;
    }
    std::cerr << "lessoncheck: stopped by " << stop_signal_name(stopped_by) << ": "
              << checked.submissions.size() << " of " << checked.submissions.size() + not_checked
              << " submissions were checked\n";
    return stop_exit_status(stopped_by);
}

void explain_screens(Class& checked, const std::string& folder, const std::string& program,
                     const std::optional<variants::VariantFile>& found)
{
    const std::string reference = found ? reference_answer(folder, program, *found) : "";
    keep_hints_the_code_bears_out(checked);
    observe_screens(checked, found && found->lesson ? reference : "");
    if (found) {
        name_variants(checked, *found, reference);
    }
}

} // namespace lessoncheck

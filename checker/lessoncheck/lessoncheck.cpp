// lessoncheck: runs a learner's own version of one of the seven programs
// against the lessons' cases, at a terminal and through a pipe, and says in
// plain words where and why it differs.
//
//   lessoncheck PROGRAM SUBMISSION... [--level lesson|all] [--cases DIR]
//               [--jobs N] [--csv FILE] [--html FILE] [--json FILE]
//   lessoncheck --list [--cases DIR]
#include "reports.hpp"
#include "submission.hpp"
#include "terminal_session.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif
#include <vector>

namespace {

using lessoncheck::Class;
using lessoncheck::Settings;
using lessoncheck::Status;
using lessoncheck::Submission;

const char* const kUsage =
    "usage: lessoncheck PROGRAM SUBMISSION... [--level lesson|all] [--cases DIR]\n"
    "                   [--jobs N] [--time-limit SECONDS] [--memory-limit MIB]\n"
    "                   [--csv FILE] [--html FILE] [--json FILE]\n"
    "       lessoncheck --list [--cases DIR]\n"
    "A SUBMISSION is a program, a .cpp file, or a folder holding PROGRAM.cpp or a\n"
    "program named PROGRAM. See lessoncheck(1).\n";

struct Options {
    bool list = false;
    std::string program;
    std::vector<std::string> submissions;
    std::string level = "lesson";
    std::string cases_folder;
    unsigned jobs = 0;
    std::size_t memory_mib = 512;
    long time_limit_seconds = 2;
    std::string csv, html, json;
};

[[noreturn]] void usage_error(const std::string& message)
{
    std::cerr << "lessoncheck: " << message << "\n" << kUsage;
    std::exit(2);
}

// True when `stream` goes to a terminal, not to a file or a pipe.
bool is_terminal(std::FILE* stream)
{
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// The folder this program was started from.
std::string own_folder(const char* argv0)
{
    // A name without a folder was found on PATH.
    const std::string path = lessoncheck::find_on_path(argv0);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? "." : resolved.parent_path().string();
}

// The lessons' cases and the exercises' cases: those installed beside this
// program, else those of the source tree it was built from.
std::string lessons_folder(const char* argv0)
{
    const std::string installed = own_folder(argv0) + "/../share/count-and-repeat/cases";
    return lessoncheck::is_folder(installed) ? installed : LESSONCHECK_SOURCE_CASES;
}

std::string exercises_folder(const char* argv0)
{
    const std::string share = own_folder(argv0) + "/../share/count-and-repeat";
    return lessoncheck::is_folder(share + "/cases") ? share + "/exercises/cases"
                                                    : LESSONCHECK_SOURCE_EXERCISES;
}

// The folder that holds `program`'s cases: the lessons', or for an
// exercise the exercises'.
std::string default_cases_folder(const char* argv0, const std::string& program)
{
    const std::string lessons = lessons_folder(argv0);
    const std::string exercises = exercises_folder(argv0);
    if (!lessoncheck::is_folder(lessons + "/" + program) &&
        lessoncheck::is_folder(exercises + "/" + program)) {
        return exercises;
    }
    return lessons;
}

Options parse(int argc, char* argv[])
{
    Options options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage_error(arg + " needs a value");
            }
            return argv[++i];
        };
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
        else if (arg == "--jobs") {
            const std::string jobs = value();
            char* end = nullptr;
            const long count = std::strtol(jobs.c_str(), &end, 10);
            if (end == jobs.c_str() || *end != '\0' || count < 1 || count > 1024) {
                usage_error("--jobs takes a number from 1 to 1024, not " + jobs);
            }
            options.jobs = static_cast<unsigned>(count);
        }
        else if (arg == "--time-limit") {
            const std::string seconds = value();
            char* end = nullptr;
            const long count = std::strtol(seconds.c_str(), &end, 10);
            if (end == seconds.c_str() || *end != '\0' || count < 1 || count > 3600) {
                usage_error("--time-limit takes a number of seconds from 1 to 3600, not " +
                            seconds);
            }
            options.time_limit_seconds = count;
        }
        else if (arg == "--memory-limit") {
            const std::string mib = value();
            char* end = nullptr;
            const long long count = std::strtoll(mib.c_str(), &end, 10);
            if (end == mib.c_str() || *end != '\0' || count < 0 || count > (1LL << 20)) {
                usage_error("--memory-limit takes a number of MiB (0: no limit), not " + mib);
            }
            options.memory_mib = static_cast<std::size_t>(count);
        }
        else if (arg == "--csv") {
            options.csv = value();
        }
        else if (arg == "--html") {
            options.html = value();
        }
        else if (arg == "--json") {
            options.json = value();
        }
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        else if (arg.size() > 1 && arg[0] == '-') {
            usage_error("unknown option " + arg);
        }
        else {
            words.push_back(arg);
        }
    }
    if (options.list) {
        if (!words.empty()) {
            usage_error("--list takes no program or submission");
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
           "period of 300 ms (2 s if the screen was not yet the expected one) in which the "
           "program used almost no processor time.";
#else
    if (!runner::TerminalSession::waiting_is_detected()) {
        return "Each case ran at a terminal and through a pipe; at the terminal, waiting for "
               "input was told by a quiet period of 300 ms (2 s if the screen was not yet the "
               "expected one).";
    }
#endif
    return "Each case ran at a terminal and through a pipe.";
}

// Tasks run on a number of threads; a task may add more tasks.
class WorkQueue {
  public:
    using Task = std::function<void()>;

    void add(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        ready_.notify_one();
    }

    // Before the others: a submission's cases come before the next compile.
    void add_first(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_front(std::move(task));
        ready_.notify_one();
    }

    // Runs every task, the ones added meanwhile too, on `jobs` threads.
    void run(unsigned jobs)
    {
        std::vector<std::thread> workers;
        for (unsigned j = 0; j < jobs; ++j) {
            workers.emplace_back([this]() { work(); });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

    // For output that the tasks share.
    std::mutex& mutex()
    {
        return output_mutex_;
    }

  private:
    void work()
    {
        while (true) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this]() { return !tasks_.empty() || running_ == 0; });
                if (tasks_.empty()) {
                    ready_.notify_all(); // nothing left, and nobody can add more
                    return;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
                ++running_;
            }
            task();
            const std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            ready_.notify_all();
        }
    }

    std::mutex mutex_;
    std::mutex output_mutex_;
    std::condition_variable ready_;
    std::deque<Task> tasks_;
    unsigned running_ = 0;
};

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "lessoncheck: cannot write " << path << "\n";
        std::exit(2);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    const std::string folder = options.cases_folder.empty()
                                   ? default_cases_folder(argv[0], options.program)
                                   : options.cases_folder;
    if (!lessoncheck::is_folder(folder)) {
        usage_error("there is no folder of cases " + folder);
    }

    std::vector<runner::Case> all;
    try {
        all = runner::read_cases(folder, options.list ? "" : options.program);
    }
    catch (const std::exception& error) {
        std::cerr << "lessoncheck: " << error.what() << "\n";
        return 2;
    }

    if (options.list) {
        if (options.cases_folder.empty() && lessoncheck::is_folder(exercises_folder(argv[0]))) {
            const auto exercises = runner::read_cases(exercises_folder(argv[0]));
            all.insert(all.end(), exercises.begin(), exercises.end());
        }
        std::string program;
        for (const runner::Case& run : all) {
            if (run.program != program) {
                program = run.program;
                std::cout << program << "\n";
            }
            std::cout << "  " << run.name << " (" << run.level << ")\n";
        }
        return 0;
    }

    Class checked;
    checked.program = options.program;
    checked.level = options.level;
    for (const runner::Case& run : all) {
        if (options.level == "all" || run.level == "lesson") {
            checked.cases.push_back(run);
        }
    }
    if (checked.cases.empty()) {
        const auto programs = runner::programs_with_cases(folder);
        std::string known;
        for (const std::string& name : programs) {
            known += " " + name;
        }
        usage_error("no cases for " + options.program + " in " + folder + " (programs:" + known +
                    ")");
    }

    Settings settings;
    settings.sandbox = lessoncheck::find_sandbox();
    settings.limits.memory_bytes = options.memory_mib << 20;
    settings.limits.time = std::chrono::seconds(options.time_limit_seconds);
    checked.sandbox = lessoncheck::sandbox_sentence(settings.sandbox);
    checked.terminal = terminal_sentence();

    // Make every submission ready and check every case of each, on up to
    // `jobs` threads: a submission's cases are checked as soon as it is
    // ready, while others are still being compiled.
    const std::size_t count = options.submissions.size();
    const std::size_t per = checked.cases.size();
    std::vector<lessoncheck::Prepared> prepared(count);
    std::vector<std::vector<lessoncheck::CaseResult>> results(count);
    const unsigned jobs =
        options.jobs > 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    const bool show_progress = is_terminal(stderr) && count > 1;
    std::size_t cases_done = 0;
    WorkQueue queue;
    for (std::size_t i = 0; i < count; ++i) {
        queue.add([&, i]() {
            lessoncheck::prepare(prepared[i], options.submissions[i], options.program, settings);
            if (prepared[i].command.empty()) {
                return;
            }
            results[i].resize(per);
            for (std::size_t c = 0; c < per; ++c) {
                queue.add_first([&, i, c]() {
                    results[i][c] =
                        lessoncheck::check_case(prepared[i], checked.cases[c], settings);
                    if (show_progress) {
                        const std::lock_guard<std::mutex> lock(queue.mutex());
                        std::cerr << "\rchecked " << ++cases_done << " cases" << std::flush;
                    }
                });
            }
        });
    }
    queue.run(jobs);
    if (show_progress) {
        std::cerr << "\r" << std::string(40, ' ') << "\r" << std::flush;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Submission submission = prepared[i].submission;
        submission.cases = std::move(results[i]);
        lessoncheck::settle(submission);
        checked.submissions.push_back(std::move(submission));
    }

    const char* no_colour = std::getenv("NO_COLOR");
    const bool colour = is_terminal(stdout) && (no_colour == nullptr || *no_colour == '\0');
    std::cout << checked.sandbox << "\n";
    if (!runner::TerminalSession::unavailable_reason().empty() ||
        !runner::TerminalSession::waiting_is_detected()) {
        std::cout << checked.terminal << "\n";
    }
    std::size_t cases_passed = 0, cases_failed = 0, submissions_passed = 0;
    for (const Submission& submission : checked.submissions) {
        std::cout << "\n" << lessoncheck::text_report(submission, colour);
        for (const lessoncheck::CaseResult& result : submission.cases) {
            (result.verdict.kind == runner::Kind::passed ? cases_passed : cases_failed) += 1;
        }
        if (submission.cases.empty()) {
            cases_failed += checked.cases.size(); // none could run
        }
        submissions_passed += submission.status == Status::passed ? 1 : 0;
    }
    if (!options.csv.empty()) {
        write_file(options.csv, lessoncheck::csv_report(checked));
    }
    if (!options.html.empty()) {
        write_file(options.html, lessoncheck::html_report(checked));
    }
    if (!options.json.empty()) {
        write_file(options.json, lessoncheck::json_report(checked));
    }
    std::cout << "\n";
    if (checked.submissions.size() > 1) {
        std::cout << "submissions: " << submissions_passed << " passed, "
                  << checked.submissions.size() - submissions_passed << " failed\n";
    }
    std::cout << cases_passed << " passed, " << cases_failed << " failed" << std::endl;
    return submissions_passed == checked.submissions.size() ? 0 : 1;
}

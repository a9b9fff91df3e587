#include "check_class.hpp"

#include "run_program.hpp"
#include "work_queue.hpp"

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>

namespace lessoncheck {

namespace {

// One submission while it is being checked: what goes wrong in one of its
// steps is kept here, and makes it cannot-start once all have run.
struct InCheck {
    Prepared prepared;
    std::vector<CaseResult> results;
    std::mutex mutex;
    std::string failure;
    bool stopped = false; // a step of it was cut short, or never ran, by a stop

    void fail(const std::string& why)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (failure.empty()) {
            failure = why;
        }
    }
};

std::string what_of(const std::exception_ptr& thrown)
{
    try {
        std::rethrow_exception(thrown);
    }
    catch (const std::exception& error) {
        return error.what();
    }
    catch (...) {
        return "an unknown error";
    }
}

// Now, in UTC and ISO 8601: "2026-01-05T09:30:00Z".
std::string utc_now()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
#if defined(_WIN32)
    std::tm parts{};
    const bool known = gmtime_s(&parts, &now) == 0;
#else
    std::tm parts{};
    const bool known = gmtime_r(&now, &parts) != nullptr;
#endif
    if (!known || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0) {
        return "";
    }
    return text;
}

} // namespace

unsigned compiles_at_once(std::size_t available_bytes, unsigned jobs)
{
    const unsigned most = std::max(1U, jobs);
    if (available_bytes == 0) {
        return most;
    }
    const std::size_t fit = available_bytes / kCompileMemory;
    return fit < 1 ? 1U : fit < most ? static_cast<unsigned>(fit) : most;
}

std::size_t check_class(Class& checked, const std::vector<std::string>& given,
                        const Settings& settings, unsigned jobs,
                        const std::function<void()>& case_done)
{
    checked.date = utc_now();
    const std::size_t per = checked.cases.size();
    std::vector<std::unique_ptr<InCheck>> all;
    for (std::size_t i = 0; i < given.size(); ++i) {
        all.push_back(std::make_unique<InCheck>());
    }
    std::mutex done_mutex;
    WorkQueue queue(compiles_at_once(available_memory(), jobs));
    for (std::size_t i = 0; i < given.size(); ++i) {
        InCheck& one = *all[i];
        queue.add(
            [&, i]() {
                if (runner::runs_ended()) {
                    one.stopped = true;
                    return;
                }
                try {
                    prepare(one.prepared, given[i], checked.program, settings);
                }
                catch (...) {
                    one.fail(what_of(std::current_exception()));
                    return;
                }
                if (runner::runs_ended()) { // its compiler may have been ended halfway
                    one.stopped = true;
                    return;
                }
                if (one.prepared.command.empty()) {
                    return;
                }
                one.results.resize(per);
                for (std::size_t c = 0; c < per; ++c) {
                    queue.add_first([&, c]() {
                        if (runner::runs_ended()) {
                            const std::lock_guard<std::mutex> lock(one.mutex);
                            one.stopped = true;
                            return;
                        }
                        try {
                            one.results[c] = check_case(one.prepared, checked.cases[c], settings);
                        }
                        catch (...) {
                            one.fail(what_of(std::current_exception()));
                        }
                        if (runner::runs_ended()) { // its run may have been ended halfway
                            const std::lock_guard<std::mutex> lock(one.mutex);
                            one.stopped = true;
                        }
                        const std::lock_guard<std::mutex> lock(done_mutex);
                        case_done();
                    });
                }
            },
            true);
    }
    queue.run(jobs);

    std::size_t not_checked = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        InCheck& one = *all[i];
        if (one.stopped) {
            ++not_checked;
            continue;
        }
        Submission submission = one.prepared.submission;
        submission.given = given[i];
        submission.program = checked.program;
        for (const runner::Case& run : checked.cases) {
            submission.max_score += run.points;
        }
        if (!one.failure.empty()) {
            submission.status = Status::cannot_start;
            submission.problem = "it could not be checked: " + one.failure;
        }
        else {
            submission.cases = std::move(one.results);
            settle(submission);
        }
        checked.submissions.push_back(std::move(submission));
    }
    return not_checked;
}

} // namespace lessoncheck

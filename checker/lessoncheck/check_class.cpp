#include "check_class.hpp"

#include "run_program.hpp"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace lessoncheck {

namespace {

// Tasks run on a number of threads; a task may add more tasks. Tasks
// marked `bounded` (compiles) run at most `bounded_at_once` at a time: the
// others go ahead of them meanwhile.
class WorkQueue {
  public:
    using Task = std::function<void()>;

    explicit WorkQueue(unsigned bounded_at_once) : bounded_at_once_(bounded_at_once) {}

    void add(Task task, bool bounded = false)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back({std::move(task), bounded});
        ready_.notify_one();
    }

    // Before the others: a submission's cases come before the next compile.
    void add_first(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_front({std::move(task), false});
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

  private:
    struct Queued {
        Task task;
        bool bounded = false;
    };

    // The first task that may start now; tasks_.end() when none may.
    std::deque<Queued>::iterator next()
    {
        return std::find_if(tasks_.begin(), tasks_.end(), [this](const Queued& queued) {
            return !queued.bounded || bounded_running_ < bounded_at_once_;
        });
    }

    void work()
    {
        while (true) {
            Queued taken;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this]() {
                    return next() != tasks_.end() || (tasks_.empty() && running_ == 0);
                });
                if (tasks_.empty()) {
                    ready_.notify_all(); // nothing left, and nobody can add more
                    return;
                }
                const auto at = next();
                taken = std::move(*at);
                tasks_.erase(at);
                ++running_;
                bounded_running_ += taken.bounded ? 1 : 0;
            }
            taken.task();
            const std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            bounded_running_ -= taken.bounded ? 1 : 0;
            ready_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Queued> tasks_;
    unsigned running_ = 0;
    unsigned bounded_running_ = 0;
    const unsigned bounded_at_once_;
};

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

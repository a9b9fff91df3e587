#include "check_class.hpp"

#include "run_program.hpp"
#include "work_queue.hpp"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

class RealSteps : public CheckSteps {
  public:
    void prepare(Prepared& prepared, const std::string& given, const std::string& program,
                 const Settings& settings) const override
    {
        lessoncheck::prepare(prepared, given, program, settings);
    }
    CaseResult check_case(const Prepared& prepared, const runner::Case& test_case,
                          const Settings& settings) const override
    {
        return lessoncheck::check_case(prepared, test_case, settings);
    }
    bool stopped() const override
    {
        return runner::runs_ended();
    }
};

// Lets the class's compiles and runs go on side by side, and one run alone
// when it asks: no other compile or run starts until it is done, and it
// starts once those going on have ended.
class RunGate {
  public:
    void enter()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return alone_waiting_ == 0 && !alone_; });
        ++going_on_;
    }
    void leave()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        --going_on_;
        changed_.notify_all();
    }
    void enter_alone()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++alone_waiting_;
        changed_.wait(lock, [this] { return going_on_ == 0 && !alone_; });
        --alone_waiting_;
        alone_ = true;
    }
    void leave_alone()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        alone_ = false;
        changed_.notify_all();
    }

    // Holds the gate, beside others or alone, while it lives.
    class Held {
      public:
        Held(RunGate& gate, bool alone) : gate_(gate), alone_(alone)
        {
            alone_ ? gate_.enter_alone() : gate_.enter();
        }
        ~Held()
        {
            alone_ ? gate_.leave_alone() : gate_.leave();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

      private:
        RunGate& gate_;
        bool alone_;
    };

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned going_on_ = 0;
    unsigned alone_waiting_ = 0;
    bool alone_ = false;
};

// How many of a class's compiles have yet to end, and a wait until none has.
class CompilesLeft {
  public:
    explicit CompilesLeft(std::size_t count) : left_(count) {}
    void one_ended()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        --left_;
        ended_.notify_all();
    }
    bool any() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return left_ > 0;
    }
    void wait_for_all() const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [this] { return left_ == 0; });
    }

    // Counts one compile as ended once told, or when it goes, however its
    // task ends.
    class Ending {
      public:
        explicit Ending(CompilesLeft& left) : left_(left) {}
        ~Ending()
        {
            now();
        }
        void now()
        {
            if (!ended_) {
                ended_ = true;
                left_.one_ended();
            }
        }
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;

      private:
        CompilesLeft& left_;
        bool ended_ = false;
    };

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    std::size_t left_;
};

} // namespace

unsigned processors_in_list(const std::string& allowed)
{
    const std::size_t begin = allowed.find_first_not_of(" \t");
    const std::size_t end = allowed.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return 0;
    }
    // A number of digits alone, read from `from` up to `to`; -1 where it is not one.
    const auto number = [&](std::size_t from, std::size_t to) -> long {
        if (from >= to || to - from > 6 || allowed.find_first_not_of("0123456789", from) < to) {
            return -1;
        }
        return std::stol(allowed.substr(from, to - from));
    };
    unsigned count = 0;
    for (std::size_t at = begin; at <= end;) {
        const std::size_t comma = std::min(allowed.find(',', at), end + 1);
        const std::size_t dash = allowed.find('-', at);
        const bool range = dash < comma;
        const long first = number(at, range ? dash : comma);
        const long last = range ? number(dash + 1, comma) : first;
        if (first < 0 || last < first) {
            return 0;
        }
        count += static_cast<unsigned>(last - first + 1);
        at = comma + 1;
    }
    return count;
}

unsigned compiles_at_once(std::size_t available_bytes, unsigned jobs)
{
    const unsigned most = std::max(1U, jobs);
    if (available_bytes == 0) {
        return most;
    }
    const std::size_t fit = available_bytes / kCompileMemory;
    return fit < 1 ? 1U : fit < most ? static_cast<unsigned>(fit) : most;
}

const CheckSteps& real_steps()
{
    static const RealSteps steps;
    return steps;
}

std::size_t check_class(Class& checked, const std::vector<std::string>& given,
                        const Settings& settings, unsigned jobs,
                        const std::function<void()>& case_done, const CheckSteps& steps)
{
    checked.date = utc_now();
    const std::size_t case_count = checked.cases.size();
    std::vector<std::unique_ptr<InCheck>> all;
    for (std::size_t i = 0; i < given.size(); ++i) {
        all.push_back(std::make_unique<InCheck>());
    }
    std::mutex done_mutex;
    RunGate gate;
    const bool crowded = jobs > available_processors();
    // Compiles and cases on threads of their own: a case mostly waits for
    // its program, so a class's cases run while others compile.
    const unsigned compiling = compiles_at_once(available_memory(), jobs);
    const unsigned cases_at_once = std::max(1U, jobs);
    WorkQueue queue(compiling, cases_at_once);
    CompilesLeft compiles_left(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        InCheck& in_check = *all[i];
        queue.add(
            [&, i]() {
                CompilesLeft::Ending ending(compiles_left);
                if (steps.stopped()) {
                    in_check.stopped = true;
                    return;
                }
                try {
                    const RunGate::Held beside_others(gate, false);
                    steps.prepare(in_check.prepared, given[i], checked.program, settings);
                }
                catch (...) {
                    in_check.fail(what_of(std::current_exception()));
                    return;
                }
                if (steps.stopped()) { // its compiler may have been ended halfway
                    in_check.stopped = true;
                    return;
                }
                if (in_check.prepared.command.empty()) {
                    return;
                }
                ending.now(); // before its cases, which look
                in_check.results.resize(case_count);
                for (std::size_t c = 0; c < case_count; ++c) {
                    queue.add_first([&, c]() {
                        if (steps.stopped()) {
                            const std::lock_guard<std::mutex> lock(in_check.mutex);
                            in_check.stopped = true;
                            return;
                        }
                        try {
                            CaseResult result;
                            const bool beside_compiles = compiles_left.any();
                            {
                                const RunGate::Held beside_others(gate, false);
                                result =
                                    steps.check_case(in_check.prepared, checked.cases[c], settings);
                            }
                            // More runs at once than processors stretch each one: a
                            // run that met its time limit then is run again alone,
                            // so that a busy machine is never taken for a slow program;
                            // one beside compiles, once they have all ended.
                            const bool again = result.verdict.kind == runner::Kind::time_limit &&
                                               (crowded || beside_compiles) && !steps.stopped();
                            if (again && !crowded) {
                                compiles_left.wait_for_all();
                            }
                            if (again && !steps.stopped()) {
                                const RunGate::Held held(gate, crowded);
                                result =
                                    steps.check_case(in_check.prepared, checked.cases[c], settings);
                            }
                            in_check.results[c] = std::move(result);
                        }
                        catch (...) {
                            in_check.fail(what_of(std::current_exception()));
                        }
                        if (steps.stopped()) { // its run may have been ended halfway
                            const std::lock_guard<std::mutex> lock(in_check.mutex);
                            in_check.stopped = true;
                        }
                        const std::lock_guard<std::mutex> lock(done_mutex);
                        case_done();
                    });
                }
            },
            true);
    }
    // At --jobs 1, one thing at a time.
    queue.run(jobs <= 1 ? 1 : cases_at_once + compiling);

    std::size_t not_checked = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        InCheck& in_check = *all[i];
        if (in_check.stopped) {
            ++not_checked;
            continue;
        }
        Submission submission = in_check.prepared.submission;
        submission.given = given[i];
        submission.program = checked.program;
        for (const runner::Case& test_case : checked.cases) {
            submission.max_score += test_case.points;
        }
        if (!in_check.failure.empty()) {
            submission.status = Status::cannot_start;
            submission.problem = "it could not be checked: " + in_check.failure;
        }
        else {
            submission.cases = std::move(in_check.results);
            set_final_status(submission);
        }
        checked.submissions.push_back(std::move(submission));
    }
    return not_checked;
}

} // namespace lessoncheck

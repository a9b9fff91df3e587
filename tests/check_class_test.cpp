// A class on many threads, with steps that stand in for the compiler and
// the runs: no process is started; and how many submissions it compiles at
// once, bounded by the memory free as well as by its threads.
#include "check_class.hpp"
#include "work_queue.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using lessoncheck::Status;

// "throws" fails to be prepared, "no-compile" does not compile, "wrong"
// fails case b, "slow-once" meets its time limit on case a the first time
// alone, "slow-compile" takes 300 ms to compile; the rest pass. Stopped
// once `stop_after` cases were checked.
class StandIns : public lessoncheck::CheckSteps {
  public:
    int stop_after = -1;
    mutable std::atomic<int> cases_checked{0};
    mutable std::atomic<int> slow_checks{0}; // of slow-once's case a
    mutable std::atomic<bool> slow_compile_ended{false};
    mutable std::atomic<bool> checked_again_after_it{false};

    void prepare(lessoncheck::Prepared& prepared, const std::string& given, const std::string&,
                 const lessoncheck::Settings&) const override
    {
        if (given == "slow-compile") {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            slow_compile_ended = true;
        }
        if (given == "throws") {
            throw std::runtime_error("the disk is full");
        }
        if (given == "no-compile") {
            prepared.submission.status = Status::compile_error;
            prepared.submission.problem = "it did not compile";
            return;
        }
        prepared.command = {given};
    }

    lessoncheck::CaseResult check_case(const lessoncheck::Prepared& prepared,
                                       const runner::Case& test_case,
                                       const lessoncheck::Settings&) const override
    {
        lessoncheck::CaseResult result;
        result.test_case = &test_case;
        if (prepared.command.front() == "wrong" && test_case.name == "b") {
            result.verdict.kind = runner::Kind::wrong_output;
        }
        if (prepared.command.front() == "slow-once" && test_case.name == "a") {
            if (slow_checks++ == 0) {
                result.verdict.kind = runner::Kind::time_limit;
            }
            else {
                checked_again_after_it = slow_compile_ended.load();
            }
        }
        ++cases_checked;
        return result;
    }

    bool stopped() const override
    {
        return stop_after >= 0 && cases_checked >= stop_after;
    }
};

lessoncheck::Class three_cases()
{
    lessoncheck::Class checked;
    checked.program = "stopmean";
    for (const char* name : {"a", "b", "c"}) {
        runner::Case test_case;
        test_case.name = name;
        checked.cases.push_back(test_case);
    }
    return checked;
}

TEST(CheckClass, KeepsTheOrderGivenAndTellsEachOutcome)
{
    lessoncheck::Class checked = three_cases();
    const StandIns steps;
    std::size_t done = 0;
    const std::size_t not_checked = lessoncheck::check_class(
        checked, {"right", "throws", "no-compile", "wrong"}, {}, 3, [&done]() { ++done; }, steps);
    EXPECT_EQ(not_checked, 0U);
    EXPECT_EQ(done, 6U);
    ASSERT_EQ(checked.submissions.size(), 4U);
    const std::vector<Status> statuses = {Status::passed, Status::cannot_start,
                                          Status::compile_error, Status::failed};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(checked.submissions[i].status, statuses[i]) << checked.submissions[i].given;
        EXPECT_EQ(checked.submissions[i].max_score, 3);
        EXPECT_EQ(checked.submissions[i].program, "stopmean");
    }
    EXPECT_EQ(checked.submissions[0].given, "right");
    EXPECT_EQ(checked.submissions[3].given, "wrong");
    EXPECT_EQ(checked.submissions[1].problem, "it could not be checked: the disk is full");
    EXPECT_TRUE(checked.submissions[2].cases.empty());
    ASSERT_EQ(checked.submissions[3].cases.size(), 3U);
    EXPECT_EQ(checked.submissions[3].cases[1].verdict.kind, runner::Kind::wrong_output);
    EXPECT_EQ(checked.submissions[3].cases[1].test_case, &checked.cases[1]);
    EXPECT_FALSE(checked.date.empty());
}

// Told to stop during the second submission's last case, on one thread:
// that case's run may have been ended halfway, so only the first was
// checked whole, and the other four are counted as not.
TEST(CheckClass, KeepsOnlyWhatWasCheckedWholeWhenStopped)
{
    lessoncheck::Class checked = three_cases();
    StandIns steps;
    steps.stop_after = 6;
    const std::size_t not_checked = lessoncheck::check_class(
        checked, {"first", "second", "third", "fourth", "fifth"}, {}, 1, []() {}, steps);
    EXPECT_EQ(not_checked, 4U);
    ASSERT_EQ(checked.submissions.size(), 1U);
    EXPECT_EQ(checked.submissions[0].given, "first");
    EXPECT_EQ(checked.submissions[0].cases.size(), 3U);
    EXPECT_EQ(steps.cases_checked, 6);
}

// With more threads than processors, a case that met its time limit is run
// once more, alone, and that run's verdict counts; beside a compile, once
// every compile has ended; with neither, it is not.
TEST(CheckClass, RunsACaseThatMetItsTimeLimitAgainWhenCrowdedOrBesideCompiles)
{
    const unsigned processors = lessoncheck::available_processors();
    const struct {
        const char* what;
        std::vector<std::string> given;
        unsigned jobs;
        int checks; // of slow-once's case a
    } rows[] = {
        {"alone, not crowded", {"slow-once"}, processors, 1},
        {"beside a compile", {"slow-once", "slow-compile"}, processors, 2},
        {"crowded", {"slow-once"}, processors + 1, 2},
        {"crowded, beside a compile", {"slow-once", "slow-compile"}, processors + 1, 2},
    };
    for (const auto& row : rows) {
        lessoncheck::Class checked = three_cases();
        const StandIns steps;
        lessoncheck::check_class(
            checked, row.given, {}, row.jobs, []() {}, steps);
        ASSERT_EQ(checked.submissions.size(), row.given.size()) << row.what;
        EXPECT_EQ(checked.submissions[0].status, row.checks == 2 ? Status::passed : Status::failed)
            << row.what;
        EXPECT_EQ(steps.slow_checks, row.checks) << row.what;
        if (row.given.size() == 2) {
            EXPECT_EQ(checked.submissions[1].status, Status::passed) << row.what;
        }
        if (row.given.size() == 2 && row.jobs == processors) { // crowded: alone, whenever
            EXPECT_TRUE(steps.checked_again_after_it) << row.what << ": checked again too soon";
        }
    }
}

// A class's cases run while its other submissions compile, and never more
// than --jobs of them at once.
TEST(CheckClass, RunsCasesWhileOthersCompile)
{
    lessoncheck::WorkQueue queue(2, 3);
    std::atomic<unsigned> compiling{0}, cases_now{0}, most_cases{0}, cases_while_compiling{0};
    for (int i = 0; i < 4; ++i) {
        queue.add(
            [&]() {
                ++compiling;
                for (int c = 0; c < 4; ++c) {
                    queue.add_first([&]() {
                        const unsigned now = ++cases_now;
                        for (unsigned seen = most_cases;
                             now > seen && !most_cases.compare_exchange_weak(seen, now);) {
                        }
                        cases_while_compiling += compiling > 0 ? 1 : 0;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        --cases_now;
                    });
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                --compiling;
            },
            true);
    }
    queue.run(5);
    EXPECT_LE(most_cases, 3U);
    EXPECT_GT(cases_while_compiling, 0U) << "cases waited for every compile";
}

// How many submissions a class check compiles at once.
TEST(CheckClass, CompilesAsManyAtOnceAsTheMemoryHolds)
{
    constexpr std::size_t gib = std::size_t(1) << 30;
    const struct {
        std::size_t available;
        unsigned jobs;
        unsigned at_once;
    } rows[] = {
        {24 * gib, 15, 12},                  // the memory bounds them before the threads do
        {100 * gib, 4, 4},                   // the threads bound them
        {gib, 8, 1},                         // less than one compile's memory: one at a time still
        {5 * gib, 8, 2},                     // two whole compiles' worth
        {0, 6, 6},                           // the memory is not known: the threads alone
        {24 * gib, 0, 1},                    // no thread asked for: one
        {lessoncheck::kCompileMemory, 3, 1}, // exactly one compile's memory
        {2 * lessoncheck::kCompileMemory - 1, 3, 1}, // not quite two
    };
    for (const auto& row : rows) {
        EXPECT_EQ(lessoncheck::compiles_at_once(row.available, row.jobs), row.at_once)
            << row.available << " bytes, " << row.jobs << " jobs";
    }
}

// Compiles run at most so many at once, and the other tasks, the cases
// that compiles add among them, go ahead of them meanwhile.
TEST(CheckClass, RunsAtMostTheBoundOfCompilesAtOnce)
{
    for (const unsigned bound : {1U, 3U}) {
        lessoncheck::WorkQueue queue(bound);
        std::atomic<unsigned> compiling{0}, most{0}, cases{0}, cases_while_compiling{0};
        for (int i = 0; i < 8; ++i) {
            queue.add(
                [&]() {
                    const unsigned now = ++compiling;
                    for (unsigned seen = most;
                         now > seen && !most.compare_exchange_weak(seen, now);) {
                    }
                    for (int c = 0; c < 2; ++c) {
                        queue.add_first([&]() {
                            ++cases;
                            cases_while_compiling += compiling > 0 ? 1 : 0;
                        });
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    --compiling;
                },
                true);
        }
        queue.run(6);
        EXPECT_LE(most, bound) << "at most " << bound << " at once";
        EXPECT_EQ(cases, 16U);
        EXPECT_GT(cases_while_compiling, 0U) << "cases waited for every compile";
    }
}

TEST(CheckClass, KnowsTheMemoryFreeWhereTheSystemSaysIt)
{
#if defined(__linux__) || defined(_WIN32)
    EXPECT_GT(lessoncheck::available_memory(), std::size_t(16) << 20);
#else
    GTEST_SKIP() << "this system does not say how much memory is free";
#endif
}

} // namespace

// The processors that Linux lets a process run on, as /proc/self/status lists them.
TEST(CheckClass, CountsTheProcessorsOfALinuxList)
{
    const struct {
        const char* list;
        unsigned count;
    } rows[] = {
        {"0-14", 15}, {"\t0-1\n", 2}, {"0,3,5-7", 5}, {"4", 1},    {"", 0},
        {"0-", 0},    {"3-1", 0},     {"a-b", 0},     {"0,,2", 0}, {"1 2", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(lessoncheck::processors_in_list(row.list), row.count) << row.list;
    }
    EXPECT_GE(lessoncheck::available_processors(), 1U);
}

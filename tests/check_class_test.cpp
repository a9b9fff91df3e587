// A class on many threads, with steps that stand in for the compiler and
// the runs: no process is started.
#include "check_class.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lessoncheck::Status;

// "throws" fails to be prepared, "no-compile" does not compile, "wrong"
// fails case b; the rest pass. Stopped once `stop_after` cases were checked.
class StandIns : public lessoncheck::CheckSteps {
  public:
    int stop_after = -1;
    mutable std::atomic<int> cases_checked{0};

    void prepare(lessoncheck::Prepared& prepared, const std::string& given, const std::string&,
                 const lessoncheck::Settings&) const override
    {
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

} // namespace

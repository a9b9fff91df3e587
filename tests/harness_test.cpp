// The limits that keep a faulty program from stalling the suite.
#include "run_program.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using testing_support::run_program;
using testing_support::RunOptions;

TEST(RunProgram, KillsAProgramThatRunsPastTheTimeLimit)
{
    RunOptions options;
    options.limits.time = std::chrono::milliseconds(300);
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_program({"/bin/sleep", "30"}, options);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(RunProgram, KillsAProgramThatFloodsItsOutput)
{
    RunOptions options;
    options.limits.output_bytes = 10000;
    const auto run = run_program({"/usr/bin/yes"}, options);
    EXPECT_TRUE(run.hit_output_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output.size(), 10000U);
    EXPECT_EQ(run.output.substr(0, 4), "y\ny\n");
}

TEST(RunProgram, SaysWhyAProgramCannotStart)
{
    const auto run = run_program({"/nonexistent/bumpshow"});
    EXPECT_EQ(run.errors, "cannot start /nonexistent/bumpshow: No such file or directory\n");
    EXPECT_EQ(run.exit_code, 127);
}

} // namespace

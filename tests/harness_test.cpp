// The limits that keep a faulty program from stalling the suite.
#include "run_program.hpp"
#include "terminal_session.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using runner::run_program;
using runner::RunOptions;
using runner::TerminalSession;
using State = TerminalSession::State;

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

TEST(RunProgram, EndsWhatTheProgramStarted)
{
    // The shell leaves a sleep behind it; the run must not wait for it or leave it running.
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_program({"/bin/sh", "-c", "sleep 30 & echo started"});
    EXPECT_EQ(run.output, "started\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(RunProgram, NamesTheSignalThatEndedTheProgram)
{
    const auto run = run_program({"/bin/sh", "-c", "kill -SEGV $$"});
    EXPECT_EQ(run.signal, SIGSEGV);
    EXPECT_EQ(runner::signal_name(run.signal), "SIGSEGV (a bad memory access)");
}

// cat waits for each line, echoes it, and ends at Ctrl-D.
TEST(TerminalSession, TellsWhenTheProgramWaitsForInput)
{
    TerminalSession session({"/bin/cat"});
    ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input);
    session.type("one\n");
    ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input);
    EXPECT_EQ(session.screen(), "one\none\n"); // the echo, then cat's copy
    session.type("\x04");
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    EXPECT_EQ(session.exit_code(), 0);
}

TEST(TerminalSession, StopsAProgramThatNeitherEndsNorWaits)
{
    runner::TerminalOptions options;
    options.time = std::chrono::milliseconds(300);
    TerminalSession session({"/bin/sh", "-c", "while :; do :; done"}, options);
    EXPECT_EQ(session.wait_for_input_or_end(), State::time_limit);
}

} // namespace

// How a run inside the sandbox is told, from made-up runs: bubblewrap's
// exit status beside report-exit's report on descriptor 3; and how a
// check's bound on processes is told to the runner and to report-exit.
#include "program_filter.hpp"
#include "sandbox.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Ended {
    const char* what;
    std::string report; // what report-exit wrote
    int exit_code;      // how bubblewrap ended, as the runner saw it
    int signal;
    std::string errors; // bubblewrap's standard error
    // How the program ended, told as its own:
    int program_exit_code;
    int program_signal;
    std::string start_error;
    std::size_t refused_starts = 0; // starts of another program that report-exit refused
};

TEST(Sandbox, TellsHowTheProgramEndedFromItsReport)
{
    const std::string program = "/tmp/scratch/stopmean";
    const Ended rows[] = {
        {"an exit status that a shell would show for a crash", "started\nexited 139\n", 139, 0, "",
         139, 0, ""},
        {"a crash", "started\nsignal 11\n", 139, 0, "", -1, 11, ""},
        {"a program that does not start", "started\ncannot start: Exec format error\nexited 127\n",
         127, 0, "", -1, 0, "cannot start " + program + ": Exec format error"},
        {"bubblewrap that could not start report-exit", "", 1, 0,
         "bwrap: Can't mkdir /x: Permission denied\n", -1, 0,
         "cannot start " + program + ": Can't mkdir /x: Permission denied"},
        {"report-exit ended by a signal before it could tell", "started\n", 137, 0, "", -1, 9, ""},
        {"a run stopped at a limit, with bubblewrap", "started\n", -1, 9, "", -1, 9, ""},
        {"refused starts, then an exit",
         "started\nrefused starts 1\nrefused starts 2\nrefused starts 3\nexited 0\n", 0, 0, "", 0,
         0, "", 3},
        {"refused starts told as they grew, then a stop at a limit",
         "started\nrefused starts 1\nrefused starts 2\nrefused starts 4\n", -1, 9, "", -1, 9, "",
         4},
        {"no start refused", "started\nexited 0\n", 0, 0, "", 0, 0, "", 0},
    };
    lessoncheck::Sandbox sandbox;
    sandbox.on = true;
    for (const Ended& row : rows) {
        runner::CaseRun ran;
        ran.pipe.fd3_output = row.report;
        ran.pipe.exit_code = row.exit_code;
        ran.pipe.signal = row.signal;
        ran.pipe.errors = row.errors;
        ran.terminal.emplace();
        ran.terminal->fd3_output = row.report;
        ran.terminal->exit_code = row.exit_code;
        ran.terminal->signal = row.signal;
        ran.terminal->screen = row.errors;
        lessoncheck::unwrap_sandbox(ran, program, sandbox);
        EXPECT_EQ(ran.pipe.exit_code, row.program_exit_code) << row.what;
        EXPECT_EQ(ran.pipe.signal, row.program_signal) << row.what;
        EXPECT_EQ(ran.pipe.start_error, row.start_error) << row.what;
        EXPECT_EQ(ran.terminal->exit_code, row.program_exit_code) << row.what << ", at a terminal";
        EXPECT_EQ(ran.terminal->signal, row.program_signal) << row.what << ", at a terminal";
        EXPECT_EQ(ran.terminal->start_error, row.start_error) << row.what << ", at a terminal";
        EXPECT_EQ(ran.pipe.refused_starts, row.refused_starts) << row.what;
        EXPECT_EQ(ran.terminal->refused_starts, row.refused_starts)
            << row.what << ", at a terminal";
    }
}

struct Bound {
    bool sandbox_on;
    std::size_t processes;         // --process-limit
    std::size_t counted_tasks;     // what the runner counts
    std::size_t filter_processes;  // the runner child's filter (0: none: report-exit sets it)
    const char* report_exit_given; // report-exit's first argument, inside bubblewrap
    const char* report_exit_tasks; // its second: the tasks the system holds in the box
    std::size_t process_memory;    // each process's memory (RLIMIT_AS) under 256 MiB
};

// One process alone is held by the filter, its threads counted as tasks;
// bubblewrap and report-exit are counted beside the program's own. Each
// of N processes has the check's memory over N.
TEST(Sandbox, TellsTheBoundOnProcessesToTheRunnerAndToReportExit)
{
    const Bound rows[] = {
        {true, 1, lessoncheck::kCheckThreads + 2, 0, "1", "64", 256 << 20},
        {false, 1, lessoncheck::kCheckThreads, 1, nullptr, nullptr, 256 << 20},
        {true, 8, 10, 0, "8", "8", 32 << 20},
        {false, 8, 8, 8, nullptr, nullptr, 32 << 20},
        {true, 3, 5, 0, "3", "3", (256 << 20) / 3},
    };
    for (const Bound& row : rows) {
        lessoncheck::Sandbox sandbox;
        sandbox.on = row.sandbox_on;
        sandbox.bwrap = "/usr/bin/bwrap";
        runner::Limits limits;
        limits.processes = row.processes;
        limits.memory_bytes = limits.total_memory_bytes = 256 << 20;
        const lessoncheck::CheckUser user(sandbox);
        const runner::StartOptions start =
            lessoncheck::start_options(sandbox, limits, "/tmp/scratch", user);
        const std::string what =
            std::to_string(row.processes) + (row.sandbox_on ? " inside bubblewrap" : " without it");
        EXPECT_EQ(start.limits.processes, row.counted_tasks) << what;
        EXPECT_EQ(start.confined_processes, row.filter_processes) << what;
        EXPECT_EQ(start.limits.memory_bytes, row.process_memory) << what;
        EXPECT_EQ(start.limits.total_memory_bytes, std::size_t{256} << 20) << what;
        const std::vector<std::string> command =
            lessoncheck::sandboxed("/tmp/scratch/stopmean", "/tmp/scratch", sandbox, row.processes);
        if (row.report_exit_given == nullptr) {
            EXPECT_EQ(command, std::vector<std::string>{"/tmp/scratch/stopmean"}) << what;
            continue;
        }
        ASSERT_GE(command.size(), 4U) << what;
        EXPECT_EQ(command.end()[-4], lessoncheck::report_exit_in("/tmp/scratch", sandbox)) << what;
        EXPECT_EQ(command.end()[-3], row.report_exit_given) << what;
        EXPECT_EQ(command.end()[-2], row.report_exit_tasks) << what;
        EXPECT_NE(std::find(command.begin(), command.end(), "--as-pid-1"), command.end()) << what;
    }
}

// A check's program is kept off the network by its filter, which refuses
// it every socket: its box makes no network namespace, which costs each run
// time. A compile (its compiler has no filter) has one of its own, and so
// does a check where the filter does not hold. Both have an IPC namespace
// of their own.
TEST(Sandbox, GivesACompileANetworkNamespaceAndACheckItsFilter)
{
    lessoncheck::Sandbox sandbox;
    sandbox.on = true;
    sandbox.bwrap = "/usr/bin/bwrap";
    const std::vector<std::string> compile = lessoncheck::boxed_compile(
        {"/usr/bin/c++", "-c", "probe.cpp"}, "/tmp/scratch/probe.cpp", "/tmp/scratch", sandbox);
    const std::vector<std::string> check =
        lessoncheck::sandboxed("/tmp/scratch/stopmean", "/tmp/scratch", sandbox, 1);
    auto has = [](const std::vector<std::string>& command, const char* option) {
        return std::find(command.begin(), command.end(), option) != command.end();
    };
    EXPECT_TRUE(has(compile, "--unshare-net"));
    EXPECT_EQ(has(check, "--unshare-net"), !runner::program_filter_holds());
    EXPECT_TRUE(has(compile, "--unshare-ipc"));
    EXPECT_TRUE(has(check, "--unshare-ipc"));
}

} // namespace

// How a run inside the sandbox is told, from made-up runs: bubblewrap's
// exit status beside report-exit's report on descriptor 3.
#include "sandbox.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    }
}

// A compiler outside /usr, reached through a link from a folder that the
// box does not hold: it runs by the name that its installed folder gives it
// (clang++ takes its language from that name), not by the program itself,
// nor by the link outside.
TEST(Sandbox, RunsTheCompilerByANameTheBoxCanReach)
{
    namespace fs = std::filesystem;
    const fs::path top =
        fs::temp_directory_path() / ("sandbox-test-" + std::to_string(std::random_device()()));
    fs::create_directories(top / "llvm" / "bin");
    fs::create_directories(top / "elsewhere");
    std::ofstream(top / "llvm" / "bin" / "clang") << "";
    std::error_code error;
    fs::create_symlink("clang", top / "llvm" / "bin" / "clang++", error);
    if (!error) {
        fs::create_symlink(top / "llvm" / "bin" / "clang++", top / "elsewhere" / "clang++", error);
    }
    if (error) {
        fs::remove_all(top);
        GTEST_SKIP() << "no links here: " << error.message();
    }
    lessoncheck::Sandbox sandbox;
    sandbox.on = true;
    sandbox.bwrap = "/usr/bin/bwrap";
    const std::vector<std::string> command =
        lessoncheck::boxed_compile({(top / "elsewhere" / "clang++").string(), "-c", "t.cpp"},
                                   (top / "t.cpp").string(), top.string(), sandbox);
    const auto dashes = std::find(command.begin(), command.end(), "--");
    ASSERT_NE(dashes, command.end());
    ASSERT_LT(dashes + 1, command.end());
    EXPECT_EQ(dashes[1], (top / "llvm" / "bin" / "clang++").string());
    EXPECT_NE(std::find(command.begin(), command.end(), top.string()), command.end());
    fs::remove_all(top);
}

} // namespace

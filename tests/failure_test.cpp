// Output that cannot be written and input that cannot be read are reported
// on standard error with exit status 1, never taken for success.
#include "transcript_case.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

using testing_support::command_with;
using testing_support::program_options;
using testing_support::row_name;
using testing_support::run_program;
using testing_support::RunOptions;
using testing_support::with_unix_line_ends;

// AddressSanitizer reserves terabytes of address space, so a program built
// with it cannot start under a memory limit at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// True when this system holds a program to a memory limit: macOS accepts
// RLIMIT_AS but does not enforce it, and wine accepts a job object's limit
// but does not enforce it either. Tried once on a helper that uses 256 MiB.
bool memory_limit_holds()
{
    static const bool holds = [] {
        RunOptions options;
        const auto unlimited = run_program({HELPER_PATH, "allocate"}, options);
        EXPECT_EQ(with_unix_line_ends(unlimited.output), "x\n") << "the helper itself fails";
        options.limits.memory_bytes = 64 << 20;
        const auto limited = run_program({HELPER_PATH, "allocate"}, options);
        return with_unix_line_ends(limited.output) != "x\n";
    }();
    return holds;
}

// Checks the one line a program writes on standard error when it fails,
// for example "stopmean: write error: Broken pipe". Windows programs give
// their own reasons ("Invalid argument" for both), so only the part before
// the reason is compared for them.
void expect_report(const std::string& errors, const std::string& program, const std::string& what,
                   const std::string& reason)
{
    const std::string report = program + ": " + what + " error: ";
    if (testing_support::programs_are_windows_programs()) {
        EXPECT_EQ(with_unix_line_ends(errors).substr(0, report.size()), report) << errors;
    }
    else {
        EXPECT_EQ(errors, report + reason + "\n");
    }
}

// Each program with input it would normally answer in full.
struct Program {
    std::string name;
    std::string input;
};

struct Output {
    std::string name;
    bool closed; // true: standard output closed; false: it refuses every write
    std::string reason;
};

void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

void PrintTo(const Output& output, std::ostream* out)
{
    *out << output.name;
}

const Program kPrograms[] = {
    {"bumpshow", ""},
    {"bumporder", ""},
    {"thricestep", ""},
    {"thriceguard", ""},
    {"launchtick", "3\n"},
    {"stopmean", "80\n90\n-999\n"},
    {"tallymean", "2\n80\n90\n"},
};

const Output kOutputs[] = {
    {"UnwritableOutput", false, "Broken pipe"},
    {"ClosedOutput", true, "Bad file descriptor"},
};

class WriteError : public testing::TestWithParam<std::tuple<Program, Output>> {};

TEST_P(WriteError, IsReportedWithExitStatusOne)
{
    const auto& [program, output] = GetParam();
    RunOptions options = program_options();
    options.input = program.input;
    options.output_unwritable = !output.closed;
    options.output_closed = output.closed;
    const auto run = run_program(command_with(program.name), options);
    ASSERT_EQ(run.start_error, "") << program.name << " did not start";
    EXPECT_FALSE(run.timed_out);
    expect_report(run.errors, program.name, "write", output.reason);
    EXPECT_EQ(run.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, WriteError,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kOutputs)),
                         [](const auto& row) {
                             return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

// A reader whose output fails stops at once, instead of reading on for
// ever or counting two billion lines into a stream that has already failed;
// and its report gives the reason of the write that failed, not of a later
// read (1e400 is too large for a double, 1e-310 too small to be exact).
struct EndlessCase {
    std::string name;
    std::string program;
    std::string input;
    std::string repeated = ""; // then this, again and again, up to 100 MB
};

void PrintTo(const EndlessCase& row, std::ostream* out)
{
    *out << row.name;
}

const EndlessCase kEndlessCases[] = {
    {"LaunchtickFromTheLargestInt", "launchtick", "2147483647\n"},
    {"StopmeanEndlessScores", "stopmean", "", "5\n"},
    {"TallymeanEndlessScores", "tallymean", "2147483647\n", "5\n"},
    {"StopmeanScoreTooLarge", "stopmean", "5 1e400"},
    {"TallymeanScoreTooLarge", "tallymean", "5 1e400"},
    {"TallymeanTinyScore", "tallymean", "1 1e-310\n"},
};

class WriteErrorInAReader : public testing::TestWithParam<EndlessCase> {};

TEST_P(WriteErrorInAReader, EndsItAtOnceWithTheWritesReason)
{
    const EndlessCase& row = GetParam();
    RunOptions options = program_options();
    std::string input = row.input;
    while (!row.repeated.empty() && input.size() < (100 << 20)) {
        input += row.repeated;
    }
    options.input = input;
    options.output_unwritable = true;
    options.limits.time = std::chrono::seconds(1);
    const auto run = run_program(command_with(row.program), options);
    ASSERT_EQ(run.start_error, "") << row.program << " did not start";
    EXPECT_FALSE(run.timed_out) << "still running after the time limit";
    expect_report(run.errors, row.program, "write", "Broken pipe");
    EXPECT_EQ(run.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Readers, WriteErrorInAReader, testing::ValuesIn(kEndlessCases),
                         row_name<EndlessCase>);

// Input that cannot be read: the program says so, writes nothing more to
// standard output (no countdown, no average) and exits with status 1.
struct ReadCase {
    std::string name;
    std::string program;
    std::string input_path; // empty: standard input closed
    std::string huge_input; // with a memory limit: this, then a huge number
    std::string output;     // what the program writes before the read fails
    std::string reason;
};

void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::string kStopmeanPrompt = "Enter a score (or -999) to exit: ";

const ReadCase kReadCases[] = {
    {"LaunchtickFromADirectory", "launchtick", "/", "",
     "Enter a starting value for the count down: ", "Is a directory"},
    {"LaunchtickClosedInput", "launchtick", "", "",
     "Enter a starting value for the count down: ", "Bad file descriptor"},
    {"StopmeanFromADirectory", "stopmean", "/", "", kStopmeanPrompt, "Is a directory"},
    {"StopmeanClosedInput", "stopmean", "", "", kStopmeanPrompt, "Bad file descriptor"},
    {"TallymeanFromADirectory", "tallymean", "/", "", "How many scores do you have? ",
     "Is a directory"},
    {"TallymeanClosedInput", "tallymean", "", "", "How many scores do you have? ",
     "Bad file descriptor"},
    // The stream keeps a whole number in memory while it reads it; when that
    // memory runs out, the scores read so far are not averaged as if the
    // list had ended.
    {"StopmeanOutOfMemory", "stopmean", "", "10\n20\n",
     kStopmeanPrompt + kStopmeanPrompt + kStopmeanPrompt, "Cannot allocate memory"},
    {"TallymeanOutOfMemory", "tallymean", "", "3\n10 20 ",
     "How many scores do you have? Enter a score: Enter a score: Enter a score: ",
     "Cannot allocate memory"},
};

class ReadError : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadError, IsReportedAndEndsTheProgram)
{
    const ReadCase& row = GetParam();
    RunOptions options = program_options();
    options.input_path = row.input_path;
    if (!row.huge_input.empty()) {
        if (kAddressSanitizer) {
            GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
        }
        if (!memory_limit_holds()) {
            GTEST_SKIP() << "this system does not enforce a limit on a program's memory";
        }
        options.input = row.huge_input + std::string(100 << 20, '1') + "\n";
        options.limits.memory_bytes = 64 << 20;
        // 100 MiB through a pipe takes a second here, and many more on two
        // busy processors: the limit is for a program that hangs.
        options.limits.time = std::chrono::seconds(50); // within its test's 60 s
    }
    const auto run = run_program(command_with(row.program), options);
    ASSERT_EQ(run.start_error, "") << row.program << " did not start";
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(with_unix_line_ends(run.output), row.output);
    expect_report(run.errors, row.program, "read", row.reason);
    EXPECT_EQ(run.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadError, testing::ValuesIn(kReadCases), row_name<ReadCase>);

} // namespace

// Output that cannot be written and input that cannot be read are reported
// on standard error with exit status 1, never taken for success.
#include "transcript_case.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

using testing_support::command_with;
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

// Each program with input it would normally answer in full.
struct Program {
    std::string name;
    std::string input;
};

struct Output {
    std::string name;
    std::string path; // empty: standard output closed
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
    {"FullDisk", "/dev/full", "No space left on device"},
    {"ClosedOutput", "", "Bad file descriptor"},
};

class WriteError : public testing::TestWithParam<std::tuple<Program, Output>> {};

TEST_P(WriteError, IsReportedWithExitStatusOne)
{
    const auto& [program, output] = GetParam();
    RunOptions options;
    options.input = program.input;
    options.output_path = output.path;
    options.output_closed = output.path.empty();
    const auto run = run_program(command_with(program.name), options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(with_unix_line_ends(run.errors),
              program.name + ": write error: " + output.reason + "\n");
    EXPECT_EQ(run.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, WriteError,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kOutputs)),
                         [](const auto& row) {
                             return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

// The countdown stops at its first line that cannot be written, instead of
// counting two billion lines into a stream that has already failed.
TEST(WriteErrorInLaunchtick, EndsTheCountdownAtOnce)
{
    RunOptions options;
    options.input = "2147483647\n";
    options.output_path = "/dev/full";
    if (!testing_support::programs_run_through_a_launcher()) {
        options.limits.time = std::chrono::seconds(1);
    }
    const auto run = run_program(command_with("launchtick"), options);
    EXPECT_FALSE(run.timed_out) << "still counting after the time limit";
    EXPECT_EQ(with_unix_line_ends(run.errors),
              "launchtick: write error: No space left on device\n");
    EXPECT_EQ(run.exit_code, 1);
}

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
    RunOptions options;
    options.input_path = row.input_path;
    if (!row.huge_input.empty()) {
        if (kAddressSanitizer) {
            GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
        }
        if (testing_support::programs_run_through_a_launcher()) {
            GTEST_SKIP() << "the launcher needs more memory than the limit leaves";
        }
        options.input = row.huge_input + std::string(100 << 20, '1') + "\n";
        options.limits.memory_bytes = 64 << 20;
    }
    const auto run = run_program(command_with(row.program), options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(with_unix_line_ends(run.output), row.output);
    const std::string report = row.program + ": read error: ";
    if (testing_support::programs_are_windows_programs()) {
        // Windows gives its own reason here ("Invalid argument").
        EXPECT_EQ(with_unix_line_ends(run.errors).substr(0, report.size()), report);
    }
    else {
        EXPECT_EQ(run.errors, report + row.reason + "\n");
    }
    EXPECT_EQ(run.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadError, testing::ValuesIn(kReadCases), row_name<ReadCase>);

} // namespace

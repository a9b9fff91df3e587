// launchtick: one read of a starting value, then a countdown to 1.
#include "transcript_case.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::program_command;
using testing_support::run_program;
using testing_support::TranscriptCase;

// Input from a pipe is not echoed, so what follows the prompt shares its line.
const TranscriptCase kCases[] = {
    {"CountsDownFromThree", "3\n",
     "Enter a starting value for the count down: Count Down = 3\n"
     "Count Down = 2\n"
     "Count Down = 1\n"
     "BLAST OFF!!!\n"},
    {"OneGivesOneLine", "1\n",
     "Enter a starting value for the count down: Count Down = 1\n"
     "BLAST OFF!!!\n"},
    {"ZeroGivesNoCountdown", "0\n", "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"NegativeGivesNoCountdown", "-4\n",
     "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"SmallestIntGivesNoCountdown", "-2147483648\n",
     "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"ReadsOnlyTheFirstNumber", "2 9\n7\n",
     "Enter a starting value for the count down: Count Down = 2\n"
     "Count Down = 1\n"
     "BLAST OFF!!!\n"},
    {"SkipsWhiteSpaceAndEmptyLines", "\n   \n\t 2\n",
     "Enter a starting value for the count down: Count Down = 2\n"
     "Count Down = 1\n"
     "BLAST OFF!!!\n"},
    {"TakesTheWholePartOfAFraction", "3.7\n",
     "Enter a starting value for the count down: Count Down = 3\n"
     "Count Down = 2\n"
     "Count Down = 1\n"
     "BLAST OFF!!!\n"},
    {"NumberWithoutLineEnd", "2",
     "Enter a starting value for the count down: Count Down = 2\n"
     "Count Down = 1\n"
     "BLAST OFF!!!\n"},
    // A failed read starts no countdown.
    {"EndedInput", "", "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"OnlyWhiteSpace", "  \n\n", "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"Word", "ten\n", "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"JustAboveTheLargestInt", "2147483648\n",
     "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"FarTooLarge", "99999999999\n", "Enter a starting value for the count down: BLAST OFF!!!\n"},
    {"FarTooSmall", "-99999999999\n", "Enter a starting value for the count down: BLAST OFF!!!\n"},
};

class LaunchtickTranscript : public testing::TestWithParam<TranscriptCase> {};

TEST_P(LaunchtickTranscript, IsExact)
{
    testing_support::expect_transcript("launchtick", GetParam().input, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Launchtick, LaunchtickTranscript, testing::ValuesIn(kCases),
                         testing_support::row_name<TranscriptCase>);

// Counting down from the largest int takes two billion lines: read the first
// few and stop the program there.
TEST(Launchtick, CountsDownFromTheLargestInt)
{
    const std::string first_lines = "Enter a starting value for the count down: "
                                    "Count Down = 2147483647\n"
                                    "Count Down = 2147483646\n"
                                    "Count Down = 2147483645\n";
    testing_support::RunOptions options;
    options.input = "2147483647\n";
    options.limits.output_bytes = first_lines.size() + 3; // room for Windows' three "\r"
    const auto run = run_program(program_command("launchtick"), options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.hit_output_limit);
    EXPECT_EQ(testing_support::with_unix_line_ends(run.output).substr(0, first_lines.size()),
              first_lines);
}

TEST(Launchtick, ShowsThePromptAtATerminalBeforeItReads)
{
    testing_support::expect_terminal_session(
        {"CountsDownFromThree",
         "launchtick",
         {{"Enter a starting value for the count down: ", "3"}},
         "Enter a starting value for the count down: 3\n"
         "Count Down = 3\n"
         "Count Down = 2\n"
         "Count Down = 1\n"
         "BLAST OFF!!!\n"});
}

} // namespace

// stopmean and tallymean: read scores, then write their average.
//
// From a pipe nothing is echoed, so every prompt and the result line share
// one line of output.
#include "transcript_case.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::row_name;
using testing_support::TerminalCase;
using testing_support::TranscriptCase;

const TranscriptCase kStopmeanCases[] = {
    {"ThreeScores", "85\n90\n78\n-999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 84.3\n"},
    {"AverageKeepsItsFraction", "80\n85\n-999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "Enter a score (or -999) to exit: The average is 82.5\n"},
    {"WholeAverageKeepsItsDecimal", "70\n-999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 70.0\n"},
    {"SentinelWithDecimals", "80\n-999.00\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 80.0\n"},
    {"SentinelWithExponent", "80\n-9.99e2\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 80.0\n"},
    {"ValuesNearTheSentinelAreScores", "-999.5\n-998\n999\n-999.0\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is -332.8\n"},
    {"NothingIsReadAfterTheSentinel", "80\n-999\n90\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 80.0\n"},
    {"ValuesShareALine", "80 90 -999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "Enter a score (or -999) to exit: The average is 85.0\n"},
    // A failed read ends the list just as the sentinel does.
    {"InputEndsAfterTheScores", "80\n90\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "Enter a score (or -999) to exit: The average is 85.0\n"},
    {"WordInTheList", "80\nninety\n100\n-999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 80.0\n"},
    {"NumberTooLargeForADouble", "80\n1e400\n100\n-999\n",
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: "
     "The average is 80.0\n"},
    // No score at all: no average.
    {"SentinelFirst", "-999\n", "Enter a score (or -999) to exit: The average is nan\n"},
    {"EndedInput", "", "Enter a score (or -999) to exit: The average is nan\n"},
    {"WordFirst", "none\n", "Enter a score (or -999) to exit: The average is nan\n"},
};

// An empty class is enough: googletest ties rows to a suite by the class's name, so Stopmean and
// Tallymean need one each to keep their tables apart, although both use the same row type.
class Stopmean : public testing::TestWithParam<TranscriptCase> {};

TEST_P(Stopmean, WritesTheExactTranscript)
{
    // The row does not say which program it is for, so the name is fixed here.
    testing_support::expect_transcript("stopmean", GetParam().input, GetParam().expected);
}

// TEST_P alone runs nothing; this gives it its rows. googletest wants the test names within a
// suite to be unique and made of letters, digits and underscores. ThreeScores may stand in both
// tables because the suites differ.
INSTANTIATE_TEST_SUITE_P(Averaging, Stopmean, testing::ValuesIn(kStopmeanCases),
                         row_name<TranscriptCase>);

// The count is asked for once, then a score is asked for before each read of one. The sum is
// divided by the number of scores read, not by the count: WordInTheList announces 3 but gets one,
// so 80 / 1 = 80.0 is expected, not 26.7. LargestCount has three score prompts because the third
// read meets the end of input. In CountTooLarge the number does not fit an int, so that read fails
// and no score is asked for.
const TranscriptCase kTallymeanCases[] = {
    {"ThreeScores", "3\n85\n90\n78\n",
     "How many scores do you have? Enter a score: Enter a score: Enter a score: "
     "The average is 84.3\n"},
    {"OneScore", "1\n92\n", "How many scores do you have? Enter a score: The average is 92.0\n"},
    {"AverageKeepsItsFraction", "2\n80\n85\n",
     "How many scores do you have? Enter a score: Enter a score: The average is 82.5\n"},
    {"NegativeScores", "2\n-5\n-10\n",
     "How many scores do you have? Enter a score: Enter a score: The average is -7.5\n"},
    {"NothingIsReadPastTheCount", "2\n80\n90\n100\n",
     "How many scores do you have? Enter a score: Enter a score: The average is 85.0\n"},
    {"ValuesShareALine", "3\n85 90 78\n",
     "How many scores do you have? Enter a score: Enter a score: Enter a score: "
     "The average is 84.3\n"},
    // The count is an int: 2.5 counts 2 and leaves .5 as the first score.
    {"FractionalCount", "2.5\n89.5\n",
     "How many scores do you have? Enter a score: Enter a score: The average is 45.0\n"},
    {"LargestCount", "2147483647\n80\n90\n",
     "How many scores do you have? Enter a score: Enter a score: Enter a score: "
     "The average is 85.0\n"},
    // A failed read of a score ends the loop; the scores read are averaged.
    {"InputEndsBeforeAllScores", "3\n80\n90\n",
     "How many scores do you have? Enter a score: Enter a score: Enter a score: "
     "The average is 85.0\n"},
    {"WordInTheList", "3\n80\nabc\n90\n",
     "How many scores do you have? Enter a score: Enter a score: The average is 80.0\n"},
    {"FirstScoreFails", "2\nx\n",
     "How many scores do you have? Enter a score: The average is nan\n"},
    // A count of 0 or less, or one that fails to read, reads no score.
    {"ZeroCount", "0\n80\n", "How many scores do you have? The average is nan\n"},
    {"NegativeCount", "-2\n80\n", "How many scores do you have? The average is nan\n"},
    {"CountTooLarge", "99999999999\n80\n", "How many scores do you have? The average is nan\n"},
    {"CountTooSmall", "-99999999999\n80\n", "How many scores do you have? The average is nan\n"},
    {"WordForCount", "many\n80\n", "How many scores do you have? The average is nan\n"},
    {"EndedInput", "", "How many scores do you have? The average is nan\n"},
};

class Tallymean : public testing::TestWithParam<TranscriptCase> {};

TEST_P(Tallymean, WritesTheExactTranscript)
{
    testing_support::expect_transcript("tallymean", GetParam().input, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Averaging, Tallymean, testing::ValuesIn(kTallymeanCases),
                         row_name<TranscriptCase>);

// At a terminal: each prompt is on the screen before the program waits.
const TerminalCase kSessions[] = {
    {"StopmeanOneScoreALine",
     "stopmean",
     {{"Enter a score (or -999) to exit: ", "80"},
      {"80\nEnter a score (or -999) to exit: ", "90"},
      {"90\nEnter a score (or -999) to exit: ", "-999"}},
     "Enter a score (or -999) to exit: 80\n"
     "Enter a score (or -999) to exit: 90\n"
     "Enter a score (or -999) to exit: -999\n"
     "The average is 85.0\n"},
    {"StopmeanScoresOnOneLine",
     "stopmean",
     {{"Enter a score (or -999) to exit: ", "80 90 -999"}},
     "Enter a score (or -999) to exit: 80 90 -999\n"
     "Enter a score (or -999) to exit: Enter a score (or -999) to exit: The average is 85.0\n"},
    {"TallymeanOneScoreALine",
     "tallymean",
     {{"How many scores do you have? ", "2"},
      {"2\nEnter a score: ", "80"},
      {"80\nEnter a score: ", "85"}},
     "How many scores do you have? 2\n"
     "Enter a score: 80\n"
     "Enter a score: 85\n"
     "The average is 82.5\n"},
    {"TallymeanScoresOnOneLine",
     "tallymean",
     {{"How many scores do you have? ", "2"}, {"2\nEnter a score: ", "80 90"}},
     "How many scores do you have? 2\n"
     "Enter a score: 80 90\n"
     "Enter a score: The average is 85.0\n"},
    {"TallymeanFractionalCount",
     "tallymean",
     {{"How many scores do you have? ", "2.5"}, {"2.5\nEnter a score: Enter a score: ", "89.5"}},
     "How many scores do you have? 2.5\n"
     "Enter a score: Enter a score: 89.5\n"
     "The average is 45.0\n"},
};

// Rows name their program, so one suite serves both. Each step holds the text new on the screen
// since the last keys, then the next keys; it therefore starts with the echo of the line typed
// before. In TallymeanFractionalCount the second step has two score prompts, since the .5 left
// over from 2.5 answers the first without a wait, and (0.5 + 89.5) / 2 = 45.0. The last text is
// the whole screen, echo included.
class AtATerminal : public testing::TestWithParam<TerminalCase> {};

// A pipe transcript looks the same whether a prompt was written before its read or long after;
// typing step by step tells the two apart.
TEST_P(AtATerminal, ShowsEachPromptBeforeItsRead)
{
    testing_support::expect_terminal_session(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Averaging, AtATerminal, testing::ValuesIn(kSessions),
                         row_name<TerminalCase>);

} // namespace

// The judge's decisions on made-up runs: no program is started.
#include "judge.hpp"
#include "kinds.hpp"
#include "words.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

using runner::CaseRun;
using runner::Kind;

// A case that types one line and expects one line back.
runner::Case one_line()
{
    runner::Case test_case;
    test_case.typing = {{"n: ", "5\n"}};
    test_case.screen = "n: 5\nfive\n";
    test_case.pipe_input = "5\n";
    test_case.pipe_output = "n: five\n";
    return test_case;
}

// Both runs as the case expects them.
CaseRun as_expected()
{
    CaseRun ran;
    ran.pipe.output = "n: five\n";
    ran.pipe.exit_code = 0;
    ran.terminal = runner::TerminalRun();
    ran.terminal->screen = "n: 5\nfive\n";
    ran.terminal->exit_code = 0;
    return ran;
}

#if !defined(_WIN32)
constexpr int kKill = SIGKILL;
constexpr int kAbort = SIGABRT;
constexpr int kBadMemoryAccess = SIGSEGV;
#else
constexpr int kKill = 0;  // Windows ends a job without a signal
constexpr int kAbort = 3; // abort()'s exit code; a crash's code would do as well
constexpr int kBadMemoryAccess = static_cast<int>(0xC0000005u);
#endif

struct Row {
    const char* what;
    void (*change)(CaseRun&);
    Kind expected;
};

const Row kRows[] = {
    {"as expected", [](CaseRun&) {}, Kind::passed},
    {"a time limit through the pipe, killed at the terminal",
     [](CaseRun& ran) {
         ran.pipe.timed_out = true;
         ran.pipe.exit_code = -1;
         ran.terminal->exit_code = -1;
         ran.terminal->signal = kKill;
         ran.terminal->time_limit = kKill == 0;
     },
     Kind::time_limit},
    {"a time limit at the terminal, killed through the pipe",
     [](CaseRun& ran) {
         ran.pipe.exit_code = -1;
         ran.pipe.signal = kKill;
         ran.pipe.timed_out = kKill == 0;
         ran.terminal->time_limit = true;
         ran.terminal->exit_code = -1;
     },
     Kind::time_limit},
    {"a bad memory access beside a time limit",
     [](CaseRun& ran) {
         ran.pipe.exit_code = -1;
         ran.pipe.signal = kBadMemoryAccess;
         ran.terminal->time_limit = true;
     },
     Kind::crashed},
    {"the limit on processes",
     [](CaseRun& ran) {
         ran.pipe.hit_process_limit = true;
         ran.pipe.exit_code = -1;
         ran.pipe.signal = kKill;
     },
     Kind::process_limit},
    {"the memory limit for all its processes",
     [](CaseRun& ran) {
         ran.pipe.hit_memory_limit = true;
         ran.pipe.exit_code = -1;
     },
     Kind::memory_limit},
    {"memory refused by the C++ runtime",
     [](CaseRun& ran) {
         ran.pipe.exit_code = -1;
         ran.pipe.signal = kAbort;
         ran.pipe.errors = "terminate called after throwing an instance of 'std::bad_alloc'\n"
                           "  what():  std::bad_alloc\n";
     },
     Kind::memory_limit},
    {"an exception that nothing caught, where abort() leaves exit status 3",
     [](CaseRun& ran) {
         ran.pipe.exit_code = 3;
         ran.pipe.errors = "terminate called after throwing an instance of "
                           "'std::invalid_argument'\n  what():  stod\n";
     },
     Kind::crashed},
    {"the output limit",
     [](CaseRun& ran) {
         ran.pipe.hit_output_limit = true;
         ran.pipe.exit_code = -1;
     },
     Kind::output_limit},
    {"a time limit while writing far more than expected",
     [](CaseRun& ran) {
         ran.pipe.timed_out = true;
         ran.pipe.exit_code = -1;
         ran.pipe.output = std::string(100000, 'y');
     },
     Kind::output_limit},
    {"a time limit after a line too many",
     [](CaseRun& ran) {
         ran.pipe.timed_out = true;
         ran.pipe.exit_code = -1;
         ran.pipe.output += "five\n";
     },
     Kind::time_limit},
};

TEST(Judge, TellsAStopAtALimitFromACrash)
{
    const runner::Case test_case = one_line();
    for (const Row& row : kRows) {
        CaseRun ran = as_expected();
        row.change(ran);
        const runner::Verdict verdict = runner::judge(test_case, ran);
        EXPECT_EQ(lessoncheck::kind_name(verdict.kind), lessoncheck::kind_name(row.expected))
            << row.what << ": " << lessoncheck::why(test_case, verdict);
    }
}

struct StartsRow {
    const char* what;
    std::size_t pipe_starts, terminal_starts; // refused in each run
    bool timed_out;
    Kind kind;
    const char* note; // words the note must hold; nullptr: no note
};

// Refused starts of another program change no verdict and are told beside
// it, once, with the count of the run that refused more; a time limit met
// while still trying says both.
TEST(Judge, TellsRefusedStartsBesideTheVerdict)
{
    const StartsRow rows[] = {
        {"none", 0, 0, false, Kind::passed, nullptr},
        {"one, in a run that passes", 1, 1, false, Kind::passed, "another program once"},
        {"more at the terminal", 2, 3, false, Kind::passed, "3 times"},
        {"a time limit met still trying", 4096, 8192, true, Kind::time_limit,
         "at least 8192 times (with system, popen or fork): a check allows only the program's own "
         "process, so each start failed, and it was still trying when the time was up."},
    };
    const runner::Case test_case = one_line();
    for (const StartsRow& row : rows) {
        CaseRun ran = as_expected();
        ran.pipe.refused_starts = row.pipe_starts;
        ran.terminal->refused_starts = row.terminal_starts;
        if (row.timed_out) {
            ran.pipe.timed_out = ran.terminal->time_limit = true;
            ran.pipe.exit_code = ran.terminal->exit_code = -1;
            ran.pipe.output = "n: ";
            ran.terminal->screen = "n: 5\n";
        }
        const runner::Verdict verdict = runner::judge(test_case, ran);
        EXPECT_EQ(lessoncheck::kind_name(verdict.kind), lessoncheck::kind_name(row.kind))
            << row.what;
        const std::string note = lessoncheck::refused_starts_note(verdict);
        if (row.note == nullptr) {
            EXPECT_EQ(note, "") << row.what;
        }
        else {
            EXPECT_NE(note.find(row.note), std::string::npos) << row.what << ": " << note;
        }
    }
}

struct HintRow {
    const char* what;
    std::string screen;        // the terminal's screen; the pipe's output is the same
    const char* chosen_advice; // nullptr: none
};

// Of the hints that a screen shows, the one whose text comes first wins,
// and of two as early the one with the longer text; the order in the case
// file does not count.
TEST(Judge, ChoosesTheHintWhoseTextComesFirst)
{
    runner::Case test_case = one_line();
    test_case.hints = {{"= 30", false, "later"},
                       {"n: 5\nsix", false, "earlier"},
                       {"n: 5\nsix\nseven", false, "earlier and longer"},
                       {"zero\n", true, "at the end"}};
    const HintRow rows[] = {
        {"no hint's text", "n: 5\nfour\n", nullptr},
        {"one hint's text", "n: 5\n3 x 10 = 30\n", "later"},
        {"two, the one in the file first comes later", "n: 5\nsix = 30\n", "earlier"},
        {"two as early: the longer", "n: 5\nsix\nseven = 30\n", "earlier and longer"},
        {"a text that must end the screen, and does", "n: 5\nzero\n", "at the end"},
        {"a text that must end the screen, and does not", "n: 5\nzero\nfive\n", nullptr},
    };
    for (const HintRow& row : rows) {
        CaseRun ran = as_expected();
        ran.terminal->screen = row.screen;
        ran.pipe.output = row.screen;
        const runner::Verdict verdict = runner::judge(test_case, ran);
        if (row.chosen_advice == nullptr) {
            EXPECT_EQ(verdict.hint, -1) << row.what;
        }
        else {
            ASSERT_GE(verdict.hint, 0) << row.what;
            EXPECT_EQ(test_case.hints[static_cast<std::size_t>(verdict.hint)].advice,
                      row.chosen_advice)
                << row.what;
        }
    }
}

// A program that waits for more at the terminal ends otherwise through the
// pipe, where its input runs out: a hint that only the pipe's output shows
// (what a failed read gave) is not this run's mistake, and is not taken.
// Of a wrong screen at the terminal, the pipe's hint still counts.
TEST(Judge, TakesNoHintOfThePipesWhereTheTerminalWaitsForMore)
{
    runner::Case test_case = one_line();
    test_case.hints = {{"n: garbage", false, "a mistake of the pipe's"}};
    CaseRun ran = as_expected();
    ran.pipe.output = "n: garbage\n";
    ran.terminal->screen = "n: 5\nn: ";
    ran.terminal->wanted_more_input = true;
    ran.terminal->exit_code = -1;
    runner::Verdict verdict = runner::judge(test_case, ran);
    EXPECT_EQ(verdict.kind, Kind::waits_for_input);
    EXPECT_EQ(verdict.hint, -1);

    ran.terminal->screen = "n: 5\nsix\n";
    ran.terminal->wanted_more_input = false;
    ran.terminal->exit_code = 0;
    verdict = runner::judge(test_case, ran);
    EXPECT_EQ(verdict.kind, Kind::wrong_output);
    EXPECT_EQ(verdict.hint, 0);
}

// A hint that needs a count of waits for input is left out where the terminal run waited
// otherwise, or did not run; the hints left are given best first, for lessoncheck to pass over
// those whose needs of the code fail.
TEST(Judge, LeavesOutAHintWhoseRunNeedsFail)
{
    using Need = runner::HintNeed;
    runner::Case test_case = one_line();
    test_case.hints = {{"n: 5\nsix", false, "asked once", {{Need::What::asked, 1, ""}}},
                       {"six", false, "any run", {{Need::What::code_has, 0, "++"}}},
                       {"n: 5\nsix", false, "asked twice", {{Need::What::asked, 2, ""}}}};
    CaseRun ran = as_expected();
    ran.terminal->screen = "n: 5\nsix\n";
    ran.pipe.output = ran.terminal->screen;
    ran.terminal->typed = 1;
    runner::Verdict verdict = runner::judge(test_case, ran);
    EXPECT_EQ(verdict.hint, 0);
    EXPECT_EQ(verdict.hints, (std::vector<int>{0, 1}));
    ran.terminal->typed = 2;
    verdict = runner::judge(test_case, ran);
    EXPECT_EQ(verdict.hints, (std::vector<int>{2, 1}));
    ran.terminal->typed = 0;
    EXPECT_EQ(runner::judge(test_case, ran).hints, std::vector<int>{1});
    ran.terminal.reset();
    verdict = runner::judge(test_case, ran);
    EXPECT_EQ(verdict.hints, std::vector<int>{1}) << "no terminal run: no count of waits";
}

} // namespace

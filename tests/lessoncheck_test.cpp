// lessoncheck's own failures, through a real lessoncheck: each is told on
// standard error with its cause, and exit status 3; and what it says of a
// submission that it could not check.
#include "programs.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

std::vector<std::string> lessoncheck(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {LESSONCHECK_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

TEST(LessonCheck, RefusesAReportFileBeforeItChecksAnything)
{
    const auto run = run_program(lessoncheck({"bumporder", program_command("bumporder").front(),
                                              "--csv", "no-such-folder/class.csv"}),
                                 program_options());
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, ""); // nothing was checked
    EXPECT_EQ(run.errors.rfind("lessoncheck: cannot write no-such-folder/class.csv: ", 0), 0U)
        << run.errors;
}

TEST(LessonCheck, SaysWhyItsReportCannotBeWritten)
{
    RunOptions options = program_options();
    options.output_unwritable = true;
    const auto run =
        run_program(lessoncheck({"bumporder", program_command("bumporder").front()}), options);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.errors.rfind("lessoncheck: cannot write to standard output: ", 0), 0U)
        << run.errors;
}

#if !defined(_WIN32) // a cross-built lessoncheck has no compiler to try
TEST(LessonCheck, SaysThatASubmissionThatDidNotCompileWasNotChecked)
{
    const auto run =
        run_program(lessoncheck({"bumpshow", cases_folder() +
                                                 "/bumpshow/known/compile-error-syntax-error.cpp"}),
                    program_options());
    EXPECT_EQ(run.exit_code, 1);
    const std::string last = "\nnot checked: it did not compile\n";
    EXPECT_TRUE(run.output.size() >= last.size() &&
                run.output.compare(run.output.size() - last.size(), last.size(), last) == 0)
        << run.output;
}

// A loop with a semicolon after its while: the compiler warns, and the
// hint of the case that fails leads with that warning in plain words.
TEST(LessonCheck, LeadsTheHintWithTheCompilersWarning)
{
    const auto run = run_program(
        lessoncheck({"launchtick",
                     cases_folder() + "/launchtick/known/time-limit-semicolon-after-while.cpp",
                     "--time-limit", "1"}),
        program_options());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("hint: The compiler warned at line 9: the lines indented under a "
                              "loop"),
              std::string::npos)
        << run.output;
}
#endif

} // namespace

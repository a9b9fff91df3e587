// lessoncheck's own failures, through a real lessoncheck: each is told on
// standard error with its cause, and exit status 3.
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

} // namespace

// launchtick from the largest int: two billion lines, too many for a case.
#include "transcript_case.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace testing_support;

// Read the first few lines and stop the program there.
TEST(Launchtick, CountsDownFromTheLargestInt)
{
    const std::string first_lines = "Enter a starting value for the count down: "
                                    "Count Down = 2147483647\n"
                                    "Count Down = 2147483646\n"
                                    "Count Down = 2147483645\n";
    RunOptions options = program_options();
    options.input = "2147483647\n";
    options.limits.output_bytes = first_lines.size() + 3; // room for Windows' three "\r"
    const auto run = run_program(program_command("launchtick"), options);
    ASSERT_EQ(run.start_error, "") << "launchtick did not start";
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.hit_output_limit);
    EXPECT_EQ(with_unix_line_ends(run.output).substr(0, first_lines.size()), first_lines);
}

} // namespace

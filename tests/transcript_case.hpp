// Helpers for the tables that cannot be case files: runs with standard
// input closed, unwritable output, a memory limit.
#pragma once

#include "programs.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Names each test of a table after its row, for rows that have a name.
template <typename Row> std::string row_name(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// The command that runs one of the programs with `args` after it.
inline std::vector<std::string> command_with(const std::string& program,
                                             const std::vector<std::string>& args = {})
{
    std::vector<std::string> command = program_command(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// Runs `program` and checks that it ends by itself, writes exactly
// `expected` and exits with status 0.
inline void expect_transcript(const std::string& program, const std::optional<std::string>& input,
                              const std::string& expected,
                              const std::vector<std::string>& args = {})
{
    RunOptions options = program_options();
    options.input = input;
    const RunResult run = run_program(command_with(program, args), options);
    ASSERT_EQ(run.start_error, "") << program << " did not start";
    EXPECT_FALSE(run.timed_out) << program << " ran past its time limit";
    EXPECT_FALSE(run.hit_output_limit) << program << " wrote past the output limit";
    EXPECT_EQ(with_unix_line_ends(run.output), expected);
    EXPECT_EQ(run.errors, "") << program << " reported an error";
    EXPECT_EQ(run.exit_code, 0);
}

// What `program` writes in its case `name` through a pipe.
inline std::string case_output(const std::string& program, const std::string& name)
{
    return read_case(cases_folder() + "/" + program + "/" + name + ".case", program).pipe_output;
}

} // namespace testing_support

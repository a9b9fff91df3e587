// Tables of transcript cases: what a program is given on standard input, and
// every byte it must write to standard output.
#pragma once

#include "run_program.hpp"
#include "terminal_session.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct TranscriptCase {
    std::string name;
    std::optional<std::string> input; // std::nullopt: standard input closed
    std::string expected;
};

// Failure messages name a row by its name.
inline void PrintTo(const TranscriptCase& row, std::ostream* out)
{
    *out << row.name;
}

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
    RunOptions options;
    options.input = input;
    const RunResult run = run_program(command_with(program, args), options);
    EXPECT_FALSE(run.timed_out) << program << " ran past its time limit";
    EXPECT_FALSE(run.hit_output_limit) << program << " wrote past the output limit";
    EXPECT_EQ(with_unix_line_ends(run.output), expected);
    EXPECT_EQ(run.errors, "") << program << " reported an error";
    EXPECT_EQ(run.exit_code, 0);
}

// A session at a terminal: the screen text to wait for before each typed
// line, and the whole screen once the program has ended. Typed lines are
// echoed, so the screen shows them too.
struct TerminalCase {
    std::string name;
    std::string program;
    std::vector<std::pair<std::string, std::string>> prompts_and_typed_lines;
    std::string screen;
};

inline void PrintTo(const TerminalCase& row, std::ostream* out)
{
    *out << row.name;
}

// Runs the session: each prompt must be on the screen, with nothing after it,
// before its line is typed; that is, the program flushed it and then waited.
inline void expect_terminal_session(const TerminalCase& row)
{
    if (programs_run_through_a_launcher()) {
        GTEST_SKIP() << "the programs run through a launcher, not on this system's terminal";
    }
    TerminalSession session(program_command(row.program));
    for (const auto& [prompt, line] : row.prompts_and_typed_lines) {
        ASSERT_TRUE(session.wait_for(prompt)) << "screen: " << session.screen();
        session.type_line(line);
    }
    ASSERT_TRUE(session.wait_for_exit()) << "screen: " << session.screen();
    EXPECT_EQ(session.screen(), row.screen);
    EXPECT_EQ(session.exit_code(), 0);
}

} // namespace testing_support

// Every case file under lessons/: each program, run through a pipe, and at a
// terminal (where the pipe run is made again beside it), must show exactly
// the case's screen and exit with its status.
// A failure is reported as lessoncheck reports it to a learner.
#include "programs.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace testing_support;

// Failure messages name a case by its file.
struct NamedCase {
    Case run;
};

void PrintTo(const NamedCase& named, std::ostream* out)
{
    *out << named.run.program << "/" << named.run.name;
}

std::vector<NamedCase> all_cases()
{
    std::vector<NamedCase> named;
    for (const Case& run : read_cases(cases_folder())) {
        named.push_back({run});
    }
    return named;
}

// "stopmean/three-scores" becomes "stopmean_ThreeScores".
std::string test_name(const testing::TestParamInfo<NamedCase>& info)
{
    std::string name = info.param.run.program + "_";
    bool word_start = true;
    for (const char c : info.param.run.name) {
        if (c == '-') {
            word_start = true;
            continue;
        }
        name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return name;
}

class CaseFile : public testing::TestWithParam<NamedCase> {};

// Runs the case's program through a pipe, and at a terminal when asked, and
// checks every byte that it shows and its exit status.
void check_case(const Case& run, bool at_terminal)
{
    Limits limits;
    limits.time = program_time_limit();
    limits.output_bytes = 1 << 20;
    CaseRun result = run_case(program_command(run.program), run, with_limits(limits), at_terminal);
    ASSERT_EQ(start_failure(result), "") << "the program did not start";
    const Verdict verdict = judge(run, result);
    EXPECT_EQ(kind_name(verdict.kind), "passed") << explain(run, verdict, false);
    EXPECT_EQ(result.pipe.errors, "") << run.program << " reported an error";
}

TEST_P(CaseFile, ThroughAPipe)
{
    check_case(GetParam().run, false);
}

TEST_P(CaseFile, AtATerminal)
{
    if (!TerminalSession::unavailable_reason().empty()) {
        GTEST_SKIP() << TerminalSession::unavailable_reason();
    }
    if (!can_type_at_terminal(GetParam().run)) {
        GTEST_SKIP() << "this case types Ctrl-D or a tab, which a Windows console does not "
                        "type or show as a POSIX terminal does (it ends input with Ctrl-Z "
                        "and Enter, and echoes a tab as ^I): its screen is checked through "
                        "a pipe only";
    }
    check_case(GetParam().run, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFile, testing::ValuesIn(all_cases()), test_name);

} // namespace

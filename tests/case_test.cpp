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
    Case test_case;
};

void PrintTo(const NamedCase& named, std::ostream* out)
{
    *out << named.test_case.program << "/" << named.test_case.name;
}

std::vector<NamedCase> all_cases()
{
    std::vector<NamedCase> named;
    for (const Case& test_case : read_cases(cases_folder())) {
        named.push_back({test_case});
    }
    return named;
}

// "stopmean/three-scores" becomes "stopmean_ThreeScores".
std::string test_name(const testing::TestParamInfo<NamedCase>& info)
{
    std::string name = info.param.test_case.program + "_";
    bool word_start = true;
    for (const char c : info.param.test_case.name) {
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
void check_case(const Case& test_case, bool at_terminal)
{
    Limits limits;
    limits.time = program_time_limit();
    limits.output_bytes = 1 << 20;
    CaseRun result =
        run_case(program_command(test_case.program), test_case, with_limits(limits), at_terminal);
    ASSERT_EQ(start_failure(result), "") << "the program did not start";
    const Verdict verdict = judge(test_case, result);
    EXPECT_EQ(kind_name(verdict.kind), "passed") << explain(test_case, verdict, false);
    EXPECT_EQ(result.pipe.errors, "") << test_case.program << " reported an error";
}

TEST_P(CaseFile, ThroughAPipe)
{
    check_case(GetParam().test_case, false);
}

TEST_P(CaseFile, AtATerminal)
{
    if (!TerminalSession::unavailable_reason().empty()) {
        GTEST_SKIP() << TerminalSession::unavailable_reason();
    }
    if (!can_type_at_terminal(GetParam().test_case)) {
        GTEST_SKIP() << "this case types Ctrl-D or a tab, which a Windows console does not "
                        "type or show as a POSIX terminal does (it ends input with Ctrl-Z "
                        "and Enter, and echoes a tab as ^I): its screen is checked through "
                        "a pipe only";
    }
    check_case(GetParam().test_case, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFile, testing::ValuesIn(all_cases()), test_name);

} // namespace

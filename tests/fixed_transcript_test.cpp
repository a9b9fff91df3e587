// The programs that read nothing write the same transcript with standard
// input closed as in their cases (which run them with input and without).
#include "transcript_case.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using testing_support::case_output;

struct Program {
    std::string name;
    std::string transcript_case;
};

void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

const Program kPrograms[] = {
    {"bumpshow", "transcript"},
    {"bumporder", "transcript"},
    {"thricestep", "table"},
    {"thriceguard", "table"},
};

class ClosedInput : public testing::TestWithParam<Program> {};

TEST_P(ClosedInput, ChangesNothing)
{
    const Program& program = GetParam();
    testing_support::expect_transcript(program.name, std::nullopt,
                                       case_output(program.name, program.transcript_case));
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedInput, testing::ValuesIn(kPrograms),
                         [](const auto& row) { return row.param.name; });

// Guards the case files against a slip when they are edited.
TEST(FixedTranscriptCases, HaveTheKnownSizes)
{
    const std::string bumpshow = case_output("bumpshow", "transcript");
    EXPECT_EQ(bumpshow.size(), 499U);
    EXPECT_EQ(std::count(bumpshow.begin(), bumpshow.end(), '\n'), 24);
    EXPECT_EQ(case_output("bumporder", "transcript").size(), 44U);
}

} // namespace

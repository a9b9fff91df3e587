// The programs that read nothing write the same transcript on every run,
// whatever stands on standard input and whatever arguments they are given.
#include "transcript_case.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kBumpshowTranscript = "Before: myInt = 5   myDouble = 3.14\n"
                                        "After: myInt = 6   myDouble = 4.14\n"
                                        "\n"
                                        "Prefix: myInt = 7   myDouble = 5.14\n"
                                        "After: myInt = 7   myDouble = 5.14\n"
                                        "\n"
                                        "Postfix: myInt = 7   myDouble = 5.14\n"
                                        "After: myInt = 8   myDouble = 6.14\n"
                                        "\n"
                                        "Combined: myInt++ = 9   ++myInt = 10\n"
                                        "After: myInt = 10\n"
                                        "\n"
                                        "Combined: ++myInt = 12   myInt++ = 10\n"
                                        "After: myInt = 12\n"
                                        "\n"
                                        "Combined: myInt = 13   myInt++ = 12\n"
                                        "After: myInt = 13\n"
                                        "\n"
                                        "Combined: myInt = 14   ++myInt = 14\n"
                                        "After: myInt = 14\n"
                                        "\n"
                                        "Combined: myInt = 16   (++myInt)++ = 15\n"
                                        "After: myInt = 16\n"
                                        "\n";

const std::string kBumporderTranscript = "before: i = 5\n"
                                         "i++ = 6  i++ = 5\n"
                                         "after: i = 7\n";

// thricestep and thriceguard differ only in the form of their loop.
const std::string kTableOfThree = "3 x 1 = 3\n"
                                  "3 x 2 = 6\n"
                                  "3 x 3 = 9\n"
                                  "3 x 4 = 12\n"
                                  "3 x 5 = 15\n"
                                  "3 x 6 = 18\n"
                                  "3 x 7 = 21\n"
                                  "3 x 8 = 24\n"
                                  "3 x 9 = 27\n";

struct Program {
    std::string name;
    std::string transcript;
};

struct InputCase {
    std::string name;
    std::optional<std::string> input; // std::nullopt: standard input closed
    std::vector<std::string> args;
};

// Failure messages name a row by its name.
void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

void PrintTo(const InputCase& input_case, std::ostream* out)
{
    *out << input_case.name;
}

const Program kPrograms[] = {
    {"bumpshow", kBumpshowTranscript},
    {"bumporder", kBumporderTranscript},
    {"thricestep", kTableOfThree},
    {"thriceguard", kTableOfThree},
};

const InputCase kInputs[] = {
    {"ClosedInput", std::nullopt, {}},
    {"EmptyInput", "", {}},
    {"JunkInputAndArguments", "42\nabc -999\n\n3.7 x\n", {"--help", "7", "-"}},
};

class FixedTranscript : public testing::TestWithParam<std::tuple<Program, InputCase>> {};

TEST_P(FixedTranscript, WritesItExactlyAndExitsWithZero)
{
    const auto& [program, input_case] = GetParam();
    testing_support::expect_transcript(program.name, input_case.input, program.transcript,
                                       input_case.args);
}

INSTANTIATE_TEST_SUITE_P(Programs, FixedTranscript,
                         testing::Combine(testing::ValuesIn(kPrograms), testing::ValuesIn(kInputs)),
                         [](const auto& row) {
                             return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

// Guards the expected texts above against a slip when they are edited.
TEST(FixedTranscriptData, HasTheKnownSizes)
{
    EXPECT_EQ(kBumpshowTranscript.size(), 499U);
    EXPECT_EQ(std::count(kBumpshowTranscript.begin(), kBumpshowTranscript.end(), '\n'), 24);
    EXPECT_EQ(kBumporderTranscript.size(), 44U);
}

} // namespace

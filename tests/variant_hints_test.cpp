// A variant of the reference answer in a learner's hints: which failed cases
// get its words, in which words, and where it stands among the other hints.
// Made-up runs and a made-up data file: no program runs.
#include "kinds.hpp"
#include "variant_hints.hpp"
#include "words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runner::Kind;

runner::CaseRun ran(const std::string& pipe, const std::string& screen, bool stopped = false)
{
    runner::CaseRun result;
    result.pipe.output = pipe;
    result.pipe.exit_code = stopped ? -1 : 0;
    result.pipe.timed_out = stopped;
    runner::TerminalRun terminal;
    terminal.screen = screen;
    terminal.exit_code = stopped ? -1 : 0;
    terminal.time_limit = stopped;
    result.terminal = terminal;
    return result;
}

class NamedVariants : public testing::Test {
  protected:
    std::vector<runner::Case> cases = std::vector<runner::Case>(2);
    variants::VariantFile file;

    void SetUp() override
    {
        cases[0].name = "three";
        cases[1].name = "one";
        variants::StoredVariant variant;
        variant.kind = variants::ChangeKind::comparison;
        variant.lesson_words = "Your screen is what count.cpp shows when ...";
        variant.exercise_words = "Your screen is what the answer shows when ...";
        variant.cases["three"] = variants::kept(lessoncheck::shown_of(ran("3\n", "n: 3\n3\n")));
        file.variants.push_back(variant);
    }

    // A class of one submission: each case's runs and kind.
    lessoncheck::Class one(const std::vector<std::pair<runner::CaseRun, Kind>>& results)
    {
        lessoncheck::Class checked;
        checked.cases = cases;
        lessoncheck::Submission submission;
        for (std::size_t i = 0; i < results.size(); ++i) {
            lessoncheck::CaseResult result;
            result.test_case = &cases[i];
            result.ran = results[i].first;
            result.verdict.kind = results[i].second;
            submission.cases.push_back(result);
        }
        checked.submissions.push_back(submission);
        return checked;
    }
};

TEST_F(NamedVariants, OnEachFailedCaseOfASubmissionThatShowsTheVariant)
{
    lessoncheck::Class checked = one(
        {{ran("3\n", "n: 3\n3\n"), Kind::wrong_output}, {ran("1\n", "n: 1\n1\n"), Kind::passed}});
    lessoncheck::name_variants(checked, file);
    EXPECT_EQ(checked.submissions[0].cases[0].verdict.variant,
              "Your screen is what the answer shows when ...");
    EXPECT_EQ(checked.submissions[0].cases[1].verdict.variant, "");

    file.lesson = true;
    checked = one({{ran("3\n", "n: 3\n3\n"), Kind::wrong_output}, {ran("", ""), Kind::passed}});
    lessoncheck::name_variants(checked, file);
    EXPECT_EQ(checked.submissions[0].cases[0].verdict.variant,
              "Your screen is what count.cpp shows when ...");
}

TEST_F(NamedVariants, NotWhereAnotherCaseFailedOtherwise)
{
    // The second case failed too, where the variant shows what the case expects.
    lessoncheck::Class checked = one({{ran("3\n", "n: 3\n3\n"), Kind::wrong_output},
                                      {ran("0\n", "n: 1\n0\n"), Kind::wrong_output}});
    lessoncheck::name_variants(checked, file);
    EXPECT_EQ(checked.submissions[0].cases[0].verdict.variant, "");
    // The same screen, but cut short by a limit where the variant ended by itself.
    checked = one({{ran("3\n", "n: 3\n3\n", true), Kind::time_limit}, {ran("", ""), Kind::passed}});
    lessoncheck::name_variants(checked, file);
    EXPECT_EQ(checked.submissions[0].cases[0].verdict.variant, "");
}

// At --level all an edge case may fail otherwise, the learner's own way:
// the lesson's cases alone then name the variant, on their failed cases.
TEST_F(NamedVariants, OnTheLessonsCasesWhereAnEdgeCaseFailedOtherwise)
{
    cases[1].level = "edge";
    lessoncheck::Class checked = one({{ran("3\n", "n: 3\n3\n"), Kind::wrong_output},
                                      {ran("0\n", "n: 1\n0\n"), Kind::wrong_output}});
    lessoncheck::name_variants(checked, file);
    EXPECT_EQ(checked.submissions[0].cases[0].verdict.variant,
              "Your screen is what the answer shows when ...");
    EXPECT_EQ(checked.submissions[0].cases[1].verdict.variant, "");
}

TEST(VariantHint, TakesThePlaceOfTheKindsOwnAndLeadsTheOthers)
{
    const std::string words =
        "Your screen is what count.cpp shows when line 9's `n > 0` is `n > 1`.";
    runner::Case test_case;
    test_case.hints = {{"3\n", false, "The case's own advice."}};
    struct Row {
        Kind kind;
        int case_hint;
        std::string expected, actual, first_warning;
        std::string hint; // what it must be; "...": what it must start with
    };
    const std::string right_so_far = lessoncheck::hint(test_case, [] {
        runner::Verdict verdict;
        verdict.kind = Kind::time_limit;
        verdict.expected = "n: 3\n3\n2\n";
        verdict.actual = "n: 3\n";
        return verdict;
    }());
    const Row rows[] = {
        {Kind::wrong_output, -1, "n: 3\n3\n2\n", "n: 3\n3\n", "", words},
        {Kind::missing_line_end, -1, "n: 3\n3\n", "n: 3\n3", "", words},
        {Kind::wrong_output, 0, "n: 3\n3\n2\n", "n: 3\n3\n", "", "The case's own advice."},
        {Kind::time_limit, -1, "n: 3\n3\n2\n", "n: 3\n", "", words + " " + right_so_far},
        {Kind::wrong_output, -1, "n: 3\n3\n2\n", "n: 3\n3\n", "The compiler warned.",
         "The compiler warned. " + words},
        {Kind::passed, -1, "n: 3\n", "n: 3\n", "", ""},
    };
    for (const Row& row : rows) {
        runner::Verdict verdict;
        verdict.kind = row.kind;
        verdict.run = runner::Run::terminal;
        verdict.expected = row.expected;
        verdict.actual = row.actual;
        const runner::Position at = runner::first_difference(row.expected, row.actual);
        verdict.line = at.line;
        verdict.column = at.column;
        verdict.hint = row.case_hint;
        verdict.variant = row.kind == Kind::passed ? "" : words;
        EXPECT_EQ(lessoncheck::hint(test_case, verdict, row.first_warning), row.hint)
            << lessoncheck::kind_info(row.kind).name;
        verdict.variant.clear();
        EXPECT_EQ(lessoncheck::hint(test_case, verdict).find(words), std::string::npos);
    }
    // A prompt's advice that the learner's source bore out follows the variant's words.
    runner::Verdict prompt;
    prompt.kind = Kind::prompt_not_shown;
    prompt.variant = words;
    prompt.observed = "Write the question before the read.";
    EXPECT_EQ(lessoncheck::hint(test_case, prompt), words + " Write the question before the read.");
}

} // namespace

// A case hint whose needs of the code fail is passed over for the next one that the runs
// show; where none is left, the case gives no hint. A program handed in bears none out.
TEST(CaseHints, TheFirstWhoseCodeNeedsHold)
{
    using Need = runner::HintNeed;
    runner::Case test_case;
    test_case.hints = {{"x", false, "two in one", {{Need::What::code_has, 0, "++ ... ++"}}},
                       {"x", false, "no for", {{Need::What::code_lacks, 0, "for"}}},
                       {"x", false, "any"}};
    const auto chosen = [&test_case](const std::string& source, std::vector<int> hints) {
        lessoncheck::Class checked;
        lessoncheck::Submission submission;
        submission.source = source;
        lessoncheck::CaseResult result;
        result.test_case = &test_case;
        result.verdict.kind = Kind::wrong_output;
        result.verdict.hints = std::move(hints);
        result.verdict.hint = result.verdict.hints.empty() ? -1 : result.verdict.hints.front();
        submission.cases.push_back(result);
        checked.submissions.push_back(submission);
        lessoncheck::keep_hints_the_code_bears_out(checked);
        return checked.submissions[0].cases[0].verdict.hint;
    };
    EXPECT_EQ(chosen("int main() { std::cout << i++ << i++; }", {0, 1, 2}), 0);
    EXPECT_EQ(chosen("int main() { a = i++; b = i++; }", {0, 1, 2}), 1);
    EXPECT_EQ(chosen("int main() { for (;;) { a = i++; } }", {0, 1, 2}), 2);
    EXPECT_EQ(chosen("int main() { for (;;) { a = i++; } }", {0, 1}), -1);
    EXPECT_EQ(chosen("", {0, 1, 2}), 2) << "a program handed in: no claim about its code";
}

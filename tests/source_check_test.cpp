// Whether a variant's claim fits the learner's own source: made-up
// references, learners' sources and variants. No program is started.
#include "source_check.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using variants::ChangeKind;

const std::string kReference = "#include <iostream>\n"                      // 1
                               "int main()\n"                               // 2
                               "{\n"                                        // 3
                               "    int i = 5;\n"                           // 4
                               "    const int left = i++;\n"                // 5
                               "    const int right = i++;\n"               // 6
                               "    std::cout << left << \" \" << right;\n" // 7
                               "    std::cout << i << std::endl;\n"         // 8
                               "}\n";

// exercise_words stays as a new StoredVariant has it. An exercise's variant is found again through
// those words, so moved_up and variant_of set them afterwards.
variants::StoredVariant variant(ChangeKind kind, std::size_t line, const std::string& before,
                                const std::string& after)
{
    variants::StoredVariant made;
    made.kind = kind;
    made.line = line;
    made.before = before;
    made.after = after;
    return made;
}

// One question to fits_source: may this variant's claim be made to a learner who handed in this
// source? The variant and the reference tell what the claim is, the learner's text whether it is
// borne out.
struct FitRow {
    const char* what;
    variants::StoredVariant variant;
    std::string reference; // the answer; "": none given
    std::string learner;
    bool fits;
    // Last and with a default, so a row can leave it out; a row about an exercise ends in two
    // flags, first fits and then lesson.
    bool lesson = true;
};

// Gives a copy of the reference with the first occurrence of from replaced. from must be in
// kReference to the letter, spaces included: otherwise find gives npos and replace throws
// std::out_of_range.
std::string with(const std::string& from, const std::string& to)
{
    std::string text = kReference;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Two tables instantiate it, and their tests run under the prefixes Claims/ and Constructs/. The
// plain TEST(Fits, ...) cases further down share the name but not this class, and have no
// parameter to read.
class Fits : public testing::TestWithParam<FitRow> {};

TEST_P(Fits, AsTheLearnersSourceBearsOut)
{
    const FitRow& row = GetParam();
    EXPECT_EQ(variants::fits_source(row.variant, row.reference, row.learner, row.lesson), row.fits)
        << row.what;
}

// With this change left still takes 5, but i goes down to 4, right takes 4 and i ends at 5, so the
// screen shows 5 45 where the reference shows 5 67.
const variants::StoredVariant kLeftDown =
    variant(ChangeKind::step_direction, 5, "const int left = i++", "const int left = i--");

INSTANTIATE_TEST_SUITE_P(
    Claims, Fits,
    testing::Values(
        FitRow{"the learner made that very change", kLeftDown, kReference,
               with("left = i++", "left = i--"), true},
        FitRow{"written with other spaces and names elsewhere", kLeftDown, kReference,
               with("left = i++;", "left=i--;"), true},
        FitRow{"the place is the learner's, but no -- is in it", kLeftDown, kReference,
               with("    const int left = i++;\n", "    const int left = i + 1;\n"), false},
        FitRow{"the learner changed another place only", kLeftDown, kReference,
               with("<< \" \" <<", "<< \"  \" <<"), false},
        FitRow{"a statement left out that the learner left out",
               variant(ChangeKind::statement_removed, 6, "const int right = i++;", ""), kReference,
               with("    const int right = i++;\n", ""), true},
        FitRow{"a statement left out that the learner kept",
               variant(ChangeKind::statement_removed, 6, "const int right = i++;", ""), kReference,
               with("i << std::endl", "i << \"\\n\""), false},
        FitRow{"a statement moved that the learner moved",
               variant(ChangeKind::statement_moved, 8, "std::cout << i << std::endl;", ""),
               kReference,
               with("    std::cout << left << \" \" << right;\n    std::cout << i << std::endl;\n",
                    "    std::cout << i << std::endl;\n    std::cout << left << \" \" << right;\n"),
               true},
        FitRow{"another variable printed, where the learner prints it",
               variant(ChangeKind::variable, 8, "std::cout << i", "std::cout << left"), kReference,
               with("std::cout << i <<", "std::cout << left <<"), true},
        FitRow{"another variable printed, where the learner left the line out",
               variant(ChangeKind::variable, 8, "std::cout << i", "std::cout << left"), kReference,
               with("    std::cout << i << std::endl;\n", ""), false},
        FitRow{"no source handed in: nothing to check", kLeftDown, kReference, "", true},
        FitRow{"an exercise's precision in a program of ints",
               variant(ChangeKind::decimals, 8, "", ""), "", kReference, false, false},
        FitRow{"an exercise's precision in a program with a double",
               variant(ChangeKind::decimals, 8, "", ""), "", with("int i = 5;", "double i = 5;"),
               true},
        FitRow{"an exercise's while as if in a program with no if",
               variant(ChangeKind::while_as_if, 8, "", ""), "", kReference, false, false}));

// The reference's own variant that moves `statement` one line up, as the maker makes it.
variants::StoredVariant moved_up(const std::string& statement)
{
    for (const variants::Variant& made : variants::make_variants(kReference, "order.cpp")) {
        if (made.kind == ChangeKind::statement_moved && made.before == statement &&
            made.line == 8) {
            // variant() does not carry the words, and without them the check with lesson false
            // could not find this variant again.
            variants::StoredVariant stored = variant(made.kind, made.line, made.before, made.after);
            stored.exercise_words = made.exercise_words;
            return stored;
        }
    }
    // An ASSERT_ macro cannot stand in a function that returns a value, so the failure is recorded
    // here and an empty variant lets the caller go on.
    ADD_FAILURE() << "no variant moves " << statement;
    return {};
}

TEST(Fits, AStatementMovedOnlyWhereTheLearnerMovedIt)
{
    const variants::StoredVariant up = moved_up("std::cout << i << std::endl;");
    const std::string swapped =
        with("    std::cout << left << \" \" << right;\n    std::cout << i << std::endl;\n",
             "    std::cout << i << std::endl;\n    std::cout << left << \" \" << right;\n");
    // Here the two cout lines keep their order and the change is elsewhere: right takes 6 and i
    // stays at 6, so the screen shows 5 66. It is wrong, but not through a move.
    const std::string elsewhere = with("const int right = i++;", "const int right = i;");
    for (const bool lesson : {true, false}) {
        EXPECT_TRUE(variants::fits_source(up, kReference, swapped, lesson)) << lesson;
        EXPECT_FALSE(variants::fits_source(up, kReference, elsewhere, lesson)) << lesson;
    }
}

TEST(Fits, NoLessonVariantForASourceTooLargeToLineUp)
{
    std::string large = kReference;
    // A filler line is 16 characters, so about 25,000 of them are added before the text reaches
    // 400,000.
    while (large.size() < 400000) {
        large += "int filler = 1;\n";
    }
    // The learner's change is the very one that the first row of Claims accepts, so it is the size
    // that makes this false. substr cuts off the reference that large begins with, so only filler
    // lines follow the changed program.
    EXPECT_FALSE(variants::fits_source(
        kLeftDown, kReference, with("left = i++", "left = i--") + large.substr(kReference.size()),
        true));
}

struct OnlyRow {
    const char* what;
    std::string learner;
    // Lines of the reference, not of the learner's source: a statement left out has a line only
    // there. Both ends are included.
    std::size_t first, last;
    std::string before, after;
};

class Only : public testing::TestWithParam<OnlyRow> {};

TEST_P(Only, NamesTheOnePlaceTheLearnerChanged)
{
    const OnlyRow& row = GetParam();
    const variants::OnlyChange change = variants::only_change(kReference, row.learner);
    EXPECT_EQ(change.first_line, row.first) << row.what;
    EXPECT_EQ(change.last_line, row.last) << row.what;
    EXPECT_EQ(change.before, row.before) << row.what;
    EXPECT_EQ(change.after, row.after) << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Places, Only,
    testing::Values(OnlyRow{"one line changed", with("i << std::endl", "i + 1 << std::endl"), 8, 8,
                            "std::cout << i << std::endl;", "std::cout << i + 1 << std::endl;"},
                    OnlyRow{"a statement left out", with("    const int right = i++;\n", ""), 6, 6,
                            "const int right = i++;", ""},
                    OnlyRow{"two lines next to each other",
                            with("left = i++;\n    const int right = i++;",
                                 "left = i;\n    const int right = i;"),
                            5, 6, "const int left = i++; const int right = i++;",
                            "const int left = i; const int right = i;"},
                    OnlyRow{"two places apart: none",
                            with("int i = 5;", "int i = 6;")
                                .replace(with("int i = 5;", "int i = 6;").find("i << std::endl"), 1,
                                         "left"),
                            0, 0, "", ""},
                    OnlyRow{"comments alone: none", "// mine\n" + kReference, 0, 0, "", ""}));

TEST(TokenDiff, KeepsTheCommonTokensAndPlacesTheLearnersOwn)
{
    // Six tokens on each side, numbered 0 to 5, that differ only at index 3: + against -. The size
    // is asserted first.
    const variants::TokenDiff diff = variants::token_diff("a = b + 1 ;", "a = b - 1 ;");
    ASSERT_EQ(diff.reference.size(), 6U);
    // Each list has one entry for each token of its own side, and false marks a token without a
    // partner on the other.
    EXPECT_EQ(diff.reference_kept, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(diff.learner_kept, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(diff.inserted_before[3], 4U); // where the "+" was: before the reference's "1"
}

// What a case hint's needs ask of the learner's code, against made-up sources.
struct CodeRow {
    const char* what;
    bool in_tests; // test_has, else code_has
    // Compared token by token; "..." stands for a stretch of tokens within one statement.
    std::string pattern;
    std::string source;
    bool holds;
};

class CodeNeeds : public testing::TestWithParam<CodeRow> {};

TEST_P(CodeNeeds, HoldAsTheSourceHasThem)
{
    const CodeRow& row = GetParam();
    EXPECT_EQ(row.in_tests ? variants::test_has(row.source, row.pattern)
                           : variants::code_has(row.source, row.pattern),
              row.holds)
        << row.what;
}

// The first 60 characters of the reference end before its first ++, so both steps of the first row
// come from the line added to them. In kReference itself the two ++ stand in different statements,
// and "..." does not reach across. x=-1 is read as x, =, - and 1, so it matches over a comment and
// a line break. In the row with = outside any test, the loop's != is one token and does not count
// as the pattern's =. A pattern without tokens is false, not true everywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeNeeds,
    testing::Values(
        CodeRow{"two increments in one statement", false, "++ ... ++",
                kReference.substr(0, 60) + "std::cout << i++ << \" \" << i++;\n}\n", true},
        CodeRow{"two increments in statements of their own", false, "++ ... ++", kReference, false},
        CodeRow{"a for's header is one statement, and ++ alone in it", false, "++ ... ++",
                "for (int i = 0; i < 3; ++i) {\n    ++total;\n}\n", false},
        CodeRow{"a semicolon right after a for's header", false, "for ( ... ) ;",
                "for (int i = 1; i <= n; i++);\n{\n    std::cin >> s;\n}\n", true},
        CodeRow{"a for with its body", false, "for ( ... ) ;",
                "for (int i = 1; i <= n; i++) {\n    std::cin >> s;\n}\n", false},
        CodeRow{"white space and comments do not count", false, "x=-1",
                "int x /* the start */ =\n    - 1;\n", true},
        CodeRow{"an = in a test", true, "= -", "while (true) {\n    if (score = -999) break;\n}\n",
                true},
        CodeRow{"the same = outside any test", true, "= -",
                "double score = -999;\nwhile (score != -999) {\n}\n", false},
        CodeRow{"a for's middle part is its test", true, "< 9",
                "for (int m = 1; m < 9; ++m) {\n}\n", true},
        CodeRow{"a for's other parts are not", true, "= 1", "for (int m = 1; m < 9; ++m) {\n}\n",
                false},
        CodeRow{"a pattern's parts in their order only", false, "-- ... ++",
                "std::cout << i++ << i--;\n", false},
        CodeRow{"an empty pattern holds nowhere", false, " ", kReference, false}));

// An exercise's answer, whose variants are found again from it; the data file keeps their
// words alone.
const std::string kAnswer = "#include <iomanip>\n"
                            "#include <iostream>\n"
                            "\n"
                            "int main()\n"
                            "{\n"
                            "    int counter = 0;\n"
                            "    int steps = 0;\n"
                            "    double total = 0.0;\n"
                            "    std::cout << \"Start: \";\n"
                            "    std::cin >> counter;\n"
                            "    while (counter > 0) {\n"
                            "        total += counter;\n"
                            "        std::cout << \"Count \" << counter << std::endl;\n"
                            "        counter -= 2;\n"
                            "        ++steps;\n"
                            "    }\n"
                            "    std::cout << steps << \" \" << std::fixed << std::setprecision(1)"
                            " << total / 3 << std::endl;\n"
                            "    return 0;\n"
                            "}\n";

// The variant of `answer` that makes that change, as an exercise's data file keeps it.
variants::StoredVariant variant_of(const std::string& answer, ChangeKind kind,
                                   const std::string& before, const std::string& after)
{
    // Picks the variant by its content, not by its index, so the place that make_variants gives it
    // in the list does not matter.
    for (const variants::Variant& made : variants::make_variants(answer, "answer.cpp")) {
        if (made.kind == kind && made.before == before && made.after == after) {
            // before and after stay empty, as in the data file: fits_source has to find the change
            // again from the kind, the line and the words.
            variants::StoredVariant stored = variant(made.kind, made.line, "", "");
            stored.exercise_words = made.exercise_words;
            return stored;
        }
    }
    // Without this failure, a row that expects false could pass with the empty variant and prove
    // nothing.
    ADD_FAILURE() << "no variant makes " << before << " " << after;
    return {};
}

variants::StoredVariant answer_variant(ChangeKind kind, const std::string& before,
                                       const std::string& after)
{
    return variant_of(kAnswer, kind, before, after);
}

// Two steps on one line: their variants share the words and the place.
const std::string kTwoSteps = "#include <iostream>\n"
                              "int main()\n"
                              "{\n"
                              "    int a = 5;\n"
                              "    double b = 3.5;\n"
                              "    std::cout << a-- << \" \" << b-- << std::endl;\n"
                              "    std::cout << a << \" \" << b << std::endl;\n"
                              "}\n";

// `text` with every `from` written `to`.
std::string every(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on after the text just written, so a to that contains from is not replaced
    // again: with a written as aa, aba becomes aabaa and the loop ends. from must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Takes any text and changes only the first occurrence, so calls can be nested to make two
// changes, as in the row that writes both n > 0.0 and n = 0. As in with(), a from that is not
// found throws.
std::string with_text(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Gives a learner who keeps the answer's own names, where own_with gives one with other names.
std::string answer_with(const std::string& from, const std::string& to)
{
    std::string text = kAnswer;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A learner's own program: other names, no std:: (a using-directive), the same steps.
const std::string kOwn =
    "#include <iomanip>\n"
    "#include <iostream>\n"
    "using namespace std;\n"
    "int main()\n"
    "{\n"
    "    int n = 0;\n"
    "    int passes = 0;\n"
    "    double sum = 0.0;\n"
    "    cout << \"Start: \";\n"
    "    cin >> n;\n"
    "    while (n > 0) {\n"
    "        sum += n;\n"
    "        cout << \"Count \" << n << endl;\n"
    "        n -= 2;\n"
    "        ++passes;\n"
    "    }\n"
    "    cout << passes << \" \" << fixed << setprecision(1) << sum / 3 << endl;\n"
    "}\n";

// A claim about counter > 0 has to be looked for at n > 0 here: n stands for counter, passes for
// steps and sum for total. Unchanged, kOwn does what kAnswer does: for an input of 5 both count 5,
// 3 and 1, sum up 9 in three steps and end with 3 3.0. A row's own change is therefore what sets
// the learner apart.
std::string own_with(const std::string& from, const std::string& to)
{
    std::string text = kOwn;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The answer's variants against learners' programs: a claim about a construct only where
// the learner's code has it as the variant has it, or lacks it where the variant takes it out.
INSTANTIATE_TEST_SUITE_P(
    Constructs, Fits,
    testing::Values(
        FitRow{"a precision of 0 where the learner wrote one",
               answer_variant(ChangeKind::decimals, "setprecision(1)", "setprecision(0)"), kAnswer,
               own_with("setprecision(1)", "setprecision(0)"), true, false},
        FitRow{"a precision of 0 where the learner's is 1 and the sum an int",
               answer_variant(ChangeKind::decimals, "setprecision(1)", "setprecision(0)"), kAnswer,
               own_with("double sum = 0.0;", "int sum = 0;"), false, false},
        FitRow{"no std::fixed where the learner has none",
               answer_variant(ChangeKind::decimals, "<< std::fixed", ""), kAnswer,
               own_with("<< fixed ", ""), true, false},
        FitRow{"no std::fixed where the learner has it",
               answer_variant(ChangeKind::decimals, "<< std::fixed", ""), kAnswer, kOwn, false,
               false},
        FitRow{"a line end added to the prompt, that the learner added",
               answer_variant(ChangeKind::line_end, "\"Start: \";", "\"Start: \" << std::endl;"),
               kAnswer, own_with("\"Start: \";", "\"Start: \" << endl;"), true, false},
        FitRow{"a line end added to the prompt, where the learner's prompt has none",
               answer_variant(ChangeKind::line_end, "\"Start: \";", "\"Start: \" << std::endl;"),
               kAnswer, own_with("n -= 2;", "n -= 3;"), false, false},
        FitRow{"of two changes with the same words and place, the second",
               variant_of(kTwoSteps, ChangeKind::step_direction, "a--", "a++"), kTwoSteps,
               with_text(kTwoSteps, "b--", "b++"), true, false},
        FitRow{"the loop's test that the learner changed so",
               answer_variant(ChangeKind::comparison, "counter > 0", "counter >= 0"), kAnswer,
               own_with("n > 0", "n >= 0"), true, false},
        FitRow{"the loop's test, where the learner's is the answer's with 0.0 for 0",
               answer_variant(ChangeKind::comparison, "counter > 0", "counter >= 0"), kAnswer,
               with_text(own_with("n > 0", "n > 0.0"), "n -= 2;", "n = 0;"), false, false},
        FitRow{"the loop's test where the learner's step is wrong",
               answer_variant(ChangeKind::comparison, "counter > 0", "counter >= 0"), kAnswer,
               own_with("n -= 2;", "n =- 2;"), false, false},
        FitRow{"another variable printed, that the learner prints",
               answer_variant(ChangeKind::variable, "<< counter <<", "<< steps <<"), kAnswer,
               own_with("<< n << endl", "<< passes << endl"), true, false},
        FitRow{"another variable printed, where the learner left out a statement",
               answer_variant(ChangeKind::variable, "<< counter <<", "<< steps <<"), kAnswer,
               own_with("        ++passes;\n", ""), false, false},
        FitRow{"no starting value, where the learner's declaration has it",
               answer_variant(ChangeKind::start_value, "int steps = 0", "int steps"), kAnswer,
               own_with("        ++passes;\n", ""), false, false},
        FitRow{"no starting value, where the learner gave none",
               answer_variant(ChangeKind::start_value, "int steps = 0", "int steps"), kAnswer,
               own_with("int passes = 0;", "int passes;"), true, false},
        FitRow{"the answer itself, renamed: no change at all",
               answer_variant(ChangeKind::statement_removed, "++steps;", ""), kAnswer,
               every(kAnswer, "steps", "done"), false, false},
        FitRow{"a variant that is not found again in the answer",
               variant(ChangeKind::comparison, 10, "", ""), kAnswer, own_with("n > 0", "n >= 0"),
               false, false},
        FitRow{"a lesson's declaration without its = 0, where the learner renamed it and kept it",
               variant(ChangeKind::start_value, 8, "int steps = 0", "int steps"), kAnswer,
               every(answer_with("        ++steps;\n", ""), "steps", "done"), false},
        FitRow{"a lesson's step left out, where the learner renamed its variable and left it out",
               variant(ChangeKind::statement_removed, 15, "++steps;", ""), kAnswer,
               every(answer_with("        ++steps;\n", ""), "steps", "done"), true},
        FitRow{"a lesson's step left out, where the learner wrote it the other way",
               variant(ChangeKind::statement_removed, 15, "++steps;", ""), kAnswer,
               answer_with("++steps;", "steps++;"), false},
        FitRow{"a lesson's step left out, where the learner steps in a for's header",
               variant(ChangeKind::statement_removed, 15, "++steps;", ""), kAnswer,
               with_text(answer_with("        ++steps;\n", ""), "while (counter > 0)",
                         "for (; counter > 0; steps++)"),
               false},
        FitRow{"an exercise's step moved out of its loop, that the learner moved",
               answer_variant(ChangeKind::statement_moved, "++steps;",
                              "moved out of its loop, below it"),
               kAnswer, own_with("        ++passes;\n    }\n", "    }\n    passes++;\n"), true,
               false},
        FitRow{"an exercise's step moved, where the learner keeps it in its loop",
               answer_variant(ChangeKind::statement_moved, "++steps;",
                              "moved out of its loop, below it"),
               kAnswer, with_text(own_with("++passes;", "passes++;"), "n > 0", "n >= 1"), false,
               false},
        FitRow{"an exercise's step moved, where the learner has no such step",
               answer_variant(ChangeKind::statement_moved, "++steps;",
                              "moved out of its loop, below it"),
               kAnswer, own_with("        ++passes;\n", ""), false, false}));

// The names a learner gave the reference's variables, and those that are the learner's own.
TEST(Renames, AreNamesThatStandWhereTheReferencesStand)
{
    // The map goes from the learner's name to the reference's. The programs also differ in the
    // using-directive and the final return, and that must not disturb the pairing.
    EXPECT_EQ(variants::renames(kAnswer, kOwn),
              (std::map<std::string, std::string>{
                  {"n", "counter"}, {"passes", "steps"}, {"sum", "total"}}));
    // A name that the reference uses too is not a renaming, nor one the learner also keeps.
    EXPECT_TRUE(
        variants::renames(kAnswer, answer_with("<< counter << std::endl", "<< steps << std::endl"))
            .empty());
    // extra has no counterpart in the reference, and all the reference's names are still in use,
    // so nothing here is a renaming.
    EXPECT_TRUE(variants::renames(kAnswer, answer_with("std::cin >> counter;",
                                                       "int extra = 0;\n    std::cin >> counter;"))
                    .empty());
    // An empty source has no names to pair, and gives an empty map.
    EXPECT_TRUE(variants::renames(kAnswer, "").empty());
}

} // namespace

// Two lines' steps swapped keep how many prefix and postfix steps there are: the order of
// the steps whose values are printed tells, whatever form a step of its own is written in.
TEST(Fits, TwoLinesStepsSwappedOnlyWhereTheLearnersOrderIsSwapped)
{
    const std::string answer = "#include <iostream>\n"
                               "int main()\n"
                               "{\n"
                               "    int i = 5;\n"
                               "    --i;\n"
                               "    std::cout << --i << std::endl;\n"
                               "    std::cout << i-- << std::endl;\n"
                               "    std::cout << i << std::endl;\n"
                               "}\n";
    variants::StoredVariant swap;
    for (const variants::Variant& made : variants::make_variants(answer, "answer.cpp")) {
        // The kind alone does not say that two lines exchange their steps; the word swapped in
        // exercise_words does.
        if (made.kind == ChangeKind::prefix_postfix &&
            made.exercise_words.find("swapped") != std::string::npos) {
            swap = variant(made.kind, made.line, "", "");
            swap.exercise_words = made.exercise_words;
        }
    }
    // ASSERT stops the test here, because the checks below that expect false could pass with an
    // empty variant.
    ASSERT_FALSE(swap.exercise_words.empty()) << "no variant swaps the two lines' steps";
    const std::string own = "#include <iostream>\n"
                            "int main()\n"
                            "{\n"
                            "    int n = 5;\n"
                            "    n--;\n"
                            "    std::cout << n-- << std::endl;\n"
                            "    std::cout << --n << std::endl;\n"
                            "    std::cout << n << std::endl;\n"
                            "}\n";
    EXPECT_TRUE(variants::fits_source(swap, answer, own, false));
    // The learner's steps in the answer's order, the step of its own written either way.
    EXPECT_FALSE(variants::fits_source(
        swap, answer,
        "#include <iostream>\nint main()\n{\n    int n = 5;\n    n--;\n    std::cout << --n << "
        "std::endl;\n    std::cout << n-- << std::endl;\n    std::cout << n << std::endl;\n}\n",
        false));
    // Both printed steps are n-- now, and the screen shows 4, 3 and 2. The first line agrees with
    // the swap, but the second still has the answer's form, and half a swap is not one.
    EXPECT_FALSE(
        variants::fits_source(swap, answer, with_text(own, "<< --n <<", "<< n-- <<"), false));
}

// A number written another way is the same number: a test that the learner kept as the
// answer's, with -999 for -999.0, is not a comparison changed (the answer's static_cast<int>
// has a < and a >, so the comparison's own operator tells nothing).
// A learner who writes the reference's statement another way (`x = x + y` for `x += y`)
// has not changed it: the variant that changes it is not theirs, whatever else they wrote.
TEST(Fits, NotWhereTheLearnerWritesTheChangedTextAnotherWay)
{
    const std::string answer = "#include <iostream>\n"
                               "int main()\n"
                               "{\n"
                               "    double total = 0, score = 0;\n"
                               "    for (int i = 0; i < 3; i++) {\n"
                               "        std::cin >> score;\n"
                               "        total += score;\n"
                               "    }\n"
                               "    std::cout << total / 3 << std::endl;\n"
                               "}\n";
    // The 24 characters are the whole line, its eight spaces and its line end included, so the
    // replacement must bring its own line end.
    const auto with_line = [&answer](const std::string& line) {
        std::string text = answer;
        text.replace(text.find("        total += score;\n"), 24, line);
        return text;
    };
    // For inputs 1, 2 and 3 the answer prints 2. This program and the one with =+ both end with
    // total at 3 and print 1, so their screens are the same and only the source tells them apart.
    // total = total + score is += written out; the learner's real change is the reset.
    const std::string reset_first =
        with_line("        total = 0;\n        total = total + score;\n");
    const std::string typed_so = with_line("        total =+ score;\n");
    // A lesson's variant carries its place and both texts, while the exercise's below has only its
    // words and is found again in the answer. Both must give the same two results.
    const variants::StoredVariant lesson =
        variant(ChangeKind::compound, 7, "total += score", "total =+ score");
    EXPECT_FALSE(variants::fits_source(lesson, answer, reset_first, true));
    EXPECT_TRUE(variants::fits_source(lesson, answer, typed_so, true));
    const variants::StoredVariant exercise =
        variant_of(answer, ChangeKind::compound, "total += score", "total =+ score");
    EXPECT_FALSE(variants::fits_source(exercise, answer, reset_first, false));
    EXPECT_TRUE(variants::fits_source(exercise, answer, typed_so, false));
}

// Numbers are compared by value, not by spelling. That works both ways: -999 for -999.0 is no
// change in the loop's test, and as a start it fits a variant that writes -999.0.
TEST(Fits, ANumberWrittenAnotherWayIsTheSameNumber)
{
    const std::string answer = "#include <iostream>\n"
                               "int main()\n"
                               "{\n"
                               "    double score = 0.0;\n"
                               "    while (score != -999.0) {\n"
                               "        std::cin >> score;\n"
                               "    }\n"
                               "    std::cout << static_cast<int>(score) << std::endl;\n"
                               "}\n";
    // s starts at the number that ends the loop, so the test fails at once, nothing is read and
    // -999 is printed. That start is the learner's mistake; the test is still the answer's.
    const std::string own = "#include <iostream>\n"
                            "using namespace std;\n"
                            "int main()\n"
                            "{\n"
                            "    double s = -999;\n"
                            "    while (s != -999) {\n"
                            "        cin >> s;\n"
                            "    }\n"
                            "    cout << s << endl;\n"
                            "}\n";
    // Each of these replaces the != that the learner kept, so none of them may fit.
    for (const char* to : {"score < -999.0", "score > -999.0", "score == -999.0"}) {
        EXPECT_FALSE(variants::fits_source(
            variant_of(answer, ChangeKind::comparison, "score != -999.0", to), answer, own, false))
            << to;
    }
    // The start that the learner did change, to the number the test compares with.
    EXPECT_TRUE(variants::fits_source(
        variant_of(answer, ChangeKind::start_value, "double score = 0.0", "double score = -999.0"),
        answer, own, false));
}

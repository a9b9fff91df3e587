// The variant maker and the variants' data file: tokens with their places,
// each kind of change on a small program (its source before and after), the
// file read back, the matching of made-up screens, and the accepted
// changes that pass every case.
#include "accepted_variants.hpp"
#include "make_variants.hpp"
#include "tokens.hpp"
#include "variant_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using variants::ChangeKind;

// The source packs in the hard cases: quotes inside a comment, escaped quotes in a string and in a
// character, a minus inside a number, `<<=` beside `<<`, and a comment over two lines. The texts
// are checked first, then kinds and lines by index into that same list, so a token added to the
// source shifts the indexes below.
TEST(Tokens, KeepsEachTokenWhereItIs)
{
    const std::string source = "#include <iostream>\n"
                               "int main() { // a \"comment\"\n"
                               "    std::cout << \"a\\\"b\" << '\\'' << 1e-5 << x<<=2; /* x\n"
                               "    y */ return 0; }\n";
    const std::vector<variants::Token> tokens = variants::tokenize(source);
    std::vector<std::string> texts;
    for (const variants::Token& token : tokens) {
        texts.push_back(token.text);
        // A token's offset counts from the start of the whole source and its text is the source's
        // own, character for character. A rewrite that puts text in at an offset relies on both.
        EXPECT_EQ(source.compare(token.offset, token.text.size(), token.text), 0) << token.text;
    }
    const std::vector<std::string> expected = {"#include <iostream>",
                                               "int",
                                               "main",
                                               "(",
                                               ")",
                                               "{",
                                               "// a \"comment\"",
                                               "std",
                                               "::",
                                               "cout",
                                               "<<",
                                               "\"a\\\"b\"",
                                               "<<",
                                               "'\\''",
                                               "<<",
                                               "1e-5",
                                               "<<",
                                               "x",
                                               "<<=",
                                               "2",
                                               ";",
                                               "/* x\n    y */",
                                               "return",
                                               "0",
                                               ";",
                                               "}"};
    // `x<<=2` must come out as `x`, `<<=`, `2`: the longest operator wins over `<<` and `=`.
    // Likewise `1e-5` stays one number and is not cut at its minus.
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(tokens[0].kind, variants::TokenKind::preprocessor);
    EXPECT_EQ(tokens[6].kind, variants::TokenKind::comment);
    EXPECT_EQ(tokens[11].kind, variants::TokenKind::string);
    EXPECT_EQ(tokens[13].kind, variants::TokenKind::character);
    EXPECT_EQ(tokens[15].kind, variants::TokenKind::number);
    // Lines count from 1. Token 7 is the `std` that opens the third line, after the `#include`
    // line and the line of `main`.
    EXPECT_EQ(tokens[7].line, 3U);
    EXPECT_EQ(tokens[22].line, 4U); // after a comment of two lines
    // The three tokens that drop out are the `#include` line and the two comments, so 23 of the 26
    // are left.
    EXPECT_EQ(variants::code_tokens(tokens).size(), tokens.size() - 3);
}

// The rows and tests below name this program's lines by number: 6 and 7 declare, 8 reads, 9 to 13
// are the loop, 14 prints the total, and 15 to 18 are the error path. A line put in or taken out
// here shifts all the numbers after it.
const std::string kCountdown = "#include <iomanip>\n"
                               "#include <iostream>\n"
                               "\n"
                               "int main()\n"
                               "{\n"
                               "    int counter = 3;\n"
                               "    double total = 0.5;\n"
                               "    std::cin >> counter; // a read\n"
                               "    while (counter > 0) {\n"
                               "        std::cout << \"n = \" << counter << std::endl;\n"
                               "        total += counter;\n"
                               "        --counter;\n"
                               "    }\n"
                               "    std::cout << std::setprecision(1) << std::fixed << total;\n"
                               "    if (!std::cout) {\n"
                               "        std::perror(\"write error\");\n"
                               "        return 1;\n"
                               "    }\n"
                               "    return 0;\n"
                               "}\n";

// The line of `source` from 1, with its line end.
std::string line_of(const std::string& source, std::size_t line)
{
    // The line has to exist and end in '\n'. A search that finds nothing gives npos, and npos + 1
    // is 0, which would start again at the top of the source.
    std::size_t at = 0;
    for (std::size_t i = 1; i < line; ++i) {
        at = source.find('\n', at) + 1;
    }
    return source.substr(at, source.find('\n', at) + 1 - at);
}

// `source` with line `line` (from 1) replaced by `by` (whole lines, or "" for none).
std::string with_line(const std::string& source, std::size_t line, const std::string& by)
{
    const std::string old = line_of(source, line);
    std::string changed = source;
    // With "" for `by` the line goes together with its line end, and the lines below move up by
    // one. The tests on moved statements count on that when they nest two calls.
    changed.replace(changed.find(old), old.size(), by);
    return changed;
}

// Steps whose values are printed, a prompt, a calculation and a loop that adds up.
const std::string kSteps = "#include <iostream>\n"
                           "\n"
                           "int main()\n"
                           "{\n"
                           "    int i = 0;\n"
                           "    int j = 1;\n"
                           "    double d = 1.5;\n"
                           "    std::cout << \"How many? \" << std::flush;\n"
                           "    std::cin >> i;\n"
                           "    std::cout << \"new: \" << ++i << \" \" << ++d << std::endl;\n"
                           "    std::cout << \"old: \" << i++ << \" \" << d++ << std::endl;\n"
                           "    std::cout << 2 * i << std::endl;\n"
                           "    while (i != 7) {\n"
                           "        j += i;\n"
                           "        --i;\n"
                           "    }\n"
                           "    std::cout << j << std::endl;\n"
                           "    return 0;\n"
                           "}\n";

// One expected variant: the change that identifies it, then what the whole source must look like
// after it.
struct ChangeRow {
    ChangeKind kind;
    std::string before, after;
    std::size_t line;
    // It may also hold two lines, where the variant puts a statement in above line `line`.
    std::string expected_line; // line `line` of the variant: "" where it went
    // It stands last and has a default, so that rows about the countdown program can leave it out
    // and rows about the steps program add `kSteps` at their end.
    std::string source = kCountdown;
};

// The fixture holds nothing of its own: it carries the row, and the two instantiations below feed
// the one test body.
class EachKind : public testing::TestWithParam<ChangeRow> {};

// Each row makes all the variants of its program anew and picks its own by kind, before and after.
// The source is then compared as a whole, so a stray change on another line fails too, not just a
// wrong line.
TEST_P(EachKind, RewritesOnlyItsTokens)
{
    const ChangeRow& row = GetParam();
    const std::vector<variants::Variant> made = variants::make_variants(row.source, "count.cpp");
    const variants::Variant* found = nullptr;
    for (const variants::Variant& variant : made) {
        if (variant.kind == row.kind && variant.before == row.before &&
            variant.after == row.after) {
            // `found` is still null at the first match. A second variant with the same kind,
            // before and after makes this fail, but the search goes on.
            EXPECT_EQ(found, nullptr) << "twice: " << row.before << " -> " << row.after;
            found = &variant;
        }
    }
    // This must be an ASSERT: the checks below read through `found`, and a null pointer would
    // crash the run and not just fail the row.
    ASSERT_NE(found, nullptr) << variants::kind_name(row.kind) << ": " << row.before << " -> "
                              << row.after;
    EXPECT_EQ(found->line, row.line);
    // Where the statement went, `expected_line` is "" and the expected source is one line shorter.
    // Where one was put in above, it is one line longer.
    EXPECT_EQ(found->source, with_line(row.source, row.line, row.expected_line));
    // The lesson's words may name the file and the line, since the learner has that program at
    // hand. The words for an exercise may not quote the code that was changed, which the next
    // check holds them to.
    EXPECT_NE(found->lesson_words.find("count.cpp shows when line " + std::to_string(row.line)),
              std::string::npos)
        << found->lesson_words;
    EXPECT_EQ(found->exercise_words.find(row.before), std::string::npos)
        << "the answer's code in: " << found->exercise_words;
}

INSTANTIATE_TEST_SUITE_P(
    Countdown, EachKind,
    testing::Values(
        ChangeRow{ChangeKind::comparison, "counter > 0", "counter >= 0", 9,
                  "    while (counter >= 0) {\n"},
        ChangeRow{ChangeKind::number_off_by_one, "counter > 0", "counter > 1", 9,
                  "    while (counter > 1) {\n"},
        ChangeRow{ChangeKind::number_off_by_one, "counter > 0", "counter > -1", 9,
                  "    while (counter > -1) {\n"},
        ChangeRow{ChangeKind::number_sign, "int counter = 3", "int counter = -3", 6,
                  "    int counter = -3;\n"},
        ChangeRow{ChangeKind::step_direction, "--counter", "++counter", 12, "        ++counter;\n"},
        ChangeRow{ChangeKind::arithmetic, "total += counter", "total -= counter", 11,
                  "        total -= counter;\n"},
        ChangeRow{ChangeKind::while_as_if, "while", "if", 9, "    if (counter > 0) {\n"},
        ChangeRow{ChangeKind::decimals, "<< std::fixed", "", 14,
                  "    std::cout << std::setprecision(1) << total;\n"},
        ChangeRow{ChangeKind::decimals, "setprecision(1)", "setprecision(2)", 14,
                  "    std::cout << std::setprecision(2) << std::fixed << total;\n"},
        ChangeRow{ChangeKind::line_end, "<< std::endl", "", 10,
                  "        std::cout << \"n = \" << counter;\n"},
        ChangeRow{ChangeKind::line_end, "total;", "total << std::endl;", 14,
                  "    std::cout << std::setprecision(1) << std::fixed << total << std::endl;\n"},
        ChangeRow{ChangeKind::start_value, "double total = 0.5", "double total", 7,
                  "    double total;\n"},
        ChangeRow{ChangeKind::start_value, "double total = 0.5", "double total = 0", 7,
                  "    double total = 0;\n"},
        ChangeRow{ChangeKind::type, "double total = 0.5", "int total = 0.5", 7,
                  "    int total = 0.5;\n"},
        ChangeRow{ChangeKind::type, "int counter = 3", "unsigned counter = 3", 6,
                  "    unsigned counter = 3;\n"},
        ChangeRow{ChangeKind::statement_removed, "--counter;", "", 12, ""},
        ChangeRow{ChangeKind::statement_removed, "std::cin >> counter;", "", 8, ""},
        ChangeRow{ChangeKind::compound, "total += counter", "total =+ counter", 11,
                  "        total =+ counter;\n"},
        ChangeRow{ChangeKind::compound, "total += counter", "total *= counter", 11,
                  "        total *= counter;\n"},
        ChangeRow{ChangeKind::number_sign, "double total = 0.5", "double total = -0.5", 7,
                  "    double total = -0.5;\n"},
        ChangeRow{ChangeKind::statement_twice, "std::cout << \"n = \" << counter << std::endl;",
                  "--counter; std::cout << \"n = \" << counter << std::endl;", 10,
                  "        --counter;\n        std::cout << \"n = \" << counter << std::endl;\n"},
        ChangeRow{ChangeKind::reset_in_loop, "total += counter;", "total = 0.5; total += counter;",
                  11, "        total = 0.5;\n        total += counter;\n"},
        ChangeRow{ChangeKind::reset_in_loop, "total += counter;",
                  "double total = 0.5; total += counter;", 11,
                  "        double total = 0.5;\n        total += counter;\n"}));

INSTANTIATE_TEST_SUITE_P(
    Steps, EachKind,
    testing::Values(
        ChangeRow{ChangeKind::line_end, "std::flush", "std::endl", 8,
                  "    std::cout << \"How many? \" << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::line_end, "<< \"How many? \" <<", "<< \"How many?\\n\" <<", 8,
                  "    std::cout << \"How many?\\n\" << std::flush;\n", kSteps},
        ChangeRow{ChangeKind::step_direction, "++i << \" \" << ++d", "--i << \" \" << --d", 10,
                  "    std::cout << \"new: \" << --i << \" \" << --d << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::prefix_postfix, "i++ << \" \" << d++", "++i << \" \" << ++d", 11,
                  "    std::cout << \"old: \" << ++i << \" \" << ++d << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::unstored_step, "++i", "i + 1", 10,
                  "    std::cout << \"new: \" << i + 1 << \" \" << ++d << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::unstored_step, "i++", "i", 11,
                  "    std::cout << \"old: \" << i << \" \" << d++ << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::unstored_step, "i++ << \" \" << d++", "i + 1 << \" \" << d + 1", 11,
                  "    std::cout << \"old: \" << i + 1 << \" \" << d + 1 << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::variable, "2 * i", "i * i", 12,
                  "    std::cout << i * i << std::endl;\n", kSteps},
        ChangeRow{ChangeKind::variable, "j += i", "j += j", 14, "        j += j;\n", kSteps},
        ChangeRow{ChangeKind::compound, "j += i", "j =+ i", 14, "        j =+ i;\n", kSteps},
        ChangeRow{ChangeKind::start_value, "int i = 0", "int i = 7", 5, "    int i = 7;\n", kSteps},
        ChangeRow{ChangeKind::number_sign, "double d = 1.5", "double d = -1.5", 7,
                  "    double d = -1.5;\n", kSteps},
        ChangeRow{ChangeKind::reset_in_loop, "j += i;", "j = 1; j += i;", 14,
                  "        j = 1;\n        j += i;\n", kSteps}));

// Two lines change at once here, which a row of `EachKind` cannot express, so the variant is found
// by its whole source.
TEST(Variants, SwapsTwoLinesStepsAndCopiesAStepToTheOtherEnd)
{
    const std::vector<variants::Variant> made = variants::make_variants(kSteps, "steps.cpp");
    const std::string swapped = with_line(
        with_line(kSteps, 10, "    std::cout << \"new: \" << i++ << \" \" << d++ << std::endl;\n"),
        11, "    std::cout << \"old: \" << ++i << \" \" << ++d << std::endl;\n");
    const auto found = std::find_if(
        made.begin(), made.end(), [&](const variants::Variant& v) { return v.source == swapped; });
    // The iterator is read right below, so a variant that was not found has to end the test here.
    ASSERT_NE(found, made.end());
    EXPECT_EQ(found->kind, ChangeKind::prefix_postfix);
    // A change on two lines is filed under the first of them, and its words name both.
    EXPECT_EQ(found->line, 10U);
    EXPECT_EQ(found->lesson_words, "Your screen is what steps.cpp shows when line 10's steps are "
                                   "written postfix and line 11's prefix, each the other's: look "
                                   "at your output lines.");
    // A step written twice in a row is left to the screen's own words (every second value
    // gone); a copy at the other end of the body is made.
    for (const variants::Variant& variant : made) {
        // The two lines are searched for with the indentation of the loop's body, so a copy
        // elsewhere in the body does not count.
        EXPECT_EQ(variant.source.find("--i;\n        --i;"), std::string::npos) << variant.source;
        EXPECT_EQ(variant.source.find("j += i;\n        j += i;"), std::string::npos)
            << variant.source;
    }
    // The copy of `--i;` goes to the top of the body and the original stays at its end. With i at
    // 9, j then gets 8 added and not 9, and i falls by two in one round: 9, 7, and the loop ends.
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const variants::Variant& v) {
        return v.kind == ChangeKind::statement_twice &&
               v.source.find(
                   "    while (i != 7) {\n        --i;\n        j += i;\n        --i;\n") !=
                   std::string::npos;
    }));
    // i, of the loop's test, is never set back (the loop would not end); j is set back once,
    // and declared again once: the top of the body is where it is added to.
    EXPECT_EQ(std::count_if(
                  made.begin(), made.end(),
                  [](const variants::Variant& v) { return v.kind == ChangeKind::reset_in_loop; }),
              2);
}

// A moved statement changes more than one line, so each expected source is built from two calls:
// the first takes the statement out, the second puts it in at its new place, counted in the
// shortened source.
TEST(Variants, MovesAStatementIntoAndOutOfTheLoop)
{
    const std::vector<variants::Variant> made = variants::make_variants(kCountdown, "count.cpp");
    // It gives the source of the variant that moves `before` in the way `how` says. "(none)"
    // equals no real source, so a missing variant shows up as a plain mismatch, and the same word
    // states below that a variant must not exist.
    auto source_of = [&](const std::string& before, const std::string& how) {
        for (const variants::Variant& variant : made) {
            if (variant.kind == ChangeKind::statement_moved && variant.before == before &&
                variant.after == how) {
                return variant.source;
            }
        }
        return std::string("(none)");
    };
    const std::string step = "        --counter;\n";
    // Out of its loop, below it; with its indentation.
    EXPECT_EQ(source_of("--counter;", "moved out of its loop, below it"),
              with_line(with_line(kCountdown, 12, ""), 12, "    }\n    --counter;\n"));
    // Into the loop below it, as its first statement; the comment goes with it.
    EXPECT_EQ(source_of("std::cin >> counter;", "moved into the loop below it"),
              with_line(with_line(kCountdown, 8, ""), 8,
                        "    while (counter > 0) {\n        std::cin >> counter; // a read\n"));
    // One line up, in the loop's body: the same program as the line above it one line down,
    // of which the shorter statement is named.
    EXPECT_EQ(source_of("--counter;", "moved one line up"),
              with_line(with_line(kCountdown, 12, ""), 11, step + line_of(kCountdown, 11)));
    // Both ways of naming this move give the same source, and a source is listed once.
    // `--counter;` is shorter than `total += counter;`, so the move is told as the step going up.
    EXPECT_EQ(source_of("total += counter;", "moved one line down"), "(none)");
}

// A step taken before a value is kept: a step moved above a declaration. An output line is
// not, since above a declaration that it does not use it shows the same.
TEST(Variants, MovesAStepAboveADeclarationButNotAnOutputLine)
{
    const std::string source = "#include <iostream>\n"
                               "int main()\n"
                               "{\n"
                               "    int i = 5;\n"
                               "    const int kept = i++;\n"
                               "    ++i;\n"
                               "    int n = 0;\n"
                               "    std::cout << kept << \" \" << i << n << std::endl;\n"
                               "    double d = 0.5;\n"
                               "    std::cout << d << std::endl;\n"
                               "}\n";
    // The checks stand inside a loop with a filter. Without this flag the test would pass if no
    // move upwards were made at all.
    bool step_moved = false;
    for (const variants::Variant& variant : variants::make_variants(source, "x.cpp")) {
        if (variant.kind != ChangeKind::statement_moved || variant.after != "moved one line up") {
            continue;
        }
        if (variant.before == "++i;") {
            step_moved = true;
            EXPECT_EQ(variant.source,
                      with_line(with_line(source, 6, ""), 5, "    ++i;\n" + line_of(source, 5)));
        }
        // This holds for both output lines of the source, 8 and 10, each of which has a
        // declaration right above it.
        EXPECT_EQ(variant.before.find("std::cout"), std::string::npos) << variant.before;
    }
    EXPECT_TRUE(step_moved);
}

TEST(Variants, LeavesErrorPathsCommentsAndTemplatesAlone)
{
    const std::string source = "#include <limits>\n"
                               "int main()\n"
                               "{\n"
                               "    // counter > 0\n"
                               "    const int most = std::numeric_limits<int>::max();\n"
                               "    if (!std::cout) {\n"
                               "        std::perror(\"x\");\n"
                               "        return 1;\n"
                               "    }\n"
                               "    return most > 2 ? 0 : 1;\n"
                               "}\n";
    for (const variants::Variant& variant : variants::make_variants(source, "x.cpp")) {
        EXPECT_NE(variant.line, 4U) << variant.before;
        // No learner sees this path in a normal run, so a change in it would have no screen of its
        // own to be recognised by.
        EXPECT_TRUE(variant.line < 6 || variant.line > 9) << variant.before;
        // An int that is neither read nor stepped down shows the same as an unsigned one.
        EXPECT_NE(variant.kind, ChangeKind::type) << variant.before << " -> " << variant.after;
        // The text must survive in every variant. It would be broken by a `<` or `>` taken for a
        // comparison, or by the `int` between them taken for a declared type.
        EXPECT_NE(variant.source.find("numeric_limits<int>"), std::string::npos)
            << variant.before << " -> " << variant.after;
    }
}

// Two variants with the same source would show the same screens, and a match could not tell them
// apart. Each pair is compared, and since j is behind i, the kinds may stay equal or rise along
// the list but not fall.
TEST(Variants, EachSourceOnceAndSimplestFirst)
{
    const std::vector<variants::Variant> made = variants::make_variants(kCountdown, "count.cpp");
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_NE(made[i].source, kCountdown);
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            EXPECT_NE(made[i].source, made[j].source) << made[i].before << " / " << made[j].before;
            // This compares the enumerators of ChangeKind by their order, so that order is the
            // ranking from simple to less simple. Moving an enumerator changes which variant comes
            // first.
            EXPECT_LE(made[i].kind, made[j].kind);
        }
    }
    // x++ for ++x where the value is not used is the same program: not a variant.
    for (const variants::Variant& variant : made) {
        // The countdown program has one step, `--counter;`, and it stands as a statement by
        // itself, so no variant of this kind may come from it.
        EXPECT_NE(variant.kind, ChangeKind::prefix_postfix) << variant.before;
    }
}

// Both runs get the same `stopped`, and the terminal counts as used. A test that wants a run
// through the pipe alone clears `at_terminal` afterwards.
variants::Shown screens(const std::string& pipe, const std::string& terminal, bool stopped = false)
{
    variants::Shown shown;
    shown.pipe = pipe;
    shown.pipe_stopped = stopped;
    shown.at_terminal = true;
    shown.terminal = terminal;
    shown.terminal_stopped = stopped;
    return shown;
}

// The exercise's words are made to differ from the lesson's, so that a file which mixed up the two
// would not read back the same.
variants::StoredVariant stored(ChangeKind kind, const std::string& words,
                               std::map<std::string, variants::Shown> cases)
{
    variants::StoredVariant variant;
    variant.kind = kind;
    variant.line = 3;
    variant.before = "a";
    variant.after = "b";
    variant.lesson_words = words;
    variant.exercise_words = words + " (in words)";
    variant.cases = std::move(cases);
    return variant;
}

// The check goes from a file to text, back to a file and to text again. Screens that are stored as
// keys cannot come back as screens, so the two texts are compared and not the two files.
TEST(VariantFile, ReadsBackWhatItWrote)
{
    variants::VariantFile file;
    file.program = "count";
    file.reference_key = variants::key_of_bytes("int main() {}");
    // The cases are given with b before a. The checks at the end show that the order does not
    // count for the key, while a changed input does.
    file.cases_key = variants::key_of_cases({{"b", "2"}, {"a", "1"}});
    file.lesson = true;
    file.model = "/home/t/count.cpp";
    // These first 10 bytes hold what the text has to escape: a carriage return, a backslash, a tab
    // and an escape character. The 3000 lines of 6 bytes bring it to 18010 bytes, which has to
    // reach past `kKeptBytes` for the count of repeated lines below to be right.
    std::string long_loop = "a\r\nb\\\n\tc\x1b\n";
    for (int i = 0; i < 3000; ++i) {
        long_loop += "n = 3\n";
    }
    // Case one ended by itself and case two was stopped, so this one variant takes both ways in
    // which a screen is stored. Its words hold a backslash and an escape character that must come
    // back unchanged.
    file.variants.push_back(stored(ChangeKind::comparison, "one \\ `x` \x1b[1m",
                                   {{"one", screens("a\r\nb\\\n\tc", "n = 3\nn = 3\nn = 3")},
                                    {"two", screens(long_loop, long_loop, true)}}));
    file.variants.push_back(stored(ChangeKind::statement_moved, "two", {}));
    // The index creates the case with a default `Shown`, which was not at a terminal. That has to
    // be kept on the way through the text, as the check on `at_terminal` shows.
    file.variants.back().cases["one"].pipe = "only through a pipe\n";
    const std::string text = variants::file_text(file);
    // A stopped screen as far as it was kept, each run of lines once; another as its key.
    EXPECT_NE(text.find("pipe stopped\n| a\\x0d\\n\n| b\\\\\\n\n| \\x09c\\x1b\\n\n= " +
                        std::to_string((variants::kKeptBytes - 10) / 6) + "*n = 3\\n\n"),
              std::string::npos)
        << text;
    // A run that ended by itself is matched as a whole, so a key is enough. A stopped run is
    // matched as far as both went, which needs the bytes themselves.
    EXPECT_NE(text.find("terminal " + variants::screen_key("n = 3\nn = 3\nn = 3") + "\n"),
              std::string::npos)
        << text;
    // Two screens of 18010 bytes went in. The text stays this small because repeated lines are
    // folded into a count.
    EXPECT_LT(text.size(), 1000U);
    const variants::VariantFile back = variants::read_file_text(text);
    EXPECT_EQ(variants::file_text(back), text);
    EXPECT_TRUE(back.lesson);
    EXPECT_EQ(back.model, "/home/t/count.cpp");
    ASSERT_EQ(back.variants.size(), 2U);
    EXPECT_EQ(back.variants[0].lesson_words, "one \\ `x` \x1b[1m");
    // What is read back for a run that ended by itself is the key, not the output.
    EXPECT_EQ(back.variants[0].cases.at("one").pipe_key, variants::screen_key("a\r\nb\\\n\tc"));
    // The folded run is written out in full again on reading, up to the same limit at which it was
    // cut.
    EXPECT_EQ(back.variants[0].cases.at("two").terminal, long_loop.substr(0, variants::kKeptBytes));
    EXPECT_TRUE(back.variants[0].cases.at("two").terminal_stopped);
    EXPECT_FALSE(back.variants[1].cases.at("one").at_terminal);
    EXPECT_EQ(file.cases_key, variants::key_of_cases({{"a", "1"}, {"b", "2"}}));
    EXPECT_NE(file.cases_key, variants::key_of_cases({{"a", "1"}, {"b", "3"}}));
}

TEST(VariantFile, RefusesWhatItDidNotWrite)
{
    // In turn: nothing at all, a head that ends after its reference line, a kind `odd` that does
    // not exist, and a record that is in order up to the `\q` in its screen, which is no escape.
    // Each must throw, so that a damaged file is not taken for one with fewer variants.
    for (const std::string text :
         {"", "variants of x\nreference 1\n",
          "variants of x\nreference 1\ncases 2\nwords lesson\nvariant odd 3\n",
          "variants of x\nreference 1\ncases 2\nwords exercise\nvariant comparison 3\nbefore "
          "a\nafter "
          "b\nlesson "
          "c\nexercise d\ncase one\npipe\n= 2*\\q\n"}) {
        EXPECT_THROW(variants::read_file_text(text), std::runtime_error) << text;
    }
}

// Made-up screens: the learner's cases, and three variants.
class Matching : public testing::Test {
  protected:
    variants::VariantFile file;

    // A case that is missing from a variant's list is one that the variant passes: "removed" and
    // "only three" differ on "three" alone, the two between them on "one" as well. "one more"
    // stands before "compared" with the same screens, although its kind ranks behind.
    void SetUp() override
    {
        file.variants.push_back(stored(ChangeKind::statement_removed, "removed",
                                       {{"three", screens("3\n3\n3\n", "T3\nT3\n", true)}}));
        file.variants.push_back(
            stored(ChangeKind::number_off_by_one, "one more",
                   {{"three", screens("3\n2\n", "T3\nT2\n")}, {"one", screens("", "T")}}));
        file.variants.push_back(
            stored(ChangeKind::comparison, "compared",
                   {{"three", screens("3\n2\n", "T3\nT2\n")}, {"one", screens("", "T")}}));
        file.variants.push_back(stored(ChangeKind::arithmetic, "only three",
                                       {{"three", screens("3\n2\n", "T3\nT2\n")}}));
    }

    // A null pointer means that no variant matched, and it is turned into "none" so that the tests
    // can compare plain words.
    std::string named(const std::vector<variants::Seen>& seen) const
    {
        const variants::StoredVariant* found = variants::matching_variant(file, seen);
        return found == nullptr ? "none" : found->lesson_words;
    }
};

// A variant has to agree on all the cases: show the same where the learner's failed, and have no
// entry where the learner's passed. That is why a pass on "one" rules out "compared" and leaves
// "only three".
TEST_F(Matching, NamesTheSimplestThatShowsTheSameOnEveryCase)
{
    // Both failed cases as two variants show them: the simpler kind is named.
    EXPECT_EQ(
        named({{"three", false, screens("3\n2\n", "T3\nT2\n")}, {"one", false, screens("", "T")}}),
        "compared");
    // One of them passed: only the variant that differs on the other alone.
    EXPECT_EQ(named({{"three", false, screens("3\n2\n", "T3\nT2\n")}, {"one", true, {}}}),
              "only three");
    // The terminal's screen tells where both ran there; else the pipe's output.
    EXPECT_EQ(named({{"three", false, screens("other", "T3\nT2\n")}, {"one", true, {}}}),
              "only three");
    // With `at_terminal` cleared, the empty terminal screen is not looked at and the pipe's output
    // decides.
    variants::Shown pipe_only = screens("3\n2\n", "");
    pipe_only.at_terminal = false;
    EXPECT_EQ(named({{"three", false, pipe_only}, {"one", true, {}}}), "only three");
    // A screen that differs anywhere matches none; nor does a check that passed.
    EXPECT_EQ(named({{"three", false, screens("3\n2\n", "T3\nT2\nT1\n")}, {"one", true, {}}}),
              "none");
    // With no failed case there is nothing to explain, so this is "none" whatever the variants
    // hold.
    EXPECT_EQ(named({{"three", true, {}}, {"one", true, {}}}), "none");
}

// "removed" was stopped after "T3\nT3\n". Two stopped runs match when the shorter screen is the
// beginning of the longer one, because where a limit cuts a run is chance.
TEST_F(Matching, MatchesAStoppedRunAsFarAsItWent)
{
    // Stopped later or sooner than the variant was: the same as far as both went.
    EXPECT_EQ(named({{"three", false, screens("3\n3\n3\n3\n3\n", "T3\nT3\nT3\nT3\n", true)},
                     {"one", true, {}}}),
              "removed");
    // The learner's screen ends in the middle of a line here, so the beginning is compared by
    // characters and not by whole lines.
    EXPECT_EQ(named({{"three", false, screens("3\n", "T3", true)}, {"one", true, {}}}), "removed");
    // Stopped where the variant ended by itself, or the other way round: no match.
    EXPECT_EQ(named({{"three", false, screens("3\n2\n", "T3\nT2\n", true)}, {"one", true, {}}}),
              "none");
    // These are exactly the screens of "removed", but this run ended by itself. Equal text is not
    // enough: both runs must have been stopped, or neither.
    EXPECT_EQ(named({{"three", false, screens("3\n3\n3\n", "T3\nT3\n")}, {"one", true, {}}}),
              "none");
    // Stopped, but different as far as it went.
    EXPECT_EQ(named({{"three", false, screens("3\n4\n", "T3\nT4\n", true)}, {"one", true, {}}}),
              "none");
}

} // namespace

namespace {

// A line at the margin is a change and the indented lines below it are its reason, joined with one
// space whatever their indentation. Blank lines and lines that start with # are passed over, and
// the carriage return before a line end is dropped.
TEST(AcceptedVariants, ReadsEachChangeWithItsReason)
{
    const std::vector<variants::AcceptedVariant> accepted =
        variants::read_accepted("# the changes no case shows\n"
                                "\n"
                                "line 8's `int n = 0` is `int n = 1`\r\n"
                                "    the read gives n its value\n"
                                "\tbefore it is used\n"
                                "line 3: its step comes one statement later\n"
                                "  nothing is printed between the two steps\n");
    ASSERT_EQ(accepted.size(), 2U);
    EXPECT_EQ(accepted[0].change, "line 8's `int n = 0` is `int n = 1`");
    EXPECT_EQ(accepted[0].reason, "the read gives n its value before it is used");
    // This is the place in the list itself, after the # line and the blank one. It is not the 8
    // that the change speaks of, which is a line of the program.
    EXPECT_EQ(accepted[0].line, 3U);
    EXPECT_EQ(accepted[1].change, "line 3: its step comes one statement later");
    EXPECT_EQ(accepted[1].reason, "nothing is printed between the two steps");
    // A list without entries is a valid one and gives an empty result, not an error.
    EXPECT_TRUE(variants::read_accepted("# none\n\n").empty());
}

TEST(AcceptedVariants, RefusesAChangeWithoutItsReasonOrListedTwice)
{
    struct Row {
        const char* text;
        const char* says;
    };
    const Row rows[] = {
        {"line 1: a\n", "line 1: `line 1: a` has no reason"},
        {"line 1: a\nline 2: b\n    why\n", "line 1: `line 1: a` has no reason"},
        {"    why\nline 1: a\n", "line 1: a reason with no change above it"},
        {"line 1: a\n  why\n# again\nline 1: a\n  why\n", "line 4: `line 1: a` is listed twice"},
    };
    for (const Row& row : rows) {
        try {
            variants::read_accepted(row.text);
            // It is reached only if nothing was thrown, and it fails the row without ending the
            // loop over the others.
            ADD_FAILURE() << "read: " << row.text;
        }
        catch (const std::runtime_error& error) {
            // `rfind` with position 0 gives 0 only if the message starts with `says`, so more text
            // may follow after it.
            EXPECT_EQ(std::string(error.what()).rfind(row.says, 0), 0U) << error.what();
        }
    }
}

// Variants that pass every case fall into two groups, accepted and not accepted, by whether the
// list names their change. An entry of the list whose variant is now caught by a case goes into a
// third group, the stale ones.
TEST(AcceptedVariants, SortsThePassingVariantsByTheList)
{
    variants::VariantFile file;
    file.lesson = true;
    // The list holds just the part between "when" and the colon, so the sorting has to find that
    // part inside the full sentence. A variant passes when its `cases` is empty; a single entry,
    // even a default one, means that some case shows it.
    auto variant = [](const std::string& words, bool passes) {
        variants::StoredVariant made;
        made.lesson_words = "Your screen is what x.cpp shows when " + words + ": look at it.";
        if (!passes) {
            made.cases["one"] = variants::Shown();
        }
        return made;
    };
    file.variants = {variant("line 1's `a` is `b`", true), variant("line 2's `c` is `d`", true),
                     variant("line 3's `e` is `f`", false)};
    const std::vector<variants::AcceptedVariant> accepted = variants::read_accepted(
        "line 2's `c` is `d`\n  same screen\nline 3's `e` is `f`\n  caught now\n");
    const variants::PassingVariants sorted = variants::sort_passing(file, accepted);
    ASSERT_EQ(sorted.accepted.size(), 1U);
    // The addresses are compared: the result points to the variants in `file` and does not copy
    // them, so `file` must outlive it and its list must not grow meanwhile.
    EXPECT_EQ(sorted.accepted[0].first, &file.variants[1]);
    EXPECT_EQ(sorted.accepted[0].second->reason, "same screen");
    ASSERT_EQ(sorted.not_accepted.size(), 1U);
    EXPECT_EQ(sorted.not_accepted[0], &file.variants[0]);
    ASSERT_EQ(sorted.stale.size(), 1U);
    // The third variant has a case that shows it, so it is in neither group of passing variants,
    // and its entry in the list is left over.
    EXPECT_EQ(sorted.stale[0]->change, "line 3's `e` is `f`");
}

} // namespace

// What two made-up screens show differently: their lines lined up, the
// words for what differs, the case hints that hold, and a compile error's
// plain words. No program is started.
#include "compile_words.hpp"
#include "judge.hpp"
#include "line_alignment.hpp"
#include "line_diff.hpp"
#include "screen_words.hpp"
#include "words.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runner::Kind;

// Appends the text as it is and adds no line end, so the caller decides whether the copies are
// lines ("y\n") or one long unended text ("N: "). A count of 0 or less gives an empty string.
std::string times(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

// "3 x 1 = 3\n" to "3 x 9 = 27\n", from `first` to `last`.
std::string table(int first, int last)
{
    std::string text;
    // Both bounds are included: table(1, 9) is nine lines, and table(1, 3) is "3 x 1 = 3", "3 x 2
    // = 6", "3 x 3 = 9". A `first` above `last` gives an empty screen. Moving one bound is how the
    // tests below make a loop that starts or stops at the wrong value.
    for (int i = first; i <= last; ++i) {
        // The product is worked out here, so a table with shifted bounds still has right sums on
        // every line. Rows that need a wrong product write their lines by hand.
        text += "3 x " + std::to_string(i) + " = " + std::to_string(3 * i) + "\n";
    }
    return text;
}

// Counts from `from` down to `to`, both included; a `from` below `to` leaves no "Count Down" line
// at all. countdown(3, 1) shows 3, 2, 1 between the first and the last line.
std::string countdown(int from, int to)
{
    // The 3 is fixed whatever `from` is. The first and last lines are thus the same on any two
    // countdowns, and the "Count Down" lines are all that can differ between them: countdown(2, 0)
    // still begins with "Start: 3".
    std::string text = "Start: 3\n";
    for (int i = from; i >= to; --i) {
        text += "Count Down = " + std::to_string(i) + "\n";
    }
    return text + "BLAST OFF!!!\n";
}

// The rows as marks: "=" the same, "-" a line of the expected screen alone,
// "+" of yours alone, "!" two that differ; "*N" where a row stands for N lines.
std::string marks(const std::string& expected, const std::string& actual)
{
    std::string shown;
    // The two lists of lines are temporaries, which before C++23 are gone once the loop's body
    // runs. The body therefore works with the indices, flags and counts of a row and doesn't go
    // back to the lines' text.
    for (const runner::AlignedRow& row :
         runner::align_lines(runner::lines_of(expected), runner::lines_of(actual))) {
        // kNoLine in place of an index means that this side has no line in the row, which is how a
        // missing or an added line is told from a changed one.
        const bool left = row.expected != runner::kNoLine;
        const bool right = row.actual != runner::kNoLine;
        // The order of the tests matters: a row that is the same has a line on both sides too, so
        // `same` has to be asked before "both sides" may mean "!". What is left after that has a
        // line on one side, "-" for the expected screen, otherwise "+".
        shown += row.same ? "=" : left && right ? "!" : left ? "-" : "+";
        // The two sides can stand for different numbers of lines, so the larger one is shown. One
        // expected line against a flood of 5400 is one row, marked "!*5400".
        const std::size_t count = std::max(row.expected_times, row.actual_times);
        shown += count > 1 ? "*" + std::to_string(count) : "";
        // The space follows the last mark as well, so the expected marks in the table below must
        // end in a space to compare equal.
        shown += " ";
    }
    return shown;
}

// One pair of screens and the rows they should align to, in the notation of marks() with its
// closing space. `what` takes no part in the check; it names the row when a check fails.
struct AlignRow {
    const char* what;
    std::string expected;
    std::string actual;
    std::string marks;
};

// Compares the whole alignment of each pair, so a line that is missing or added must not make the
// lines after it count as changed. Pairing by position would fail at the second row, where
// everything from the missing empty line on would be one off.
TEST(LineAlignment, ShowsALineMissingOrAddedAsOneRow)
{
    // Repeated lines are the hard cases. Where b is expected once and comes 100 times, the first b
    // pairs with the expected one and the other 99 are one row: "= = +*99". Where the flood is of
    // another line, the expected b is set against all 5400 of them in one "!" row. The last case
    // shows that a line end belongs to the line: "b" and "b\n" are two that differ, not the same.
    const AlignRow rows[] = {
        {"the same", "a\nb\n", "a\nb\n", "= = "},
        {"one empty line missing", "a\n\nb\nc\n", "a\nb\nc\n", "= - = = "},
        {"one line more at the end", table(1, 9), table(1, 10), "= = = = = = = = = + "},
        {"one line more at the start", table(1, 3), table(0, 3), "+ = = = "},
        {"two empty lines missing, a same line between", "a\n\nb\n\nc\n", "a\nb\nc\n",
         "= - = - = "},
        {"a changed line between same ones", "a\nb\nc\n", "a\nx\nc\n", "= ! = "},
        {"a flood after the first line", "a\nb\n", "a\n" + times("y\n", 5400), "= !*5400 "},
        {"a flood of the line that is expected once", "a\nb\n", "a\n" + times("b\n", 100),
         "= = +*99 "},
        {"two of a line where one is expected", "a\nb\nc\n", "a\nb\nb\nc\n", "= = + = "},
        {"nothing of yours", "a\nb\n", "", "- - "},
        {"no line end at the end", "a\nb\n", "a\nb", "= ! "},
    };
    // EXPECT lets the loop go on after a failure, so one run reports every row that is wrong, and
    // `what` says which.
    for (const AlignRow& row : rows) {
        EXPECT_EQ(marks(row.expected, row.actual), row.marks) << row.what;
    }
}

// Past the size of table that the subsequence may cost, the lines between
// the common first and last are paired in order; the ends still line up.
TEST(LineAlignment, PairsTheMiddleOfScreensTooLargeToLineUp)
{
    std::string expected = "top\n";
    std::string actual = "top\n";
    // No "e" line equals any "a" line, so "top" and "end" are the sole lines that the screens
    // share. With 2000 lines on each side between them, a full table for the middle would have
    // about 2000 x 2000 = 4,000,000 cells.
    for (int i = 0; i < 2000; ++i) {
        expected += "e" + std::to_string(i) + "\n";
        actual += "a" + std::to_string(i) + "\n";
    }
    const std::vector<runner::AlignedRow> rows = runner::align_lines(
        runner::lines_of(expected + "end\n"), runner::lines_of(actual + "end\n"));
    // 1 row for "top", 2000 pairs and 1 for "end" make 2002; a row for each unpaired line would
    // have made 4002. ASSERT stops the test here if the size is wrong, because front(), back() and
    // rows[1] below need those rows to exist.
    ASSERT_EQ(rows.size(), 2002u);
    EXPECT_TRUE(rows.front().same);
    EXPECT_TRUE(rows.back().same);
    EXPECT_EQ(rows[1].expected, 1u);
    EXPECT_EQ(rows[1].actual, 1u);
    EXPECT_FALSE(rows[1].same);
}

// One pair of screens and the full text expected for them. Empty `words` is a result too: it says
// that nothing must be claimed about this pair.
struct WordsRow {
    const char* what;
    std::string expected;
    std::string actual;
    std::string words;
};

// Checks the words to the letter, so any change of wording in screen_words has to be made here as
// well. The rows with empty words guard the other side: a sentence that is not borne out by the
// screens fails just as a missing one does.
TEST(ScreenWords, SayWhatTheScreensShowDifferently)
{
    std::string scores;
    std::string every_second;
    for (int i = 1; i <= 6; ++i) {
        scores += "score = " + std::to_string(10 * i) + "\n";
        // The odd i are kept, so of 10 to 60 this screen has 10, 30 and 50: the output of a loop
        // that moves on twice in each pass.
        every_second += i % 2 == 1 ? "score = " + std::to_string(10 * i) + "\n" : "";
    }
    // The bytes E2 80 A6 are one ellipsis in UTF-8. In a pattern such as "3 x … = …" it stands
    // where the numbers change from line to line; in a list it stands for values left out: five or
    // six values are cut to the first three and the last, while three are given in full. Which end
    // of a run moved decides the sentence: table(0, 9) against table(1, 9) starts early, table(2,
    // 9) starts late, and table(0, 8) has both ends moved, so both runs are told.
    const WordsRow rows[] = {
        {"a countdown that stops early", countdown(3, 1), countdown(3, 2),
         "Your \"Count Down\" lines stop at 2, the expected ones at 1."},
        {"a countdown that goes on", countdown(3, 1), countdown(3, 0),
         "Your \"Count Down\" lines go on past 1: one more, 0."},
        {"a countdown one lower", countdown(3, 1), countdown(2, 0),
         "Your \"Count Down\" lines run from 2 to 0, the expected ones from 3 to 1."},
        {"a table from 0", table(1, 9), table(0, 8),
         "Your \"3 x \xE2\x80\xA6 = \xE2\x80\xA6\" lines run from 3 x 0 = 0 to 3 x 8 = 24, the "
         "expected ones from 3 x 1 = 3 to 3 x 9 = 27."},
        {"a table that starts late", table(1, 9), table(2, 9),
         "Your \"3 x \xE2\x80\xA6 = \xE2\x80\xA6\" lines start at 3 x 2 = 6, the expected ones at "
         "3 x 1 = 3."},
        {"a table with one line more first", table(1, 9), table(0, 9),
         "Your \"3 x \xE2\x80\xA6 = \xE2\x80\xA6\" lines start at 3 x 0 = 0: one more before the "
         "expected first one, 3 x 1 = 3."},
        {"every second score", scores, every_second,
         "Every second one of the \"score\" lines is missing: yours show 10, 30, 50, the expected "
         "ones 10, 20, 30, \xE2\x80\xA6, 60."},
        {"one score missing in the middle", "score = 1\nscore = 2\nscore = 3\n",
         "score = 1\nscore = 3\n", "One of the \"score\" lines is missing: 2, after 1."},
        {"one empty line missing", "a\nb\nc\n\nd\n", "a\nb\nc\nd\n",
         "One empty line is missing, after line 3."},
        {"three empty lines missing", "a\n\nb\n\nc\n\n", "a\nb\nc\n",
         "3 empty lines are missing, the first after line 1."},
        {"a line missing at the end", "a\nb\nBLAST OFF!!!\n", "a\nb\n",
         "One line is missing, after line 2: \"BLAST OFF!!!\"."},
        {"a line more at the end", "a\nb\n", "a\nb\nc\n", "One more line at the end: \"c\"."},
        {"two lines more", "a\nb\n", "a\nx\ny\nb\n",
         "2 more lines, the first after line 1: \"x\"."},
        {"a flood of one line", "a\nb\n", "a\n" + times("y\n", 5400),
         "Your screen shows this line 5,400 times: \"y\"."},
        {"a flood of one prompt", "N: 1\nok\n", "N: 1\n" + times("N: ", 1800),
         "Your screen ends with this text 1,800 times over: \"N: \"."},
        {"one line that differs: the first difference says it all", "a\nb\n", "a\nc\n", ""},
        {"numbers that differ otherwise: no claim", "n = 1\nn = 2\nn = 3\n",
         "n = 7\nn = 2\nn = 9\n", ""},
        {"one number that stands still", table(1, 5),
         "3 x 3 = 3\n3 x 3 = 6\n3 x 3 = 9\n3 x 3 = 12\n3 x 3 = 15\n",
         "In your \"3 x \xE2\x80\xA6 = \xE2\x80\xA6\" lines the second number is 3 every time, "
         "where the expected ones run 1, 2, 3, \xE2\x80\xA6, 5."},
        {"a number that stands still beside another that differs: no claim", table(1, 3),
         "3 x 3 = 4\n3 x 3 = 6\n3 x 3 = 9\n", ""},
    };
    // Each row is a call of its own with nothing carried over, so rows can be added, removed or
    // moved freely.
    for (const WordsRow& row : rows) {
        EXPECT_EQ(lessoncheck::screen_words(row.expected, row.actual), row.words) << row.what;
    }
    // A comma goes between groups of three digits counted from the right, so the first group may
    // be shorter, as in 1,234,567. 999 is the largest number without a comma.
    EXPECT_EQ(lessoncheck::count_text(5400), "5,400");
    EXPECT_EQ(lessoncheck::count_text(1234567), "1,234,567");
    EXPECT_EQ(lessoncheck::count_text(999), "999");
}

// A case with its hints, judged on made-up runs through the pipe alone.
runner::Verdict judged(const runner::Case& test_case, const std::string& output)
{
    // The pipe's part of the run is all that is filled in; everything else in the CaseRun keeps
    // its default. The exit code is 0 for every output, so a verdict can change with the output
    // and the case alone.
    runner::CaseRun ran;
    ran.pipe.output = output;
    ran.pipe.exit_code = 0;
    return runner::judge(test_case, ran);
}

// A case's hint is given only where its text is where the screens first
// differ: a later line that shows it is the effect of an earlier mistake.
TEST(Judge, GivesACasesHintOnlyWhereItsTextIsAtTheFirstDifference)
{
    // Both hints are on the same case, so the test also shows which of the two is chosen. The
    // verdict names a hint by its index in `hints`, which makes the order of the list part of what
    // is checked.
    runner::Case test_case;
    test_case.pipe_output = "Before 5\nAfter 6\n\nPrefix 7\nAfter 7\n";
    // The flag in the middle tells how the text is looked for: false for text at the first line
    // that differs, true for text that has to stand at the end of the output. The second text
    // spans several lines and includes the line end, so an output that stops exactly there can
    // match it.
    test_case.hints = {{"Prefix 6", false, "Prefix hint."},
                       {"After 6\n\nPrefix 7\n", true, "End."}};
    // `hint` is the index of the hint that should be given, 0 or 1, or -1 where none fits.
    struct Row {
        const char* what;
        std::string output;
        int hint;
    };
    const Row rows[] = {
        {"the hint's line is the first that differs", "Before 5\nAfter 6\n\nPrefix 6\nAfter 6\n",
         0},
        {"a line before it differs first", "Before 5\nAfter 5\n\nPrefix 6\nAfter 6\n", -1},
        {"text at the end, right before the missing lines", "Before 5\nAfter 6\n\nPrefix 7\n", 1},
        {"text at the end, but a line before it differs", "Before 4\nAfter 6\n\nPrefix 7\n", -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(judged(test_case, row.output).hint, row.hint) << row.what;
    }
}

// A flood at the terminal after every typed line was read: a hint that
// names failed reads only where the prompt is what floods.
TEST(Words, TellAFloodByWhatItRepeats)
{
    // One case and one verdict serve all the checks below, with a few fields changed between them.
    // The order of the blocks therefore matters: what a block doesn't set is left from the one
    // before.
    runner::Case test_case;
    // Each entry pairs the screen so far with what is typed at that point. "\x04" is Ctrl-D, which
    // at a terminal ends the input, so a read after the 5 finds no more numbers.
    test_case.typing = {{"N: ", "5\n"}, {"N: 5\nN: ", "\x04"}};
    test_case.screen = "N: 5\nN: ok\n";
    runner::Verdict verdict;
    verdict.kind = Kind::output_limit;
    verdict.run = runner::Run::terminal;
    verdict.expected = test_case.screen;
    verdict.read_all_that_was_typed = true;
    // The first "N: " on the second line is the prompt that the end of input answered; the 3000
    // after it are the flood. The two texts checked next count differently because of this.
    verdict.actual = "N: 5\nN: " + times("N: ", 3000);
    // The hint tells what happened once the input had ended, so it counts the 3,000 prompts
    // written after that point. The find looks for part of the sentence, which leaves the words
    // around it free to change.
    EXPECT_NE(lessoncheck::hint(test_case, verdict)
                  .find("wrote its prompt again and again (3,000 times)"
                        " without waiting for more, once the input had "
                        "ended"),
              std::string::npos)
        << lessoncheck::hint(test_case, verdict);
    // This text describes the screen, where the prompt that was answered looks just like the
    // others and runs into them without a line end: 1 + 3000 = 3,001 times over.
    EXPECT_NE(lessoncheck::why(test_case, verdict).find("3,001 times over: \"N: \""),
              std::string::npos)
        << lessoncheck::why(test_case, verdict);

    // The kind, the case and the flags stay as they were and the output alone changes, so the
    // different hint must come from what is repeated. "x" is no prompt of this case.
    verdict.actual = "N: 5\nN: " + times("x\n", 3000);
    const std::string no_prompt = lessoncheck::hint(test_case, verdict);
    EXPECT_NE(no_prompt.find("without waiting for more: a loop whose test"), std::string::npos)
        << no_prompt;
    // Although all the input was read, a flood of "x" is no sign that a failed read keeps the loop
    // going, so the hint must not bring reads up.
    EXPECT_EQ(no_prompt.find("read fails"), std::string::npos) << no_prompt;

    // Now the program didn't take in all that was typed and never waited for input. The check is
    // for the letters "read" anywhere in the hint, so even a word such as "already" would make it
    // fail.
    verdict.read_all_that_was_typed = false;
    verdict.never_waited = true;
    EXPECT_EQ(lessoncheck::hint(test_case, verdict).find("read"), std::string::npos)
        << lessoncheck::hint(test_case, verdict);
}

TEST(Words, TellMissingEmptyLinesWhereEveryLineEnds)
{
    // The case is left empty: the words checked here have to come from the two screens in the
    // verdict.
    runner::Case test_case;
    runner::Verdict verdict;
    // The kind stays missing_line_end for both halves of the test. It covers two different
    // mistakes, empty lines left out and a line that isn't ended, and the hint has to tell them
    // apart by the screens.
    verdict.kind = Kind::missing_line_end;
    // Two empty lines are missing from the actual screen, but a, b and c all end. Telling the
    // learner that a line doesn't end would be wrong here.
    verdict.expected = "a\n\nb\n\nc\n";
    verdict.actual = "a\nb\nc\n";
    EXPECT_NE(
        lessoncheck::hint(test_case, verdict).find("Every line of yours ends, but empty lines"),
        std::string::npos)
        << lessoncheck::hint(test_case, verdict);
    // Here the screen stops in the middle of its first line, "a" for "ab". There is no empty line
    // on either side, so the count of missing ones must be 0 and the hint falls back to the line
    // that doesn't end.
    verdict.expected = "ab\nc\n";
    verdict.actual = "a";
    EXPECT_EQ(lessoncheck::missing_empty_lines(verdict.expected, verdict.actual), 0u);
    // rfind with position 0 can match at the very start alone, so a result of 0 means that the
    // hint begins with these words.
    EXPECT_EQ(lessoncheck::hint(test_case, verdict).rfind("A line does not end", 0), 0u)
        << lessoncheck::hint(test_case, verdict);
}

// `messages` is what the compiler printed, warnings and quoted source lines included, and `words`
// is the complete text made of it, empty where there is no error to tell.
struct ErrorRow {
    const char* what;
    std::string messages;
    std::string words;
};

// Much the same mistakes are given as GCC and as Clang word them, and the advice must come out
// alike. The compiler's own first message is quoted at the end in its original form, so the
// quotation differs even where the advice doesn't.
TEST(CompileWords, TellTheCommonestErrorsInPlainWordsWithTheirLine)
{
    // The name between curly quotes as UTF-8 bytes, E2 80 98 and E2 80 99, the way GCC writes
    // names in a UTF-8 locale. It is kept apart because the message and the quotation of it must
    // hold the very same bytes.
    const std::string gcc_cin = "\xE2\x80\x98std::istream\xE2\x80\x99";
    // Many literals are cut right after a \x98. A hex escape takes in every hex digit that
    // follows, so "\x98" and "const" in one literal would be read as \x98c; the cut ends the
    // escape. The same message can need different advice: "expected ';'" means a missing
    // semicolon, commas in a for's header or a missing <<, depending on the quoted source line.
    // For a name lost below a for that ends in ";", the clue is in a warning, which comes before
    // the error from GCC and after it from Clang, so both orders are here.
    const ErrorRow rows[] = {
        {"a missing ; (GCC)",
         "t.cpp: In function \xE2\x80\x98int main()\xE2\x80\x99:\n"
         "t.cpp:5:5: error: expected \xE2\x80\x98,\xE2\x80\x99 or \xE2\x80\x98;\xE2\x80\x99 before "
         "\xE2\x80\x98while\xE2\x80\x99\n"
         "    5 |     while (counter > 0) {\n",
         "Line 5: a semicolon (;) is missing before \xE2\x80\x98while\xE2\x80\x99: at the end "
         "of the statement above it. The compiler's first error: \"expected "
         "\xE2\x80\x98,\xE2\x80\x99"
         " or \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98while\xE2\x80\x99\"."},
        {"commas for a for's semicolons (GCC)",
         "t.cpp:5:22: error: expected \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98<=\xE2\x80\x99 "
         "token\n"
         "    5 |     for (int i = 1, i <= 9, i++) {\n",
         "Line 5: a for's header has three parts, for (start; test; step), with a semicolon (;) "
         "between each two: yours has commas there. The compiler's first error: \"expected "
         "\xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98<=\xE2\x80\x99 token\"."},
        {"a name declared twice in one block (GCC)",
         "t.cpp:9:19: error: redeclaration of \xE2\x80\x98"
         "const int value\xE2\x80\x99\n"
         "    9 |         const int value = i++;\n"
         "t.cpp:5:19: note: \xE2\x80\x98"
         "const int value\xE2\x80\x99 previously declared here\n",
         "Line 9: value is declared a second time in the same block (the same { }), where a name "
         "can be declared once: to change the one you have, leave out the type (value = ...); for "
         "a new one, give it a block of its own, { } around it and what uses it, or another name. "
         "The compiler's first error: \"redeclaration of \xE2\x80\x98"
         "const int "
         "value\xE2\x80\x99\"."},
        {"a name declared twice in one block (Clang)",
         "t.cpp:9:19: error: redefinition of 'value'\n"
         "        const int value = i++;\n",
         "Line 9: value is declared a second time in the same block (the same { }), where a name "
         "can be declared once: to change the one you have, leave out the type (value = ...); for "
         "a new one, give it a block of its own, { } around it and what uses it, or another name. "
         "The compiler's first error: \"redefinition of 'value'\"."},
        {"a missing ; inside a line (GCC)",
         "t.cpp:6:20: error: expected \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98"
         "i\xE2\x80\x99\n"
         "    6 |     int j = 0 i = 1;\n",
         "Line 6: a semicolon (;) is missing before \xE2\x80\x98"
         "i\xE2\x80\x99. The compiler's "
         "first error: \"expected \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98"
         "i\xE2\x80\x99\"."},
        {"a missing << after a text (GCC)",
         "t.cpp:10:32: error: expected \xE2\x80\x98;\xE2\x80\x99 before "
         "\xE2\x80\x98"
         "counter\xE2\x80\x99\n"
         "   10 |         cout << \"Count Down = \" counter << endl;\n",
         "Line 10: a << is missing between \"Count Down = \" and counter: each value written with "
         "std::cout needs a << before it. The compiler's first error: \"expected "
         "\xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98"
         "counter\xE2\x80\x99\"."},
        {"a missing << between two values (Clang)",
         "t.cpp:7:29: error: expected ';' after expression\n"
         "    std::cout << \"i = \" << i \" and j\" << std::endl;\n",
         "Line 7: a << is missing between i and \" and j\": each value written with std::cout "
         "needs a << before it. The compiler's first error: \"expected ';' after expression\"."},
        {"a name of a for's header, below a for ended by a ; (GCC)",
         "t.cpp:5:5: warning: this \xE2\x80\x98"
         "for\xE2\x80\x99 clause does not guard... "
         "[-Wmisleading-indentation]\n"
         "    5 |     for (int k = 1; k <= 9; ++k);\n"
         "t.cpp:7:22: error: \xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\n"
         "    7 |         std::cout << k << std::endl;\n",
         "Line 7: k is declared in the for (...) on line 5, and a ; right after that for's ) ends "
         "the loop there: below it, k is not known. Take out that ;. The compiler's first error: "
         "\"\xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\"."},
        {"a name of a for's header, below a for ended by a ; (Clang)",
         "t.cpp:7:22: error: use of undeclared identifier 'k'\n"
         "        std::cout << k << std::endl;\n"
         "t.cpp:5:33: warning: for loop has empty body [-Wempty-body]\n"
         "    for (int k = 1; k <= 9; ++k);\n",
         "Line 7: k is declared in the for (...) on line 5, and a ; right after that for's ) ends "
         "the loop there: below it, k is not known. Take out that ;. The compiler's first error: "
         "\"use of undeclared identifier 'k'\"."},
        {"the same, the body's { on the for's line (GCC)",
         "t.cpp:5:5: warning: this \xE2\x80\x98"
         "for\xE2\x80\x99 clause does not guard... "
         "[-Wmisleading-indentation]\n"
         "    5 |     for (int k = 1; k <= 9; ++k) ; {\n"
         "t.cpp:6:22: error: \xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\n"
         "    6 |         std::cout << k << std::endl;\n",
         "Line 6: k is declared in the for (...) on line 5, and a ; right after that for's ) ends "
         "the loop there: below it, k is not known. Take out that ;. The compiler's first error: "
         "\"\xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\"."},
        {"a for whose ; ends its header's parts only: not told as a ; after the for",
         "t.cpp:5:5: warning: unused variable \xE2\x80\x98j\xE2\x80\x99 [-Wunused-variable]\n"
         "    5 |     for (int k = 1; k <= 9; ++k) { int j = 0; }\n"
         "t.cpp:6:22: error: \xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\n"
         "    6 |         std::cout << k << std::endl;\n",
         "Line 6: k is not declared: check its spelling, declare it before its first use, or "
         "#include the header that declares it. The compiler's first error: "
         "\"\xE2\x80\x98k\xE2\x80\x99 was not declared in this scope\"."},
        {"a missing ; (Clang)",
         "t.cpp:4:20: error: expected ';' at end of declaration\n    int counter = 3\n"
         "                   ^\n                   ;\n1 error generated.\n",
         "Line 4: a semicolon (;) is missing at the end of the statement. The compiler's first "
         "error: \"expected ';' at end of declaration\"."},
        {"a missing std:: (GCC), with one more error",
         "t.cpp:5:5: error: 'cout' was not declared in this scope; did you mean 'std::cout'?\n"
         "t.cpp:5:24: error: 'endl' was not declared in this scope; did you mean 'std::endl'?\n",
         "Line 5: cout is not known by that name: it is std::cout (write std:: before it, as the "
         "lesson does). The compiler's first error: \"'cout' was not declared in this scope; did "
         "you mean 'std::cout'?\", and 1 more error."},
        {"a missing std:: (Clang)",
         "t.cpp:5:5: error: use of undeclared identifier 'cout'; did you mean 'std::cout'?\n",
         "Line 5: cout is not known by that name: it is std::cout (write std:: before it, as the "
         "lesson does). The compiler's first error: \"use of undeclared identifier 'cout'; did "
         "you mean 'std::cout'?\"."},
        {"a missing #include (Clang)",
         "t.cpp:5:23: error: no member named 'setprecision' in namespace 'std'\n",
         "Line 5: std::setprecision is not declared here: #include <iomanip> at the top, which "
         "declares it. The compiler's first error: \"no member named 'setprecision' in namespace "
         "'std'\"."},
        {"a name never declared (GCC)", "t.cpp:7:9: error: 'totl' was not declared in this scope\n",
         "Line 7: totl is not declared: check its spelling, declare it before its first use, or "
         "#include the header that declares it. The compiler's first error: \"'totl' was not "
         "declared in this scope\"."},
        {"the stream compared (GCC)",
         "t.cpp:5:30: error: no match for \xE2\x80\x98operator!=\xE2\x80\x99 (operand types are "
         "\xE2\x80\x98std::basic_istream<char>\xE2\x80\x99 and \xE2\x80\x98int\xE2\x80\x99)\n"
         "    5 |     while (std::cin >> score != -999) {\n"
         "      |            ~~~~~~~~~~~~~~~~~ ^~ ~~~~\n",
         "Line 5: std::cin >> score != -999 is read as (std::cin >> score) != -999, which compares "
         "the stream, not the number read: read, then compare, as in while (std::cin >> score && "
         "score != -999). The compiler's first error: \"no match for \xE2\x80\x98operator!=\xE2\x80"
         "\x99 (operand types are \xE2\x80\x98std::basic_istream<char>\xE2\x80\x99 and \xE2\x80\x98"
         "int\xE2\x80\x99)\"."},
        {"the stream compared (Clang)",
         "t.cpp:5:30: error: invalid operands to binary expression ('std::basic_istream<char>' "
         "and 'int')\n    while (std::cin >> score != -999) {\n",
         "Line 5: std::cin >> score != -999 is read as (std::cin >> score) != -999, which compares "
         "the stream, not the number read: read, then compare, as in while (std::cin >> score && "
         "score != -999). The compiler's first error: \"invalid operands to binary expression "
         "('std::basic_istream<char>' and 'int')\"."},
        {"<< on std::cin (Clang)",
         "t.cpp:5:14: error: invalid operands to binary expression ('std::istream' (aka "
         "'basic_istream<char>') and 'double')\n    std::cin << score;\n",
         "Line 5: std::cin takes >>, not <<: write std::cin >> followed by the variable (the "
         "arrows point where the value goes). The compiler's first error: \"invalid operands to "
         "binary expression ('std::istream' (aka 'basic_istream<char>') and 'double')\"."},
        {"<< on std::cin (GCC)",
         "t.cpp:5:14: error: no match for 'operator<<' (operand types are " + gcc_cin +
             " and 'double')\n",
         "Line 5: std::cin takes >>, not <<: write std::cin >> followed by the variable (the "
         "arrows point where the value goes). The compiler's first error: \"no match for "
         "'operator<<' (operand types are " +
             gcc_cin + " and 'double')\"."},
        {"a } missing (GCC)", "t.cpp:9:2: error: expected '}' at end of input\n",
         "Line 9: the program ends before every { has its }: a { above (a loop's, or main's) is "
         "never closed. The compiler's first error: \"expected '}' at end of input\"."},
        {"a } too many (Clang)", "t.cpp:12:1: error: extraneous closing brace ('}')\n",
         "Line 12: a } closes nothing: it is one } too many, or a { is missing above it. The "
         "compiler's first error: \"extraneous closing brace ('}')\"."},
        {"' for \" (Clang: the warning names it, the error does not)",
         "t.cpp:4:18: warning: missing terminating ' character [-Winvalid-pp-token]\n"
         "t.cpp:4:18: error: expected expression\n",
         "Line 4: a text is in single quotes, which hold one character only ('x'): write a text "
         "in double quotes, \"like this\". The compiler's first error: \"expected expression\"."},
        {"one the table does not know, with more",
         "t.cpp:3:1: error: 'x' does not name a type\nt.cpp:4:1: error: one\nt.cpp:5:1: error: "
         "two\n",
         "The compiler's first error is at line 3: \"'x' does not name a type\", and 2 more "
         "errors."},
        {"warnings only", "t.cpp:4:18: warning: unused variable 'x' [-Wunused-variable]\n", ""},
        {"nothing", "", ""},
    };
    // The comparison is of the whole text, count of further errors included. Warnings are not
    // counted and the first error is left out of the number: three errors give "and 2 more
    // errors", two give "and 1 more error", and messages with warnings alone give an empty string.
    for (const ErrorRow& row : rows) {
        EXPECT_EQ(lessoncheck::compiler_error(row.messages), row.words) << row.what;
    }
}

// What record shows of a case whose screen changed.
TEST(LineDiff, ShowsTheLinesThatDiffer)
{
    // The first argument is the case's screen, marked "-", and the second the new one, marked "+".
    // The last line, d, lacks its line end, and this is written out, since the two forms would
    // look alike in the diff.
    EXPECT_EQ(lessoncheck::line_diff("a\nb\nc\n", "a\nB\nc\nd", 40),
              "- b\n+ B\n+ d (no line end)\n");
    // Equal screens give an empty string, not a header or a note.
    EXPECT_EQ(lessoncheck::line_diff("same\n", "same\n", 40), "");
    // The last argument limits how many lines are shown. Three lines differ here, a and b on one
    // side and the escape character on the other; one is shown and 3 - 1 = 2 are counted in the
    // closing line.
    EXPECT_EQ(lessoncheck::line_diff("a\nb\n", "\x1b\n", 1), "- a\n\xE2\x80\xA6 2 more lines\n");
    // Of each place where they differ, the lines of the case first.
    EXPECT_EQ(lessoncheck::line_diff("a\nb\nc\n", "x\ny\nc\n", 40), "- a\n- b\n+ x\n+ y\n");
    // A line more or less of the same line is that line alone, a flood each line.
    EXPECT_EQ(lessoncheck::line_diff("x\nx\nx\n", "x\nx\n", 40), "- x\n");
    // An empty case screen has no lines, so everything is an addition. With a limit of 2, the
    // third y is counted instead of shown, and the closing line uses the singular for one.
    EXPECT_EQ(lessoncheck::line_diff("", "y\ny\ny\n", 2), "+ y\n+ y\n\xE2\x80\xA6 1 more line\n");
}

} // namespace

namespace {

// A learner's source as observed_hint sees it.
lessoncheck::SourceFacts facts(bool ints, bool fixed, std::vector<std::string> texts,
                               std::vector<std::string> loop_texts, std::size_t steps = 1)
{
    lessoncheck::SourceFacts made;
    // Without this flag the facts count as no source at all: the last row of the table below
    // passes a default SourceFacts and expects no hint.
    made.known = true;
    made.has_int = ints;
    // The program has either ints or doubles, never both, so a row can test a claim about whole
    // numbers with one argument.
    made.has_double = !ints;
    made.has_fixed = fixed;
    // A loop is the usual case, even where `loop_texts` is empty: then the loop is there, but none
    // of the listed texts is written in it.
    made.has_loop = true;
    made.steps = steps;
    made.texts = std::move(texts);
    made.loop_texts = std::move(loop_texts);
    return made;
}

// Starts from the common facts and takes the loop away. The list of texts written in a loop is
// left empty as well, so that the facts don't contradict each other; a step is still counted, as
// one may stand outside a loop.
lessoncheck::SourceFacts no_loop()
{
    lessoncheck::SourceFacts made = facts(true, false, {" x "}, {});
    made.has_loop = false;
    return made;
}

// The operators are the one fact that facts() leaves at its default. They are set here for the
// rows where a wrong product is explained by how it may have been worked out.
lessoncheck::SourceFacts with_operators(std::vector<std::string> operators)
{
    lessoncheck::SourceFacts made = facts(true, false, {" x "}, {" x "});
    made.operators = std::move(operators);
    return made;
}

// The rows fill this in by position, so the order of the fields is fixed by the tables below. The
// last three have defaults and may be left off, but to give `typed`, a row must give
// `read_all_typed` first. `says` is a part of the hint to be found, not the whole of it.
struct ObservedRow {
    const char* what;
    std::string expected, actual;
    lessoncheck::SourceFacts source;
    std::string says; // "": no hint
    bool read_all_typed = false;
    std::string typed = "";      // all that the case types
    std::string one_change = ""; // the words for the one change from the lesson's program
};

// The fixture has no state of its own; it just carries the row. Every row becomes a test by
// itself, numbered by its place in the table, so inserting a row shifts the numbers of those after
// it.
class Observed : public testing::TestWithParam<ObservedRow> {};

TEST_P(Observed, SaysOnlyWhatTheScreenAndTheSourceBearOut)
{
    const ObservedRow& row = GetParam();
    const std::string said = lessoncheck::observed_hint(
        row.expected, row.actual, row.source, row.read_all_typed, row.typed, row.one_change);
    // The empty case needs its own check: an empty string is found at position 0 of any text, so
    // the find below would pass whatever was said.
    if (row.says.empty()) {
        EXPECT_EQ(said, "") << row.what;
    }
    else {
        EXPECT_NE(said.find(row.says), std::string::npos) << row.what << ": " << said;
    }
}

// 82.5 is (80 + 85) / 2. The mean was chosen with a fraction, so that a mean worked out in whole
// numbers, 82, looks different on the screen.
const std::string kMean = "Score: 80\nScore: 85\nMean 82.5\n";
// Moves by 2, not by 1, so that a start that is 1 too low gives 6, 4, 2, 0 and shares no number
// with 7, 5, 3, 1.
const std::string kCountdown =
    "Count Down = 7\nCount Down = 5\nCount Down = 3\nCount Down = 1\nBLAST OFF!!!\n";

INSTANTIATE_TEST_SUITE_P(
    Families, Observed,
    testing::Values(
        ObservedRow{"a whole number in a program of ints", kMean, "Score: 80\nScore: 85\nMean 82\n",
                    facts(true, false, {"Mean "}, {}),
                    "shows 82 where 82.5 is expected: a whole number"},
        ObservedRow{"a whole number in a program of doubles: no claim about ints", kMean,
                    "Score: 80\nScore: 85\nMean 82\n", facts(false, false, {"Mean "}, {}), ""},
        ObservedRow{"six decimals with std::fixed", "x = 3.14\n", "x = 3.140000\n",
                    facts(false, true, {"x = "}, {}), "six decimals, which std::fixed prints"},
        ObservedRow{"six decimals without std::fixed: no claim", "x = 3.14\n", "x = 3.140000\n",
                    facts(false, false, {"x = "}, {}), ""},
        ObservedRow{"a text written otherwise, found in the source", "Go up!\n", "Go upp!\n",
                    facts(true, false, {"Go upp!"}, {}),
                    "has the text \"upp!\" where the expected line has \"up!\""},
        ObservedRow{"the last line unended as well", "Go up!\n", "Go up",
                    facts(true, false, {"Go up"}, {}), "That line does not end, either"},
        ObservedRow{"a text that the source does not hold: no claim", "Go up!\n", "Go upp!\n",
                    facts(true, false, {"Go "}, {}), ""},
        ObservedRow{"another line altogether with the same numbers: no claim",
                    "Enter a score: 80\nThe average is 80\n", "The average is 80\n",
                    facts(true, false, {"Enter a score: ", "The average is "}, {}), ""},
        ObservedRow{"spaces alone differ: the kind's own hint", "a  b\n", "a b\n",
                    facts(true, false, {"a b"}, {}), ""},
        ObservedRow{"lines run together", "1 x\n2 x\n3 x\n", "1 x 2 x 3 x \n",
                    facts(true, false, {" x "}, {" x "}), "holds 3 of the expected lines"},
        ObservedRow{"a line written on every pass of a loop", kMean,
                    "Score: 80\nMean 80.0\nScore: 85\nMean 82.5\n",
                    facts(false, false, {"Mean "}, {"Mean "}),
                    "\"Mean …\" twice, the expected screen once"},
        ObservedRow{"a loop's own line once more, with no other line between: the loop went on, "
                    "not a line in it",
                    "Count Down = 1\nBLAST OFF!!!\n",
                    "Count Down = 1\nCount Down = 0\nBLAST OFF!!!\n",
                    facts(true, false, {"Count Down = "}, {"Count Down = "}),
                    "Your \"Count Down\" lines go on past 1"},
        ObservedRow{"a line written before the steps that change its value",
                    "before: i = 5\nsteps\nafter: i = 7\n", "before: i = 5\nafter: i = 5\nsteps\n",
                    facts(true, false, {"after: i = "}, {}),
                    "Your line \"after: i = 5\" (the expected one \"after: i = 7\") stands before "
                    "\"steps\", where the expected screen has it after that line: your program "
                    "writes it too early."},
        ObservedRow{"a line moved, and another changed too: no claim of a move",
                    "before: i = 5\nsteps\nafter: i = 7\n", "before: i = 6\nafter: i = 5\nsteps\n",
                    facts(true, false, {"after: i = "}, {}), ""},
        ObservedRow{"the whole screen, then lines of its own", "Before: 5\nAfter: 4\n",
                    "Before: 5\nAfter: 4\nCombined: 3\nAfter: 2\n",
                    facts(true, false, {"Combined: "}, {}),
                    "Your screen is the whole expected screen, then 2 more lines from "
                    "\"Combined: 3\""},
        ObservedRow{"the whole screen, then one of its lines again: told as lines that go on",
                    "Before: 5\nAfter: 4\n", "Before: 5\nAfter: 4\nAfter: 3\n",
                    facts(true, false, {"After: "}, {}), "Your \"After\" lines go on past 4"},
        ObservedRow{"the same, written outside any loop: no claim", kMean,
                    "Score: 80\nMean 80.0\nScore: 85\nMean 82.5\n",
                    facts(false, false, {"Mean "}, {}), ""},
        ObservedRow{"lines that stop too soon", table(1, 9), table(1, 7),
                    facts(true, false, {" x "}, {" x "}), "Your loop ends too soon"},
        ObservedRow{"prompts that stop too soon, where every typed line was read",
                    "Score: 80\nScore: 85\nScore: 90\nMean 85.0\n",
                    "Score: 80\n85\n90\nMean 85.0\n", facts(false, false, {"Score: "}, {}),
                    "read every line that was typed, though", true},
        ObservedRow{"lines that start late, in a program with a loop", table(1, 9), table(2, 9),
                    facts(true, false, {" x "}, {" x "}),
                    "Look at the value that your loop starts from"},
        ObservedRow{"lines that start late, with no loop: no claim", table(1, 9), table(2, 9),
                    no_loop(), ""},
        ObservedRow{"prompts that start late, their numbers the typed ones: no claim of a start",
                    "Score: 80\nScore: 85\nScore: 90\n", "Score: 85\nScore: 90\n",
                    facts(false, false, {"Score: "}, {"Score: "}), "", false, "80\n85\n90\n"},
        ObservedRow{"lines one value off, as many of them", table(1, 9), table(0, 8),
                    facts(true, false, {" x "}, {" x "}),
                    "Your loop writes as many lines as expected"},
        ObservedRow{"a countdown's lines each one less, the first one's number the typed start",
                    kCountdown,
                    "Count Down = 6\nCount Down = 4\nCount Down = 2\nCount Down = 0\n"
                    "BLAST OFF!!!\n",
                    facts(true, false, {"Count Down = "}, {"Count Down = "}),
                    "Your \"Count Down\" lines show 6, 4, 2, 0, each 1 less than the expected "
                    "ones, 7, 5, 3, 1. Your loop writes as many lines as expected",
                    false, "7\n"},
        ObservedRow{"the same, with the one change from the lesson's program: that change",
                    kCountdown,
                    "Count Down = 6\nCount Down = 4\nCount Down = 2\nCount Down = 0\n"
                    "BLAST OFF!!!\n",
                    facts(true, false, {"Count Down = "}, {"Count Down = "}),
                    "Your program differs from the lesson's", false, "7\n",
                    "Your program differs from the lesson's countdown.cpp at line 9 alone"},
        ObservedRow{"lines off by amounts that differ: no claim of one amount", kCountdown,
                    "Count Down = 6\nCount Down = 5\nCount Down = 2\nCount Down = 1\n"
                    "BLAST OFF!!!\n",
                    facts(true, false, {"Count Down = "}, {"Count Down = "}), "", false, "7\n"},
        ObservedRow{"every second line, with two steps", table(1, 9),
                    "3 x 1 = 3\n3 x 3 = 9\n3 x 5 = 15\n3 x 7 = 21\n3 x 9 = 27\n",
                    facts(true, false, {" x "}, {" x "}, 2), "moves on by two"},
        ObservedRow{"every second line, with no step: no claim", table(1, 9),
                    "3 x 1 = 3\n3 x 3 = 9\n3 x 5 = 15\n3 x 7 = 21\n3 x 9 = 27\n",
                    facts(true, false, {" x "}, {" x "}, 0), ""},
        ObservedRow{"a sum for a product, with + in the source", table(1, 3),
                    "3 x 1 = 4\n3 x 2 = 5\n3 x 3 = 6\n", with_operators({"+", "*"}),
                    "yours adds (3 + 1 = 4) where the expected one multiplies (3 x 1 = 3)"},
        ObservedRow{"a sum for a product, with no + in the source: no claim", table(1, 3),
                    "3 x 1 = 4\n3 x 2 = 5\n3 x 3 = 6\n", with_operators({"*"}), ""},
        ObservedRow{"the number itself for a product", table(1, 3),
                    "3 x 1 = 1\n3 x 2 = 2\n3 x 3 = 3\n", with_operators({}),
                    "yours is the second number itself (1)"},
        ObservedRow{"one line alone tells no way of working", table(1, 3),
                    "3 x 1 = 4\n3 x 2 = 6\n3 x 3 = 9\n", with_operators({"+"}), ""},
        ObservedRow{"no source: nothing", kMean, "Score: 80\nScore: 85\nMean 82\n",
                    lessoncheck::SourceFacts(), ""}));

// The averages are strings because their decimals count: "82.5" and "82.5000" are the same number,
// yet one row expects words about how they are written.
struct AverageRow {
    const char* what;
    std::string typed, expected_average, your_average;
    std::string says; // "": no hint
};

// A type apart from Observed, since gtest ties a suite to one type of parameter and these rows
// have other fields.
class Average : public testing::TestWithParam<AverageRow> {};

// The average's line of a screen, after the typed scores' prompts (the same on both).
TEST_P(Average, WorksYoursOutFromTheTypedNumbers)
{
    const AverageRow& row = GetParam();
    // These lines stay the same for every row, even where other numbers are typed, such as 4 and
    // 5. The numbers to work from are those in `typed`, the third argument, and not those on the
    // screen.
    const std::string top = "Score: 80\nScore: 85\nScore: -999\n";
    const std::string said =
        lessoncheck::average_hint(top + "The average is " + row.expected_average + "\n",
                                  top + "The average is " + row.your_average + "\n", row.typed);
    // As in the test above, an empty text would be found in any hint, so "no hint" is checked by
    // comparing.
    if (row.says.empty()) {
        EXPECT_EQ(said, "") << row.what;
    }
    else {
        EXPECT_NE(said.find(row.says), std::string::npos) << row.what << ": " << said;
    }
}

// Each wrong average is one that a plausible mistake gives. (85 - 999) / 2 = -457 leaves out the
// first score and adds the sentinel; (80 + 85) / 3 = 55 counts the sentinel; (2 + 80 + 85) / 3 =
// 55.67, shown as 55.7, adds in the count. Results are matched as rounded to the decimals shown.
// Where more than one working fits, the hint must be silent or name both: with 80 and 80, the
// expected 80.0 is also 80 / 1, and for 80 and 85, 0.0 is an empty total or 2 / 165.
INSTANTIATE_TEST_SUITE_P(
    Workings, Average,
    testing::Values(
        AverageRow{"the first score lost, the sentinel added", "80\n85\n-999\n", "82.5", "-457.0",
                   "is (85 + -999) / 2, where the expected 82.5 is (80 + 85) / 2: yours leaves "
                   "out 80 (the first one) and adds in -999 (typed after them)"},
        AverageRow{"the sentinel counted", "80 85 -999\n", "82.5", "55.0",
                   "is (80 + 85) / 3, where the expected 82.5 is (80 + 85) / 2: yours divides "
                   "by 3 where it adds 2 numbers. Look at your count"},
        AverageRow{"the total alone", "80\n85\n-999\n", "82.5", "165.0", "is 80 + 85, not divided"},
        AverageRow{"the same working, with more decimals", "80\n85\n-999\n", "82.5", "82.5000",
                   "is (80 + 85) / 2, as the expected 82.5 is, written with 4 decimals where the "
                   "expected shows 1 decimal"},
        AverageRow{"the last score alone", "80\n85\n-999\n", "82.5", "42.5",
                   "is 85 / 2, where the expected 82.5 is (80 + 85) / 2: your total holds the "
                   "last number alone"},
        AverageRow{"whole numbers", "80\n85\n-999\n", "82.5", "82.0",
                   "is (80 + 85) / 2 in whole numbers"},
        AverageRow{"a count typed first and added in", "2\n80\n85\n", "82.5", "55.7",
                   "adds in 2 (typed before them)"},
        AverageRow{"whole numbers are not tried for typed fractions", "80.5\n85\n-999\n", "82.8",
                   "82.0", ""},
        AverageRow{"the expected average worked out two ways: no claim", "80\n80\n-999\n", "80.0",
                   "40.0", ""},
        AverageRow{"nothing added", "80\n85\n-999\n", "82.5", "0.0",
                   "is what a total of no typed number gives, or the division the other way up, "
                   "2 / (80 + 85); the expected 82.5 is (80 + 85) / 2"},
        AverageRow{"the division the other way up", "4\n5\n-999\n", "4.5", "0.2",
                   "is 2 / (4 + 5), the division the other way up"},
        AverageRow{"0.0 where a 0 was typed: that 0, not nothing added", "80\n0\n-999\n", "40.0",
                   "0.0", "is 0 alone"},
        AverageRow{"the total over -1, as a count counted down past 0", "80\n85\n-999\n", "82.5",
                   "-165.0",
                   "is (80 + 85) / -1, where the expected 82.5 is (80 + 85) / 2: what yours "
                   "divides by is -1"},
        AverageRow{"yours worked out no way near", "80\n85\n-999\n", "82.5", "12.3", ""},
        AverageRow{"a word typed: no claim", "80\nx\n85\n-999\n", "82.5", "-457.0", ""},
        AverageRow{"nothing typed", "", "82.5", "-457.0", ""}));

} // namespace

namespace {

TEST(FloodHint, NamesTheLineThatNeverMovesOn)
{
    const lessoncheck::SourceFacts loop = facts(true, false, {" x "}, {" x "});
    // One right line, 400 whole copies of the next, then a piece of one more, as when a program is
    // stopped while it writes. The piece must neither hide the flood nor be counted: the hint says
    // 400, not 401.
    const std::string flood = "3 x 1 = 3\n" + times("3 x 2 = 6\n", 400) + "3 x 2";
    // The repeated line is found in the expected screen, and the line after it there, "3 x 3 = 9",
    // is what the loop should have moved on to.
    EXPECT_NE(lessoncheck::flood_hint(table(1, 9), flood, loop)
                  .find("shows \"3 x 2 = 6\" over and over (400 times before it was stopped), "
                        "where the expected screen goes on to \"3 x 3 = 9\""),
              std::string::npos);
    // A line that the expected screen never shows, or a screen wrong before the flood.
    EXPECT_EQ(lessoncheck::flood_hint(table(1, 9), times("3 x 0 = 0\n", 400), loop), "");
    EXPECT_EQ(lessoncheck::flood_hint(table(1, 9), "3 x 9 = 1\n" + times("3 x 2 = 6\n", 400), loop),
              "");
    // The last expected line: nothing said of where the screen goes on to.
    EXPECT_EQ(lessoncheck::flood_hint(table(1, 2), "3 x 1 = 3\n" + times("3 x 2 = 6\n", 400), loop),
              "");
    // The same flood that gives a hint above gives none when the source has no loop, so the screen
    // alone isn't enough for the claim.
    EXPECT_EQ(lessoncheck::flood_hint(table(1, 9), flood, no_loop()), "");
}

} // namespace

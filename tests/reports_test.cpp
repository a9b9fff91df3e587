// What lessoncheck writes, on made-up verdicts: no program is started.
#include "class_summary.hpp"
#include "formats.hpp"
#include "grade_books.hpp"
#include "kinds.hpp"
#include "reports.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runner::Kind;

struct Escape {
    // A plain function pointer, so one table can hold rows for formatters that take a string and
    // return one.
    std::string (*format)(const std::string&);
    // Told when a row fails, since the pointer itself would say nothing to the reader.
    const char* format_name;
    std::string text;
    std::string written;
};

TEST(Formats, EscapeWhatEachFormatCannotHoldAsItIs)
{
    // Where two rules meet, their order shows. "=1,2" first gets its apostrophe and is then quoted
    // for its comma, so the apostrophe stands inside the quotes. In JSON a byte that is not UTF-8
    // first becomes the text \xFF, and then that text's backslash is doubled. A number such as
    // -999 gets the apostrophe too, as the rule looks at the first character only.
    const Escape rows[] = {
        {lessoncheck::csv_field, "csv", "plain", "plain"},
        {lessoncheck::csv_field, "csv", "a,b", "\"a,b\""},
        {lessoncheck::csv_field, "csv", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {lessoncheck::csv_field, "csv", "two\nlines", "\"two\nlines\""},
        {lessoncheck::csv_field, "csv", "carriage\rreturn", "\"carriage\rreturn\""},
        {lessoncheck::html_text, "html", "<b>&\"x\"</b>", "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"},
        {lessoncheck::json_text, "json", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {lessoncheck::json_text, "json", "line\nend\ttab\x01", "\"line\\nend\\u0009tab\\u0001\""},
        // A spreadsheet takes a field that starts so as a formula.
        {lessoncheck::csv_field, "csv", "=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {lessoncheck::csv_field, "csv", "+1", "'+1"},
        {lessoncheck::csv_field, "csv", "-999", "'-999"},
        {lessoncheck::csv_field, "csv", "@cmd", "'@cmd"},
        {lessoncheck::csv_field, "csv", "\tx", "'\tx"},
        {lessoncheck::csv_field, "csv", "\rx", "\"'\rx\""},
        {lessoncheck::csv_field, "csv", "=1,2", "\"'=1,2\""},
        {lessoncheck::csv_field, "csv", "a=b-c", "a=b-c"},
        {lessoncheck::csv_field, "csv", "a;b", "\"a;b\""},
        // JSON is UTF-8 whatever it is given.
        {lessoncheck::json_text, "json", "caf\xC3\xA9 \xE2\x8F\x8E",
         "\"caf\xC3\xA9 \xE2\x8F\x8E\""},
        {lessoncheck::json_text, "json", "bad\xFF\xC3", "\"bad\\\\xFF\\\\xC3\""},
    };
    for (const Escape& row : rows) {
        EXPECT_EQ(row.format(row.text), row.written) << row.format_name << ": " << row.text;
    }
}

// An input and what must be shown for it, used by the three tests below, each with another
// function.
struct Shown {
    std::string text;
    std::string shown;
};

TEST(Formats, ShowEveryByteThatIsNotPrintableTextAsPlainCharacters)
{
    const Shown rows[] = {
        {"plain text", "plain text"},
        {"tab\tand\nline end", "tab\tand\nline end"},
        {"caf\xC3\xA9 \xC2\xAB"
         "5\xC2\xBB \xC2\xB7\xE2\x86\x92\xE2\x8F\x8E \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xC2\xAB"
         "5\xC2\xBB \xC2\xB7\xE2\x86\x92\xE2\x8F\x8E \xF0\x9F\x98\x80"},
        {"\x1b[2J\x1b[1;1H", "\xE2\x90\x9B[2J\xE2\x90\x9B[1;1H"},
        {"\x1b]0;title\a", "\xE2\x90\x9B]0;title\\a"},
        {"\x1b[?1049h", "\xE2\x90\x9B[?1049h"},
        {"\x1b]8;;http://x\x1b\\link", "\xE2\x90\x9B]8;;http://x\xE2\x90\x9B\\link"},
        {"a\rb\r\n", "a\\rb\\r\n"},
        {std::string("nul\0end", 7), "nul\\0end"},
        {"\x01\x08\x0b\x7f", "\\x01\\x08\\x0B\\x7F"},
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B"
         "2J"}, // C1's CSI, as UTF-8
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"caf\xE9!", "caf\\xE9!"},                    // Latin-1
        {"\xC3(", "\\xC3("},                          // cut short
        {"\x80", "\\x80"},                            // a continuation byte alone
        {"\xC0\xAF", "\\xC0\\xAF"},                   // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        // Characters that turn the text's direction or break its line unseen.
        {"a\xE2\x80\xAE"
         "b",
         "a\\u202Eb"}, // right-to-left override
        {"\xE2\x80\xAA\xE2\x80\xAD", "\\u202A\\u202D"},
        {"\xE2\x81\xA6"
         "x\xE2\x81\xA9",
         "\\u2066x\\u2069"},                                 // isolates
        {"\xE2\x80\x8E\xE2\x80\x8F", "\\u200E\\u200F"},      // marks
        {"\xD8\x9C", "\\u061C"},                             // the Arabic letter mark
        {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},      // line and paragraph separators
        {"\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5", // their neighbours stay
         "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5"},
    };
    for (const Shown& row : rows) {
        EXPECT_EQ(lessoncheck::printable(row.text), row.shown) << row.text;
    }
}

TEST(Formats, ShowANameOnOneLine)
{
    // A name is held to more than a text is: here tabs and line ends are written out too, where
    // printable keeps them. "a\nb\tc.cpp" therefore stays on one line, as a\nb\tc.cpp in plain
    // characters. Runs of spaces are kept.
    const Shown rows[] = {
        {"plain/name.cpp", "plain/name.cpp"},
        {"a\nb\tc.cpp", "a\\nb\\tc.cpp"},
        {"x\r\n  passed  y.cpp", "x\\r\\n  passed  y.cpp"},
        {"gpj.\xE2\x80\xAE"
         "cpp",
         "gpj.\\u202Ecpp"},
    };
    for (const Shown& row : rows) {
        EXPECT_EQ(lessoncheck::printable_name(row.text), row.shown) << row.text;
    }
}

// Gives an empty string for zero times.
std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

TEST(Formats, CutWhatIsTooLongAndCountWhatIsLeftOut)
{
    // The limits are 40 lines and 300 characters a line, and a text exactly at a limit is not cut.
    // 45 lines and an unfinished one make 46, so 40 are shown and 6 are counted as left out.
    // Characters are counted, not bytes: 301 of the two-byte \xC3\xA9 lose one. An ESC counts as
    // one although its mark takes three bytes, so 302 of them lose two.
    const Shown rows[] = {
        {repeated("x\n", 40), repeated("x\n", 40)},
        {repeated("x\n", 41), repeated("x\n", 40) + "\xE2\x80\xA6 1 more line\n"},
        {repeated("x\n", 45) + "no end", repeated("x\n", 40) + "\xE2\x80\xA6 6 more lines\n"},
        {repeated("a", 300), repeated("a", 300)},
        {repeated("a", 305) + "\nnext",
         repeated("a", 300) + " \xE2\x80\xA6 5 more characters\nnext"},
        {repeated("\xC3\xA9", 301), repeated("\xC3\xA9", 300) + " \xE2\x80\xA6 1 more character"},
        {repeated("\x1b", 302), repeated("\xE2\x90\x9B", 300) + " \xE2\x80\xA6 2 more characters"},
    };
    for (const Shown& row : rows) {
        // The message holds only the first 40 bytes of the input, as some rows are hundreds of
        // characters long.
        EXPECT_EQ(lessoncheck::shown(row.text), row.shown) << row.text.substr(0, 40);
    }
}

TEST(Kinds, AreRankedFromTheMostTelling)
{
    // When two results compete, the kind that says more about the cause is kept: a crash over
    // running out of time, waiting for input over wrong output, and a failure over passed.
    EXPECT_EQ(lessoncheck::more_telling(Kind::time_limit, Kind::crashed), Kind::crashed);
    EXPECT_EQ(lessoncheck::more_telling(Kind::wrong_output, Kind::waits_for_input),
              Kind::waits_for_input);
    EXPECT_EQ(lessoncheck::more_telling(Kind::passed, Kind::exit_status), Kind::exit_status);
    // The written name has hyphens where the enumerator has underscores. The reports print these
    // names, so changing one changes their output.
    EXPECT_EQ(lessoncheck::kind_name(Kind::prompt_not_shown), "prompt-not-shown");
}

// A screen whose last line differs at its 16th character, with the case's
// own hint for that line.
TEST(TextReport, ShowsTheFirstDifferenceAndTheCasesHint)
{
    runner::Case test_case;
    // Each entry is a prompt and what is typed once it shows. The typed 5 and its line end are
    // what the report lists after "typed:".
    test_case.typing = {{"n: ", "5\n"}};
    test_case.hints = {{"The average is -", false, "Do not add the sentinel."}};
    runner::Verdict verdict;
    verdict.kind = Kind::wrong_output;
    verdict.run = runner::Run::terminal;
    verdict.expected = "n: 5\nThe average is 82.5\n";
    verdict.actual = "n: 5\nThe average is -278.0\n";
    verdict.line = 2;
    // Lines and columns count from 1. "The average is " is 15 characters long, so the 8 and the
    // minus sign meet at column 16. The verdict is filled in by hand, so these numbers must agree
    // with the two screens above.
    verdict.column = 16;
    // The index of the hint in the case's own list, not its text.
    verdict.hint = 0;
    const std::string report = lessoncheck::explain(test_case, verdict, false);
    // The rows of the table are marked "!" where the two sides differ. The caret comes after 29
    // spaces: 14 for "    expected: " and 15 for the characters before column 16.
    const char* expected_lines[] = {
        "Its screen differs from the expected screen.\n",
        "  typed: 5\xE2\x8F\x8E\n",
        "  n: 5                  | n: 5\n",
        "! The average is 82.5   | The average is -278.0\n",
        "  first difference: line 2, column 16\n",
        "    expected: The\xC2\xB7"
        "average\xC2\xB7is\xC2\xB7"
        "82.5\xE2\x8F\x8E\n",
        "                             ^\n",
        "  hint: Do not add the sentinel.\n",
    };
    for (const char* line : expected_lines) {
        // Each line is looked for on its own, so neither their order nor the text between them is
        // checked here.
        EXPECT_NE(report.find(line), std::string::npos) << "no line \"" << line << "\" in\n"
                                                        << report;
    }
}

struct WarnedRow {
    const char* messages;
    // Only the start is compared, so the advice that follows can be reworded without touching the
    // table.
    const char* starts; // what the sentence starts with; "" for none
};

TEST(Words, TellTheCompilersWarningInPlainWordsWithItsLine)
{
    const WarnedRow rows[] = {
        {"t.cpp: In function 'int main()':\n"
         "t.cpp:17:70: warning: 'total' may be used uninitialized [-Wmaybe-uninitialized]\n"
         "t.cpp:9:19: note: 'total' was declared here\n",
         "The compiler warned at line 17: a variable is used before it is given a value"},
        {"t.cpp:9:23: warning: while loop has empty body [-Wempty-body]\n",
         "The compiler warned at line 9: the lines indented under a loop"},
        {"C:\\class\\t.cpp:9:5: warning: this 'while' clause does not guard... "
         "[-Wmisleading-indentation]\n",
         "The compiler warned at line 9: the lines indented under a loop"},
        {"t.cpp:12:16: warning: using the result of an assignment as a condition without "
         "parentheses [-Wparentheses]\n",
         "The compiler warned at line 12: an = inside a test"},
        {"t.cpp:8:20: warning: operation on 'i' may be undefined [-Wsequence-point]\n",
         "The compiler warned at line 8: one statement changes a variable and uses it again"},
        {"t.cpp:3:9: warning: suggest parentheses around '&&' within '||' [-Wparentheses]\n",
         "The compiler warned at line 3: \"suggest parentheses around '&&' within '||'\"."},
        // One that the table does not know, then one that it does: the known one.
        {"t.cpp:5:9: warning: unused variable 'x' [-Wunused-variable]\n"
         "t.cpp:11:20: warning: comparison of integer expressions of different signedness "
         "[-Wsign-compare]\n",
         "The compiler warned at line 11: a signed and an unsigned number"},
        {"t.cpp:5:9: warning: unused variable 'x' [-Wunused-variable]\n",
         "The compiler warned at line 5: \"unused variable 'x'\". Its warnings"},
        {"t.cpp:4:1: error: expected ';' before '}' token\n", ""},
        {"", ""},
    };
    for (const WarnedRow& row : rows) {
        const std::string said = lessoncheck::compiler_warning(row.messages);
        EXPECT_EQ(said.rfind(row.starts, 0), 0U) << row.messages << "\ngave: " << said;
        // Any text starts with an empty string, so the check above cannot fail for these rows.
        // They need this one to show that nothing was said.
        if (*row.starts == '\0') {
            EXPECT_EQ(said, "") << row.messages;
        }
    }
}

// Two failures of one kind: the second in a line, or in full when every
// failure is asked for.
TEST(TextReport, ShowsEveryFailureInFullWhenAsked)
{
    // The submission below keeps pointers to these two, so they must live as long as it is used.
    runner::Case first, second;
    first.name = "first";
    second.name = "second";
    runner::Verdict verdict;
    verdict.kind = Kind::wrong_output;
    verdict.expected = "n: 5\nfive\n";
    verdict.actual = "n: 5\nsix\n";
    verdict.line = 2;
    verdict.column = 1;
    lessoncheck::Submission submission;
    submission.given = "ana.cpp";
    submission.program = "stopmean";
    submission.status = lessoncheck::Status::failed;
    // Both cases share one verdict, so their failures are of the same kind, which is what lets the
    // report shorten the second.
    submission.cases = {{&first, {}, verdict}, {&second, {}, verdict}};
    const std::string in_short = lessoncheck::text_report(submission);
    EXPECT_NE(in_short.find("second (lesson): wrong-output, too\n"), std::string::npos) << in_short;
    // The second flag asks for each failure in full. The default options above leave it off.
    const std::string in_full = lessoncheck::text_report(submission, {false, true});
    EXPECT_EQ(in_full.find(", too"), std::string::npos) << in_full;
    std::size_t differences = 0;
    // Counts how often the phrase occurs, each search starting one character past the last find.
    // Two means that the second failure has its own explanation and not just a line ending in
    // "too".
    for (std::size_t at = in_full.find("first difference: line"); at != std::string::npos;
         at = in_full.find("first difference: line", at + 1)) {
        ++differences;
    }
    EXPECT_EQ(differences, 2U) << in_full;
}

// A hidden case that failed: the learner sees its name, level, points and
// kind, never its screens, typed input or hint; the teacher sees them.
// The last line gives the score of the points of the cases that passed.
TEST(TextReport, HidesAHiddenCaseFromTheLearner)
{
    runner::Case shown_case, hidden_case;
    shown_case.name = "shown";
    shown_case.points = 2;
    hidden_case.name = "secret";
    hidden_case.points = 3;
    hidden_case.hidden = true;
    // The passed verdict is left as it is made: a new Verdict counts as passed.
    runner::Verdict passed, failed;
    failed.kind = Kind::wrong_output;
    failed.expected = "The average is 80.0\n";
    failed.actual = "The average is 80\n";
    failed.line = 1;
    // "The average is 80" is 17 characters long. At column 18 the expected line goes on with a
    // point where the actual one ends.
    failed.column = 18;
    lessoncheck::Submission submission;
    submission.given = "ana.cpp";
    submission.program = "stopmean";
    submission.status = lessoncheck::Status::failed;
    // The points of both cases, 2 and 3. It is set by hand here and must agree with them for the
    // score line to make sense.
    submission.max_score = 5;
    submission.cases = {{&shown_case, {}, passed}, {&hidden_case, {}, failed}};
    const std::string learner = lessoncheck::text_report(submission);
    EXPECT_NE(learner.find("  passed  shown (2 points)\n"), std::string::npos) << learner;
    EXPECT_NE(learner.find("  FAILED  secret (lesson, hidden, 3 points): wrong-output\n"),
              std::string::npos)
        << learner;
    // Both screens hold "80", and nothing else in the report should, so finding it would mean that
    // a screen got through. The other two words are the labels of a hint and of typed input.
    for (const char* secret : {"80", "hint", "typed"}) {
        EXPECT_EQ(learner.find(secret), std::string::npos) << secret << " in\n" << learner;
    }
    // The expected last line is exactly 30 characters long, its line end included. The size is
    // tested first because size() - 30 would wrap round on a shorter report and compare would
    // throw. Only the shown case passed, so the score is its 2 points out of 5.
    EXPECT_TRUE(learner.size() > 30 &&
                learner.compare(learner.size() - 30, 30, "ana.cpp: failed, score 2 of 5\n") == 0)
        << learner;
    // The third flag asks for the teacher's view, which explains the same hidden failure in full.
    const std::string teacher = lessoncheck::text_report(submission, {false, false, true});
    EXPECT_NE(teacher.find("first difference: line 1, column 18"), std::string::npos) << teacher;
}

// A first difference past the 40th line: the table starts later, so that
// it is shown; its lines are cut at 120 characters, and the first
// difference's 120 past its column, as the class page cuts them, and the
// caret stands under the column, past what the marks before it take.
TEST(TextReport, ShowsTheFirstDifferenceOfALongScreen)
{
    runner::Case test_case;
    runner::Verdict verdict;
    verdict.kind = Kind::wrong_output;
    verdict.run = runner::Run::pipe;
    // Lines that differ from each other: a run of one line is one row.
    const auto numbered = [](const std::string& text, int count) {
        std::string lines;
        for (int i = 1; i <= count; ++i) {
            lines += text + " " + std::to_string(i) + "\n";
        }
        return lines;
    };
    const std::string same = numbered("same", 60);
    // 161 lines in all: 60 equal ones, the long one and 100 that only the expected screen has. The
    // long line is 501 characters, an x and 500 of a.
    verdict.expected = same + "x" + repeated("a", 500) + "\n" + numbered("tail", 100);
    verdict.actual = same + "x" + repeated("b", 3000) + "\n";
    verdict.line = 61;
    verdict.column = 2;
    const std::string report = lessoncheck::explain(test_case, verdict, false);
    EXPECT_NE(report.find("  \xE2\x80\xA6 41 earlier lines\n"), std::string::npos) << report;
    // A row of the table holds 120 characters, the x and 119 of a. Of the line's 501 characters
    // 381 are left out.
    EXPECT_NE(report.find("! x" + repeated("a", 119) + " \xE2\x80\xA6 381 more characters"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("    expected: x" + repeated("a", 121) + " \xE2\x80\xA6 380 more characters\n"),
        std::string::npos)
        << report;
    // The same cut on the other side: 3001 characters and a line end, less 122, leave 2880. The
    // caret stands after 15 spaces, 14 for the label and one for the x.
    EXPECT_NE(report.find("    yours:    x" + repeated("b", 121) +
                          " \xE2\x80\xA6 2880 more characters\n               ^\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  \xE2\x80\xA6 80 more lines\n"), std::string::npos);
    std::size_t rows = 0; // the heading's and 40 lines'
    // Each row has one "| " between its two sides, so counting them counts the rows.
    for (std::size_t at = report.find("| "); at != std::string::npos;
         at = report.find("| ", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 41u);

    // The literal is split after \x01 because the a and b are hex digits and would be read as part
    // of the escape.
    verdict.expected = "\x1b[1m\x01"
                       "ab\n";
    verdict.actual = "\x1b[1m\x01"
                     "ac\n";
    verdict.line = 1;
    // The column counts characters of the output itself: ESC, [, 1, m, \x01 and a are six, so b
    // and c meet at the seventh. The caret must be placed by the width of what is shown, which is
    // more.
    verdict.column = 7;
    const std::string marked = lessoncheck::explain(test_case, verdict, false);
    // ␛ takes a column, \x01 four: the caret stands under the c, after nine.
    EXPECT_NE(marked.find("    yours:    \xE2\x90\x9B[1m\\x01ac\xE2\x8F\x8E\n" +
                          std::string(14 + 9, ' ') + "^\n"),
              std::string::npos)
        << marked;
}

struct LineEnd {
    runner::Kind kind;
    runner::Run run;
    std::string expected;
    std::string actual;
    std::size_t line;
    std::size_t column;
    std::string hint_starts;
};

TEST(Words, TellAWindowsLineEndAtTheFirstDifference)
{
    runner::Case test_case;
    // The general hint for the kind. The case has no hints of its own, so this is what is left
    // when the line-end hint does not apply.
    const std::string kind_hint = lessoncheck::kind_info(Kind::wrong_output).hint;
    // The line-end hint needs "\r\n" exactly where the screens part. In the first row "n: 5" takes
    // four columns, and at column 5 the actual text has "\r" where "\n" was expected. A "\r"
    // followed by something else does not count, nor does one that comes after the first
    // difference, as in "sum 6\r\n", where the wrong digit is at column 5. Output-limit keeps its
    // own hint even with a "\r\n" there. A terminal run speaks of the screen, a pipe run of the
    // output.
    const LineEnd rows[] = {
        {Kind::wrong_output, runner::Run::terminal, "n: 5\nsum 5\n", "n: 5\r\nsum 5\r\n", 1, 5,
         "Your screen shows a carriage return (\\r) before the line end: a Windows line end. End "
         "each line with \"\\n\" or std::endl only."},
        {Kind::wrong_output, runner::Run::pipe, "n: sum 5\n", "n: sum 5\r\n", 1, 9,
         "Your output shows a carriage return (\\r) before the line end"},
        {Kind::wrong_output, runner::Run::pipe, "sum 5\n", "sum\r 5\n", 1, 4, kind_hint},
        {Kind::wrong_output, runner::Run::pipe, "sum 5\n", "sum 5\rsum 6\n", 1, 6, kind_hint},
        {Kind::wrong_output, runner::Run::pipe, "sum 5\n", "sum 6\r\n", 1, 5, kind_hint},
        {Kind::output_limit, runner::Run::pipe, "sum 5\n", "sum 5\r\nsum", 1, 6,
         lessoncheck::kind_info(Kind::output_limit).hint},
    };
    for (const LineEnd& row : rows) {
        runner::Verdict verdict;
        verdict.kind = row.kind;
        verdict.run = row.run;
        verdict.expected = row.expected;
        verdict.actual = row.actual;
        verdict.line = row.line;
        verdict.column = row.column;
        // Only the start is compared: a longer text that begins with the expected words passes.
        EXPECT_EQ(lessoncheck::hint(test_case, verdict).rfind(row.hint_starts, 0), 0u)
            << lessoncheck::printable(row.actual) << ": " << lessoncheck::hint(test_case, verdict);
    }
}

// Submissions whose names, compiler messages and screens hold bytes that
// would act on a terminal, or are not UTF-8: no report holds one as it is.
TEST(Reports, HoldNothingThatIsNotPrintable)
{
    runner::Case test_case;
    test_case.name = "three-scores";
    test_case.level = "lesson";
    lessoncheck::Class checked;
    checked.program = "stopmean";
    checked.level = "lesson";
    checked.cases = {test_case};

    lessoncheck::Submission failed;
    // One name with two kinds of trouble: a carriage return, which moves the cursor back to the
    // start of the line, and a byte that is not UTF-8.
    failed.given = "odd\r\xFFname.cpp";
    failed.program = "stopmean";
    failed.status = lessoncheck::Status::failed;
    lessoncheck::CaseResult result;
    // Points into checked.cases, so nothing may be added to that vector from here on: it could
    // move its elements and leave the pointer dangling.
    result.test_case = &checked.cases[0];
    result.verdict.kind = Kind::wrong_output;
    result.verdict.run = runner::Run::terminal;
    result.verdict.expected = "Enter: 5\n";
    // Holds sequences that clear the screen and set the window title, then a byte that is not
    // UTF-8 and a carriage return before the line end.
    result.verdict.actual = "\x1b[2J\x1b]0;title\aEnter: 5\xFF\r\n";
    result.verdict.line = 1;
    result.verdict.column = 1;
    failed.cases = {result};

    lessoncheck::Submission not_compiled;
    // Starts with "=", which a spreadsheet would take as a formula, so the CSV needs its
    // apostrophe as well as the escapes.
    not_compiled.given = "=cmd|' /C calc'!A0.cpp";
    not_compiled.program = "stopmean";
    not_compiled.status = lessoncheck::Status::compile_error;
    not_compiled.compiler_messages = "8 | \"\x1b]0;x\a\xFF\" std::endl;\n";
    not_compiled.problem = "it did not compile";

    lessoncheck::Submission not_started;
    not_started.given = "gone";
    not_started.program = "stopmean";
    not_started.status = lessoncheck::Status::cannot_start;
    not_started.problem = "cannot start /tmp/x\x1b[2J: No such file";
    // The list holds pointers, so the loop changes the three submissions themselves. It must come
    // before they are copied into checked, or the copies would lack the score.
    for (lessoncheck::Submission* each : {&failed, &not_compiled, &not_started}) {
        each->max_score = 1;
    }
    // These are copies, but the case result copied with the failed one still points at
    // checked.cases[0], which is unchanged.
    checked.submissions = {failed, not_compiled, not_started};

    const std::string json = lessoncheck::json_report(checked);
    const std::vector<std::string> reports = {lessoncheck::csv_report(checked),
                                              lessoncheck::html_report(checked),
                                              json,
                                              lessoncheck::text_report(failed),
                                              lessoncheck::text_report(not_compiled),
                                              lessoncheck::text_report(not_started)};
    for (const std::string& report : reports) {
        // printable leaves a text alone only if there is nothing in it to write out. A report that
        // comes back the same therefore holds no raw control byte and no broken UTF-8, wherever
        // the text came from.
        EXPECT_EQ(lessoncheck::printable(report), report) << report;
    }
    // The line end before the name shows that the row starts there, so the name's carriage return
    // did not break it. The fields are the name, status, score, highest score and kind.
    EXPECT_NE(reports[0].find("\nodd\\r\\xFFname.cpp,failed,0,1,wrong-output\n"), std::string::npos)
        << reports[0];
    EXPECT_NE(reports[0].find("\n'=cmd|' /C calc'!A0.cpp,compile-error,0,1,compile-error\n"),
              std::string::npos)
        << reports[0];
    // The escapes are applied twice over: the name's carriage return becomes the text \r, whose
    // backslash JSON doubles. The mark for ESC is ordinary UTF-8 and stays as it is. Submissions
    // without case results still have a kind, and an empty list of cases.
    const char* in_json[] = {
        "{\"submission\": \"odd\\\\r\\\\xFFname.cpp\", \"status\": \"failed\", \"score\": "
        "0, \"max_score\": 1, \"kind\": \"wrong-output\"",
        "\"status\": \"compile-error\", \"score\": 0, \"max_score\": 1, \"problem\": \"it did not "
        "compile\", \"messages\": \"8 | "
        "\\\"\xE2\x90\x9B]0;x\\\\a\\\\xFF\\\" std::endl;\\n\", \"kind\": \"compile-error\", "
        "\"cases\": []}",
        "\"status\": \"cannot-start\", \"score\": 0, \"max_score\": 1, \"problem\": \"cannot start "
        "/tmp/x\xE2\x90\x9B[2J: No such "
        "file\", \"kind\": \"cannot-start\", \"cases\": []}",
    };
    for (const char* part : in_json) {
        EXPECT_NE(json.find(part), std::string::npos) << "no " << part << " in\n" << json;
    }
    // Found after "| ", on the actual side of the table: the screen's own bytes are written out
    // there too.
    EXPECT_NE(reports[3].find("| \xE2\x90\x9B[2J\xE2\x90\x9B]0;title\\aEnter: 5\\xFF\\r\n"),
              std::string::npos)
        << reports[3];
}

// A submission's file name and a case's name that would start a line of
// their own (a forged "passed" line) or turn the text after them around:
// every report shows them on their line, the controls as text.
TEST(Reports, ShowEveryNameOnItsLineWithItsControlsAsText)
{
    runner::Case test_case;
    // U+2066 inside the case's name starts a stretch of text with its own direction, and nothing
    // here ends it.
    test_case.name = "three\xE2\x81\xA6-scores";
    test_case.level = "lesson";
    lessoncheck::Class checked;
    checked.program = "stopmean";
    checked.level = "lesson";
    checked.cases = {test_case};
    lessoncheck::Submission forged;
    // Printed raw, this name would add a line that reads like a passed case and another that reads
    // like a final result, and U+202E would turn round what follows it.
    forged.given = "ann.cpp\n  passed  three-scores\nann.cpp: passed\xE2\x80\xAEppc.cpp";
    forged.program = "stopmean";
    forged.status = lessoncheck::Status::failed;
    forged.max_score = 1;
    lessoncheck::CaseResult result;
    result.test_case = &checked.cases[0];
    result.verdict.kind = Kind::wrong_output;
    result.verdict.expected = "Enter: 5\n";
    result.verdict.actual = "Enter: 6\n";
    forged.cases = {result};
    // Starts as a copy of the forged one, so its name, status, cases and problem have to be
    // replaced. It was not started, so it has no case results.
    lessoncheck::Submission gone = forged;
    gone.given = "bo\u202E.cpp";
    gone.status = lessoncheck::Status::cannot_start;
    gone.cases.clear();
    gone.problem = "there is no file " + lessoncheck::printable_name("bo\n\xE2\x80\x8F.cpp");
    checked.submissions = {forged, gone};
    // The gradescope report is given a class with a single submission. The results in it still
    // point at the cases of checked, which outlives them.
    lessoncheck::Class one = checked;
    one.submissions = {forged};
    const std::vector<std::pair<const char*, std::string>> reports = {
        {"text", lessoncheck::text_report(forged)},
        {"text, not started", lessoncheck::text_report(gone)},
        {"csv", lessoncheck::csv_report(checked)},
        {"html", lessoncheck::html_report(checked)},
        {"json", lessoncheck::json_report(checked)},
        {"junit", lessoncheck::junit_report(checked)},
        {"markdown", lessoncheck::markdown_report(checked)},
        {"gradescope", lessoncheck::gradescope_results(one)},
        {"feedback", lessoncheck::feedback_report(forged, true)},
    };
    for (const auto& report : reports) {
        // Each of these would be in a report only if a name was printed raw: two forged line
        // starts, three direction characters, and the start of the second name with its line end.
        for (const char* raw : {"\n  passed  three", "\nann.cpp: passed", "\xE2\x80\xAE",
                                "\xE2\x81\xA6", "\xE2\x80\x8F", "bo\n"}) {
            EXPECT_EQ(report.second.find(raw), std::string::npos)
                << report.first << " holds " << lessoncheck::printable_name(raw) << ":\n"
                << report.second;
        }
        // A report that simply dropped the name would pass the checks above. Each one must
        // therefore show the override as text; JSON's doubled backslash still contains this
        // string.
        EXPECT_NE(report.second.find("\\u202E"), std::string::npos) << report.first;
    }
    EXPECT_NE(reports[0].second.find("ann.cpp\\n  passed  three-scores\\nann.cpp: "
                                     "passed\\u202Eppc.cpp (stopmean)"),
              std::string::npos)
        << reports[0].second;
}

} // namespace

namespace {

// A crash is told by what the run showed of its cause.
TEST(Words, TellACrashByItsCause)
{
    struct Row {
        std::string last_messages;
        int signal;
        const char* why;
        const char* hint;
    };
#if defined(_WIN32)
    // Windows has no signal to tell: abort ends a program with exit code 3, and a fault ends it
    // with a status code. Those codes are too large for an int as written, so they are cast, and
    // the verdict keeps them in the same field as a signal.
    const int abort_code = 3, division = static_cast<int>(0xC0000094u),
              bad_access = static_cast<int>(0xC0000005u);
#else
    const int abort_code = SIGABRT, division = SIGFPE, bad_access = SIGSEGV;
#endif
    // The first two rows end the same way, by abort, so only the last messages tell an exception
    // from an assert. The last two have no messages and are told apart by the signal or code
    // alone.
    const Row rows[] = {
        {"terminate called after throwing an instance of 'std::invalid_argument'\n"
         "  what():  stod\n",
         abort_code, "an exception was thrown and never caught (what():  stod)",
         "threw an exception"},
        {"stopmean: stopmean.cpp:12: int main(): Assertion `count > 0' failed.\n", abort_code,
         "an assert failed", "An assert in your program"},
        {"", division, "It crashed: the system ended it with", "divided an int by zero"},
        {"", bad_access, "It crashed: the system ended it with", "memory that is not its own"},
    };
    const runner::Case test_case;
    for (const Row& row : rows) {
        runner::Verdict verdict;
        verdict.kind = Kind::crashed;
        verdict.signal = row.signal;
        verdict.last_messages = row.last_messages;
        // why says what happened and hint what to look for. Each row checks both, as parts of
        // longer texts.
        EXPECT_NE(lessoncheck::why(test_case, verdict).find(row.why), std::string::npos)
            << lessoncheck::why(test_case, verdict);
        EXPECT_NE(lessoncheck::hint(test_case, verdict).find(row.hint), std::string::npos)
            << lessoncheck::hint(test_case, verdict);
    }
}

} // namespace

namespace {

// A failed submission with these cases' results.
lessoncheck::Submission submission(std::vector<lessoncheck::CaseResult> cases)
{
    lessoncheck::Submission made;
    made.status = lessoncheck::Status::failed;
    made.cases = std::move(cases);
    return made;
}

// Each submission by the part of its path that tells it from the others.
TEST(ClassSummary, NamesEachSubmissionByWhatTellsItApart)
{
    struct Row {
        std::vector<std::string> given, named;
    };
    // The folders that the paths share at the start are dropped, and so is a file name they all
    // share: ana/stopmean.cpp and bo/stopmean.cpp become ana and bo. Where the ends differ they
    // are kept, as in bo/stopmean.cpp beside ana.cpp. A single path is told by its file name, and
    // a path given twice gets a number, x.cpp (2), so that two rows do not look the same.
    const Row rows[] = {
        {{"/home/t/class/ana/stopmean.cpp", "/home/t/class/bo/stopmean.cpp"}, {"ana", "bo"}},
        {{"ana.cpp", "bo.cpp"}, {"ana.cpp", "bo.cpp"}},
        {{"class/ana.cpp", "class/bo/stopmean.cpp"}, {"ana.cpp", "bo/stopmean.cpp"}},
        {{"/home/t/class/ana/stopmean.cpp"}, {"stopmean.cpp"}},
        {{"class/ana", "class/ana/stopmean.cpp"}, {"ana", "stopmean.cpp"}},
        {{"a/x.cpp", "a/x.cpp"}, {"x.cpp", "x.cpp (2)"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(lessoncheck::short_names(row.given), row.named) << row.given[0];
    }
}

// A hint counts once for each submission that got it, however many of its
// cases did, and with whatever numbers each case tells it; the most
// frequent comes first, and the kinds are counted too.
TEST(ClassSummary, CountsTheClassesMistakes)
{
    runner::Case one, two;
    one.name = "one";
    two.name = "two";
    // The same mistake, told with each case's numbers.
    one.hints = {{"-306.3", false, "Your average is -306.3: the sentinel was added, 4 for 3."}};
    // Differs from the first case's hint in its average and in its counts, written as words here
    // and as digits there. Both must still be counted as one mistake.
    two.hints = {
        {"-459.5", false, "Your average is -459.5: the sentinel was added, three for two."}};
    runner::Verdict added, passed, other;
    added.kind = other.kind = Kind::wrong_output;
    // The first of the case's hints. The verdict named other is given none, so it counts as a
    // wrong output but adds no mistake to the list.
    added.hint = 0;
    lessoncheck::Class checked;
    // The first submission got the hint in both cases and the second in one, so the mistake stands
    // at two submissions, not three. The fourth passed, yet it still counts in the total.
    checked.submissions = {submission({{&one, {}, added}, {&two, {}, added}}),
                           submission({{&one, {}, added}, {&two, {}, passed}}),
                           submission({{&one, {}, other}, {&two, {}, passed}}),
                           submission({{&one, {}, passed}, {&two, {}, passed}})};
    // The helper makes each submission a failed one, so the status of the one that passed is put
    // right here.
    checked.submissions[3].status = lessoncheck::Status::passed;
    lessoncheck::Submission not_compiled;
    not_compiled.status = lessoncheck::Status::compile_error;
    checked.submissions.push_back(not_compiled);
    // lessoncheck's own hints count too: a prompt never flushed, an
    // uncaught exception, the compiler's warning, whatever its line; not
    // wrong-output's own (submission 3's), which names no mistake.
    runner::Verdict unflushed, thrown;
    unflushed.kind = Kind::prompt_not_shown;
    thrown.kind = Kind::crashed;
    thrown.signal = 6;
    thrown.last_messages = "terminate called after throwing an instance of 'std::invalid_argument'";
    // Two submissions that differ only in the line of their warning. They bring the total to 7:
    // four with wrong output or none, one not compiled, and these two.
    for (const char* line : {"4", "12"}) {
        checked.submissions.push_back(submission({{&one, {}, unflushed}, {&two, {}, thrown}}));
        checked.submissions.back().first_warning =
            std::string("The compiler warned at line ") + line + ": a variable is used unset.";
    }
    const std::string text = lessoncheck::mistakes_text(lessoncheck::common_mistakes(checked));
    const std::string thrown_hint = lessoncheck::hint(two, thrown);
    // The four mistakes are equally frequent, so they come in the order of their words. The
    // sentinel's hint is shown without its opening about the average and with a capital, in the
    // first submission's wording. A submission counts under each kind it failed with, so the last
    // two count both as crashed and as prompt-not-shown.
    EXPECT_EQ(text, "common mistakes:\n"
                    "  2 of 7: " +
                        thrown_hint +
                        "\n"
                        "  2 of 7: The compiler warned at line 4: a variable is used unset.\n"
                        "  2 of 7: The sentinel was added, 4 for 3.\n"
                        "  2 of 7: " +
                        lessoncheck::hint(one, unflushed) +
                        "\n"
                        "kinds of failure:\n"
                        "  3 of 7: wrong-output\n"
                        "  2 of 7: crashed\n"
                        "  2 of 7: prompt-not-shown\n"
                        "  1 of 7: compile-error\n");
    // The expected text was built with hint() itself, so the comparison alone would accept any
    // wording. This makes sure that the hint is the one for an exception.
    EXPECT_NE(thrown_hint.find("exception"), std::string::npos) << thrown_hint;
}

// A mistake counts by what it is, not by its words: the prompt written
// without end once the input ended and once a read failed is one mistake,
// and so is a loop that never ends, whether the program read all that was
// typed; each is shown once, worded as the first submission that made it
// got it, and a submission that made it twice counts once.
TEST(ClassSummary, CountsAMistakeOnceWhateverItsWords)
{
    runner::Case ended, failed;
    ended.name = "ended";
    failed.name = "failed";
    // The two cases differ in their last item only: here the input ends with Ctrl-D, in the other
    // an x is typed where a score is asked for.
    ended.typing = {{"Enter a score: ", "80\n"}, {"Enter a score: ", "\x04"}};
    failed.typing = {{"Enter a score: ", "80\n"}, {"Enter a score: ", "x\n"}};
    runner::Verdict flood;
    flood.kind = Kind::output_limit;
    flood.read_all_that_was_typed = true;
    flood.expected = "Enter a score: Enter a score: ";
    // The prompt fifty times over, where two are expected: a loop that goes on asking although it
    // gets nothing more to read.
    for (int i = 0; i < 50; ++i) {
        flood.actual += "Enter a score: ";
    }
    // Copied once the flood is complete, so the two share its expected text. Their kind and output
    // are then changed to those of a program that shows one prompt and runs out of time.
    runner::Verdict busy_read = flood, busy_unread = flood;
    busy_read.kind = busy_unread.kind = Kind::time_limit;
    busy_read.actual = busy_unread.actual = "Enter a score: ";
    busy_unread.read_all_that_was_typed = false;
    const std::string ended_words = lessoncheck::hint(ended, flood);
    const std::string failed_words = lessoncheck::hint(failed, flood);
    const std::string read_words = lessoncheck::hint(ended, busy_read);
    // If the words were the same, counting them as one would prove nothing about mistakes told in
    // different words. Both pairs are therefore checked before they are used.
    ASSERT_NE(ended_words, failed_words);
    ASSERT_NE(read_words, lessoncheck::hint(ended, busy_unread));
    lessoncheck::Class checked;
    // The flood is in the first submission twice and in the second once, which makes two
    // submissions. The endless loop is in the second and the third, worded differently, which
    // makes two as well.
    checked.submissions = {submission({{&ended, {}, flood}, {&failed, {}, flood}}),
                           submission({{&failed, {}, flood}, {&ended, {}, busy_read}}),
                           submission({{&ended, {}, busy_unread}})};
    const lessoncheck::CommonMistakes mistakes = lessoncheck::common_mistakes(checked);
    ASSERT_EQ(mistakes.hints.size(), 2U) << lessoncheck::mistakes_text(mistakes);
    // Two as frequent in the order of their words.
    EXPECT_EQ(mistakes.hints[0].what, read_words);
    // Two submissions, although the third one's wording differs from the one shown.
    EXPECT_EQ(mistakes.hints[0].submissions, 2U);
    EXPECT_EQ(mistakes.hints[1].what, ended_words);
    EXPECT_EQ(mistakes.hints[1].submissions, 2U);
    // Each submission's own mistakes, which the JSON keeps for merge, by key.
    const lessoncheck::OwnMistakes first = lessoncheck::own_mistakes(checked.submissions[0]);
    ASSERT_EQ(first.hints.size(), 1U);
    EXPECT_EQ(first.hints[0].what, ended_words);
}

} // namespace

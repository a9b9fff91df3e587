// What lessoncheck writes, on made-up verdicts: no program is started.
#include "formats.hpp"
#include "kinds.hpp"
#include "text_report.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using runner::Kind;

struct Escape {
    std::string (*format)(const std::string&);
    const char* format_name;
    std::string text;
    std::string written;
};

TEST(Formats, EscapeWhatEachFormatCannotHoldAsItIs)
{
    const Escape rows[] = {
        {lessoncheck::csv_field, "csv", "plain", "plain"},
        {lessoncheck::csv_field, "csv", "a,b", "\"a,b\""},
        {lessoncheck::csv_field, "csv", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {lessoncheck::csv_field, "csv", "two\nlines", "\"two\nlines\""},
        {lessoncheck::csv_field, "csv", "carriage\rreturn", "\"carriage\rreturn\""},
        {lessoncheck::html_text, "html", "<b>&\"x\"</b>", "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"},
        {lessoncheck::json_text, "json", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {lessoncheck::json_text, "json", "line\nend\ttab\x01", "\"line\\nend\\u0009tab\\u0001\""},
    };
    for (const Escape& row : rows) {
        EXPECT_EQ(row.format(row.text), row.written) << row.format_name << ": " << row.text;
    }
}

TEST(Kinds, AreRankedFromTheMostTelling)
{
    EXPECT_EQ(lessoncheck::more_telling(Kind::time_limit, Kind::crashed), Kind::crashed);
    EXPECT_EQ(lessoncheck::more_telling(Kind::wrong_output, Kind::waits_for_input),
              Kind::waits_for_input);
    EXPECT_EQ(lessoncheck::more_telling(Kind::passed, Kind::exit_status), Kind::exit_status);
    EXPECT_EQ(lessoncheck::kind_name(Kind::prompt_not_shown), "prompt-not-shown");
}

// A screen whose last line differs at its 16th character, with the case's
// own hint for that line.
TEST(TextReport, ShowsTheFirstDifferenceAndTheCasesHint)
{
    runner::Case run;
    run.typing = {{"n: ", "5\n"}};
    run.hints = {{"The average is -", false, "Do not add the sentinel."}};
    runner::Verdict verdict;
    verdict.kind = Kind::wrong_output;
    verdict.run = runner::Run::terminal;
    verdict.expected = "n: 5\nThe average is 82.5\n";
    verdict.actual = "n: 5\nThe average is -278.0\n";
    verdict.line = 2;
    verdict.column = 16;
    verdict.hint = 0;
    const std::string report = lessoncheck::explain(run, verdict, false);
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
        EXPECT_NE(report.find(line), std::string::npos) << "no line \"" << line << "\" in\n"
                                                        << report;
    }
}

} // namespace

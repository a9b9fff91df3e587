// Gradescope's results, JUnit XML, Markdown and the feedback reports, on a
// made-up class: no program is started.
#include "formats.hpp"
#include "grade_books.hpp"
#include "reports.hpp"
#include "support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runner::Kind;

using testing_support::count_of;

// A class of three: one that passed, one whose screen holds bytes that
// every format must escape and who failed a hidden case too, and one that
// did not compile.
struct MadeUpClass {
    // The submissions hold the addresses of this class's cases, so the cases must be complete
    // before the submissions are built, and must not be added to or removed afterwards.
    lessoncheck::Class checked;

    MadeUpClass()
    {
        checked.program = "stopmean";
        checked.level = "lesson";
        // The points are 2, 3 and, left at its default, 1 for two-scores: 6 in all.
        runner::Case three, secret, two;
        three.name = "three-scores";
        three.level = "lesson";
        three.points = 2;
        secret.name = "secret";
        secret.level = "lesson";
        secret.points = 3;
        secret.hidden = true;
        // The hint matches the wrong answer given below, so a report that treated the hidden case
        // like the others would have a hint to give away.
        secret.hints = {{"The average is 8", false, "The secret hint."}};
        two.name = "two-scores";
        two.level = "lesson";
        checked.cases = {three, secret, two};

        runner::Verdict passed, odd_screen, secret_failed;
        odd_screen.kind = Kind::wrong_output;
        odd_screen.run = runner::Run::terminal;
        odd_screen.expected = "n: 5\nThe average is 5.0\n";
        // Each part is trouble for some format: the escape sequence for a terminal, <b> for
        // markup, ]]> for XML, the bar and backticks for Markdown. \xFF is not valid UTF-8, while
        // \xEF\xBF\xBE (U+FFFE) is valid UTF-8 but not allowed in XML.
        odd_screen.actual = "n: 5\n\x1b[2J<b>]]>|```\xFF\xEF\xBF\xBE\n";
        odd_screen.line = 2;
        odd_screen.column = 1;
        secret_failed.kind = Kind::wrong_output;
        secret_failed.expected = "The average is 9.0\n";
        secret_failed.actual = "The average is 8.0\n";
        secret_failed.line = 1;
        // "The average is " takes 15 columns, so the 9 and the 8 differ at column 16.
        secret_failed.column = 16;
        secret_failed.hint = 0;

        lessoncheck::Submission ana;
        ana.given = "class/ana/stopmean.cpp";
        ana.program = "stopmean";
        ana.status = lessoncheck::Status::passed;
        // The times add up to 0.25 + 0.25 + 0.5 = 1 second, which the reports are expected to give
        // as 1.000.
        ana.cases = {{&checked.cases[0], {}, passed, 0.25},
                     {&checked.cases[1], {}, passed, 0.25},
                     {&checked.cases[2], {}, passed, 0.5}};

        // The copy keeps the times and the cases' addresses. Only the first two verdicts are
        // replaced below, so two-scores still passes and the score is 1 of 6.
        lessoncheck::Submission bo = ana;
        // The folder's name carries the same kinds of bytes as the screen, since names reach
        // headings, table cells and attributes by other ways than the screens do.
        bo.given = "class/bo|`<]]>\x1b\xFF/stopmean.cpp";
        bo.status = lessoncheck::Status::failed;
        bo.cases[0].verdict = odd_screen;
        bo.cases[1].verdict = secret_failed;

        // Nothing ran, so this submission has no case results: a report that lists its cases must
        // take them from the class.
        lessoncheck::Submission cy;
        cy.given = "class/cy/stopmean.cpp";
        cy.program = "stopmean";
        cy.status = lessoncheck::Status::compile_error;
        cy.compiler_messages = "cy.cpp:3:1: error: expected ';' before '<' ]]> \x1b[1m\n";
        cy.problem = "it did not compile";
        checked.submissions = {ana, bo, cy};
        for (lessoncheck::Submission& each : checked.submissions) {
            // No checker runs here to add up the points, so the sum 2 + 3 + 1 is set by hand and
            // must follow any change to them.
            each.max_score = 6;
        }
    }

    // The class of one of its submissions alone.
    lessoncheck::Class of(std::size_t index) const
    {
        // The copied submission still points to the cases of this object, not to those of the
        // copy, so this object must outlive the class returned.
        lessoncheck::Class alone = checked;
        alone.submissions = {checked.submissions[index]};
        return alone;
    }
};

// What every one of the four must hold: no byte that is not printable
// text, and nothing of a hidden case but its name, kind and points.
void expect_safe_and_hidden(const std::string& written, const char* format)
{
    // Text that is already printable comes back from printable() unchanged, so any difference
    // means that a raw byte got through.
    EXPECT_EQ(lessoncheck::printable(written), written) << format << ":\n" << written;
    // These strings occur in the hidden case alone: the visible case's average is 5.0. New data
    // must keep clear of them, as even a time of 9.000 would contain "9.0".
    for (const char* secret : {"The secret hint", "9.0", "8.0"}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << format << ": " << secret << " in\n"
                                                           << written;
    }
}

TEST(Gradescope, GivesEachCaseItsPointsAndTheLearnersReport)
{
    const MadeUpClass made;
    const std::string bo = lessoncheck::gradescope_results(made.of(1));
    expect_safe_and_hidden(bo, "gradescope");
    // The bytes are made visible first and escaped for JSON second: \xFF becomes the four
    // characters \xFF, whose backslash JSON then doubles, and the literals here double both again.
    // The escape byte becomes the single character U+241B. The hidden case keeps its name, kind
    // and points, but is marked to be shown only after publication.
    const char* parts[] = {
        "{\"score\": 1, \"execution_time\": 1.000, \"output\": \"class/bo|`<]]>"
        "\xE2\x90\x9B\\\\xFF/stopmean.cpp (stopmean): failed, score 1 of 6\\n1 of 3 cases "
        "passed\\n\"",
        "\n  {\"name\": \"three-scores\", \"score\": 0, \"max_score\": 2, \"status\": \"failed\", "
        "\"output\": \"Its screen differs",
        "first difference: line 2, column 1",
        "\n  {\"name\": \"secret\", \"score\": 0, \"max_score\": 3, \"status\": \"failed\", "
        "\"output\": \"secret (hidden, 3 points): wrong-output\\n\", \"visibility\": "
        "\"after_published\"}",
        "\n  {\"name\": \"two-scores\", \"score\": 1, \"max_score\": 1, \"status\": \"passed\", "
        "\"output\": \"passed\\n\", \"visibility\": \"visible\"}\n]}\n",
    };
    for (const char* part : parts) {
        EXPECT_NE(bo.find(part), std::string::npos) << "no " << part << " in\n" << bo;
    }
    // The screen's bytes, made visible.
    EXPECT_NE(bo.find("\xE2\x90\x9B[2J<b>]]>|```\\\\xFF"), std::string::npos) << bo;

    const std::string cy = lessoncheck::gradescope_results(made.of(2));
    expect_safe_and_hidden(cy, "gradescope");
    // The compiler's messages stand in the output of the whole submission, as no case ran that
    // could carry them.
    EXPECT_NE(cy.find("{\"score\": 0, \"execution_time\": 0.000, \"output\": \"class/cy/"
                      "stopmean.cpp (stopmean): compile-error, score 0 of 6\\ncy.cpp:3:1: error: "
                      "expected ';' before '<' ]]> \xE2\x90\x9B[1m\\ncompile-error: it did not "
                      "compile\\nnot checked: it did not compile\\n\""),
              std::string::npos)
        << cy;
    // The total is followed by "execution_time" and not by "max_score", so this counts the three
    // cases alone.
    EXPECT_EQ(count_of(cy, "\"score\": 0, \"max_score\": "), 3U) << cy;
    EXPECT_EQ(count_of(cy, "\"output\": \"not run: it did not compile\\n\""), 3U) << cy;
    // A hidden case stays hidden when it was not run, or its presence would be shown early.
    EXPECT_NE(cy.find("\"max_score\": 3, \"status\": \"failed\", \"output\": \"not run: it did "
                      "not compile\\n\", \"visibility\": \"after_published\""),
              std::string::npos)
        << cy;
}

TEST(JUnit, GivesASuitePerSubmissionAndAFailurePerFailedCase)
{
    const MadeUpClass made;
    const std::string xml = lessoncheck::junit_report(made.checked);
    expect_safe_and_hidden(xml, "junit");
    // ]]> may not stand in XML text, and U+FFFE may not stand in XML at all, though printable()
    // does not have to object to either.
    for (const char* never : {"]]>", "<b>", "\x1b", "\xEF\xBF\xBE"}) {
        EXPECT_EQ(xml.find(never), std::string::npos) << never << " in\n" << xml;
    }
    // The totals are 3 + 3 + 1 = 7 tests, the last being the "compile" test that stands for all of
    // cy's cases; 2 failures, both bo's; 1 error, cy's; and 1 + 1 + 0 = 2 seconds. The suites are
    // named after the folders, since all three files are called stopmean.cpp.
    const char* parts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"lessoncheck stopmean\" "
        "tests=\"7\" failures=\"2\" errors=\"1\" time=\"2.000\">\n",
        "  <testsuite name=\"ana\" tests=\"3\" failures=\"0\" errors=\"0\" skipped=\"0\" "
        "time=\"1.000\">\n    <testcase classname=\"stopmean\" name=\"three-scores\" "
        "time=\"0.250\"/>\n",
        "  <testsuite name=\"bo|`&lt;]]&gt;\xE2\x90\x9B\\xFF\" tests=\"3\" failures=\"2\"",
        "<failure type=\"wrong-output\" message=\"wrong-output: Its screen differs from the "
        "expected screen.\">Its screen differs",
        "\xE2\x90\x9B[2J&lt;b&gt;]]&gt;|```\\xFF\\uFFFE",
        "<testcase classname=\"stopmean\" name=\"secret\" time=\"0.250\">\n      <failure "
        "type=\"wrong-output\" message=\"wrong-output: a hidden case\">secret (hidden, 3 points): "
        "wrong-output\n</failure>\n    </testcase>\n",
        "  <testsuite name=\"cy\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\" "
        "time=\"0.000\">\n    <testcase classname=\"stopmean\" name=\"compile\" time=\"0.000\">\n "
        "     <error type=\"compile-error\" message=\"it did not compile\">cy.cpp:3:1: error: "
        "expected &apos;;&apos; before &apos;&lt;&apos; ]]&gt; \xE2\x90\x9B[1m\n",
        "</testsuite>\n</testsuites>\n",
    };
    for (const char* part : parts) {
        EXPECT_NE(xml.find(part), std::string::npos) << "no " << part << " in\n" << xml;
    }
    // The space after the name keeps closing tags out of the count.
    EXPECT_EQ(count_of(xml, "<testcase "), 7U) << xml;
}

TEST(Markdown, GivesTheClassTableAndWhatFailed)
{
    const MadeUpClass made;
    const std::string markdown = lessoncheck::markdown_report(made.checked);
    expect_safe_and_hidden(markdown, "markdown");
    // In the table and headings the backslash of \xFF is escaped once more, but inside the fence
    // it stands alone, because Markdown takes a code block literally. An unescaped bar in bo's
    // name would split the row into too many cells. The submission that did not compile counts as
    // failed in the summary and still fills each case's column.
    const char* parts[] = {
        "## lessoncheck: stopmean\n\nLevel lesson, 3 cases. Submissions: 1 passed, 2 failed.\n\n",
        "| submission | status | score | three-scores | secret | two-scores |\n"
        "|---|---|---|---|---|---|\n"
        "| ana | passed | 6 of 6 | passed | passed | passed |\n"
        "| bo\\|\\`\\<\\]\\]\\>\xE2\x90\x9B\\\\xFF | failed | 1 of 6 | **wrong-output** | "
        "**wrong-output** | passed |\n"
        "| cy | compile-error | 0 of 6 | compile-error | compile-error | compile-error |\n",
        "\n### bo\\|\\`\\<\\]\\]\\>\xE2\x90\x9B\\\\xFF: failed, score 1 of 6\n\n**three-scores** "
        "(lesson): wrong-output. Its screen differs from the expected screen.\nHint: ",
        // The fence is longer than the screen's run of backticks.
        "\n````text\nfirst difference: line 2, column 1\n  expected: The\xC2\xB7",
        "  yours:    \xE2\x90\x9B[2J<b>]]>|```\\xFF\xEF\xBF\xBE\xE2\x8F\x8E\n",
        "\n**secret** (hidden, 3 points): wrong-output\n",
        "\n### cy: compile-error, score 0 of 6\n\nNot checked: it did not "
        "compile.\n\n```text\ncy.cpp:3:1",
    };
    for (const char* part : parts) {
        EXPECT_NE(markdown.find(part), std::string::npos) << "no " << part << " in\n" << markdown;
    }

    // Many cases: the cases that failed in one column.
    lessoncheck::Class many = made.of(1);
    // Ends at 13 cases by repeating two-scores. The submission keeps its three results, whose
    // addresses lead into made's own cases, so growing this list does not disturb them.
    while (many.cases.size() <= 12) {
        many.cases.push_back(many.cases.back());
    }
    const std::string compact = lessoncheck::markdown_report(many);
    // With one submission there is no other folder to tell it from, so it goes by its file name.
    EXPECT_NE(compact.find("| submission | status | score | failed cases |\n|---|---|---|---|\n| "
                           "stopmean.cpp | failed | 1 of 6 | three-scores "
                           "(wrong-output), secret (wrong-output) |\n"),
              std::string::npos)
        << compact;
}

TEST(Feedback, IsTheLearnersReportWithoutColour)
{
    const MadeUpClass made;
    const std::string bo = lessoncheck::feedback_report(made.checked.submissions[1], false);
    expect_safe_and_hidden(bo, "feedback");
    // The learner is told that a hidden case failed, how, and what it is worth, but not what it
    // expected.
    EXPECT_NE(bo.find("  FAILED  secret (lesson, hidden, 3 points): wrong-output\n"),
              std::string::npos)
        << bo;
    EXPECT_NE(bo.find("first difference: line 2, column 1"), std::string::npos) << bo;
}

TEST(Feedback, NamesEachFileAfterItsSubmission)
{
    struct Row {
        std::vector<std::string> given, named;
    };
    // The name is the part of the path that differs: the folder if the files are named alike, the
    // file name if there is only one, otherwise what follows the common folder with each slash
    // made an underscore. Names that then collide get -2, -3 in the order given, also when only
    // their case differs, since on some file systems one report would overwrite the other.
    const Row rows[] = {
        {{"class/ana/stopmean.cpp", "class/bo/stopmean.cpp"}, {"ana.txt", "bo.txt"}},
        {{"stopmean.cpp"}, {"stopmean.cpp.txt"}},
        {{"class/ana.cpp", "class/bo/stopmean.cpp"}, {"ana.cpp.txt", "bo_stopmean.cpp.txt"}},
        // The same once made safe, or but for the letters' case.
        {{"k/a_b/x.cpp", "k/a/b/x.cpp"}, {"a_b.txt", "a_b-2.txt"}},
        {{"k/Ana/x.cpp", "k/ana/x.cpp", "k/ANA/x.cpp"}, {"Ana.txt", "ana-2.txt", "ANA-3.txt"}},
        {{"k/a\x01\x1b\xFF/x.cpp", "k/b/x.cpp"}, {"a___.txt", "b.txt"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(lessoncheck::feedback_file_names(row.given), row.named) << row.given[0];
    }

    struct Safe {
        std::string name;
        // The rules are chosen by this flag and not by the system the test runs on, so both sets
        // are checked everywhere.
        bool for_windows;
        std::string safe;
    };
    // Windows refuses the punctuation in the second row and reserves device names, with or without
    // an extension and in either case, hence the underscore before con, NUL.cpp and COM1 but not
    // before console. \xC2\x9B is one control character of two bytes and becomes one underscore. A
    // name of dots or no name at all would not name a file, and 300 bytes are cut to 200.
    const Safe safe_rows[] = {
        {"a:b?\"<>|*\\c", false, "a:b?\"<>|*\\c"},
        {"a:b?\"<>|*\\c", true, "a_b_______c"},
        {"caf\xC3\xA9 \xC2\x9B", false, "caf\xC3\xA9 _"},
        {"con", true, "_con"},
        {"NUL.cpp", true, "_NUL.cpp"},
        {"COM1", true, "_COM1"},
        {"COM0", true, "COM0"},
        {"console", true, "console"},
        {"con", false, "con"},
        {"..", false, "_.."},
        {"", false, "_"},
        {std::string(300, 'a'), false, std::string(200, 'a')},
    };
    for (const Safe& row : safe_rows) {
        EXPECT_EQ(lessoncheck::safe_file_name(row.name, row.for_windows), row.safe)
            << row.name << (row.for_windows ? " (Windows)" : "");
    }
}

struct Escape {
    // A plain function pointer, so that formats with different parameters fit one table;
    // format_name identifies it in a failure message.
    std::string (*format)(const std::string&);
    const char* format_name;
    std::string text;
    std::string written;
};

// xml_text takes a second parameter, and a default argument is not part of a function's type, so
// its address would not fit Escape::format.
std::string xml(const std::string& text)
{
    return lessoncheck::xml_text(text);
}

std::string xml_attribute(const std::string& text)
{
    return lessoncheck::xml_text(text, true);
}

// A learner whose program floods one line: every report cuts it, as the
// class page does, and says how much was left out.
TEST(GradeBookFormats, CutALongLineAsTheClassPageDoes)
{
    MadeUpClass made;
    runner::Verdict& flood = made.checked.submissions[1].cases[0].verdict;
    // "The " takes four columns and the expected line goes on with "average", so the first
    // difference is at column 5. The verdict must be changed before of(1) copies the submission.
    flood.actual = "n: 5\nThe " + std::string(2400, 'x') + "\n";
    flood.column = 5;
    const lessoncheck::Class bo = made.of(1);
    const std::pair<const char*, std::string> written[] = {
        {"gradescope", lessoncheck::gradescope_results(bo)},
        {"junit", lessoncheck::junit_report(bo)},
        {"markdown", lessoncheck::markdown_report(bo)},
        {"feedback", lessoncheck::feedback_report(bo.submissions[0], false)},
        {"html", lessoncheck::html_report(bo)},
    };
    for (const auto& [format, text] : written) {
        // Some of the run may be shown around the difference, but nowhere as many as 200 of its
        // 2400 characters in a row.
        EXPECT_EQ(text.find(std::string(200, 'x')), std::string::npos) << format;
        EXPECT_NE(text.find("more characters"), std::string::npos) << format << ":\n" << text;
    }
}

TEST(GradeBookFormats, EscapeWhatEachFormatCannotHoldAsItIs)
{
    // A parser turns a raw line end or tab in an attribute into a space, so only there they are
    // written as &#10; and &#9;. U+FFFD is allowed in XML and stays, unlike its neighbours U+FFFE
    // and U+FFFF. Markdown text puts a space for a line end, which would otherwise end a heading
    // or table row. A code block's fence has at least three backticks and one more than the
    // longest run inside, so four need five, and a last line end is added only where it is
    // lacking.
    const Escape rows[] = {
        {xml, "xml", "<a & 'b' \"c\">", "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;"},
        {xml, "xml", "x]]>y", "x]]&gt;y"},
        {xml, "xml", "\x1b[1m\x01\xFF", "\xE2\x90\x9B[1m\\x01\\xFF"},
        {xml, "xml", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "\\uFFFE\\uFFFF\xEF\xBF\xBD"},
        {xml, "xml", "two\nlines\ttab", "two\nlines\ttab"},
        {xml_attribute, "xml attribute", "two\nlines\ttab", "two&#10;lines&#9;tab"},
        {lessoncheck::markdown_text, "markdown", "a|b `c` *d* _e_",
         "a\\|b \\`c\\` \\*d\\* \\_e\\_"},
        {lessoncheck::markdown_text, "markdown", "[x](y) <b> ~s~ &amp; $x$ #1 \\",
         "\\[x\\](y) \\<b\\> \\~s\\~ \\&amp; \\$x\\$ \\#1 \\\\"},
        {lessoncheck::markdown_text, "markdown", "two\nlines \x1b", "two lines \xE2\x90\x9B"},
        {lessoncheck::markdown_code_block, "code block", "x", "```text\nx\n```\n"},
        {lessoncheck::markdown_code_block, "code block", "a ```` b\n",
         "`````text\na ```` b\n`````\n"},
    };
    for (const Escape& row : rows) {
        EXPECT_EQ(row.format(row.text), row.written) << row.format_name << ": " << row.text;
    }
}

} // namespace

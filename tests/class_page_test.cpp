// The class page, on made-up classes: no program is started.
#include "class_summary.hpp"
#include "grade_books.hpp"
#include "kinds.hpp"
#include "reports.hpp"
#include "support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runner::Kind;

std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

using testing_support::count_of;

runner::Case made_case(const std::string& name, const std::string& level, int points = 1,
                       bool hidden = false)
{
    runner::Case test_case;
    test_case.name = name;
    test_case.level = level;
    test_case.points = points;
    test_case.hidden = hidden;
    test_case.typing = {{"Enter: ", "80\n"}};
    return test_case;
}

runner::Verdict failed_with(Kind kind, const std::string& expected, const std::string& actual)
{
    runner::Verdict verdict;
    verdict.kind = kind;
    verdict.run = runner::Run::terminal;
    verdict.expected = expected;
    verdict.actual = actual;
    const runner::Position at = runner::first_difference(expected, actual);
    verdict.line = at.line;
    verdict.column = at.column;
    return verdict;
}

// A class of three: ana passed all, bo failed the edge case and the hidden
// lesson case, cy did not compile. The cases are given edge first: the page
// puts the lesson's first.
struct ThreeLearners : testing::Test {
    lessoncheck::Class checked;

    void SetUp() override
    {
        checked.program = "stopmean";
        checked.level = "all";
        checked.date = "2026-01-05T09:30:00Z";
        checked.cases = {made_case("word-first", "edge"), made_case("three-scores", "lesson", 3),
                         made_case("secret-scores", "lesson", 5, true)};
        const runner::Verdict passed;
        auto submission = [this](const std::string& given, lessoncheck::Status status,
                                 std::vector<runner::Verdict> verdicts) {
            lessoncheck::Submission made;
            made.given = given;
            made.program = "stopmean";
            made.status = status;
            made.max_score = 9;
            for (std::size_t i = 0; i < verdicts.size(); ++i) {
                made.cases.push_back({&checked.cases[i], {}, verdicts[i]});
            }
            return made;
        };
        checked.submissions = {
            submission("/home/t/class/ana/stopmean.cpp", lessoncheck::Status::passed,
                       {passed, passed, passed}),
            submission("/home/t/class/bo/stopmean.cpp", lessoncheck::Status::failed,
                       {failed_with(Kind::output_limit, "Enter: The average is nan\n",
                                    repeated("Enter: ", 100000)),
                        passed,
                        failed_with(Kind::wrong_output, "Enter: 80\nThe average is 80.0\n",
                                    "Enter: 80\nThe average is <80> & \"more\"\n")}),
            submission("/home/t/class/cy/stopmean.cpp", lessoncheck::Status::compile_error, {}),
        };
        checked.submissions[2].compiler_messages = "stopmean.cpp:3:1: error: expected ';'\n";
    }
};

TEST_F(ThreeLearners, TableHasShortNamesScoresGroupsAndCounts)
{
    const std::string page = lessoncheck::html_report(checked);
    const char* parts[] = {
        // Each submission by its short name, its whole path in the title.
        "<th class=\"who\" scope=\"row\"><a href=\"#s1\" "
        "title=\"/home/t/class/ana/stopmean.cpp\">ana</a></th><td "
        "class=\"score\">9 of 9</td>",
        "title=\"/home/t/class/bo/stopmean.cpp\">bo</a></th><td class=\"score\">3 of 9</td>",
        // The lesson's cases first, then the edge cases.
        "<th class=\"group start\" scope=\"colgroup\" colspan=\"2\">lesson cases</th><th "
        "class=\"group start\" scope=\"colgroup\" colspan=\"1\">edge cases</th>",
        "<span>three-scores (3 points)</span></th><th class=\"case hidden\" scope=\"col\" "
        "title=\"secret-scores (hidden, 5 points), lesson\"><span>secret-scores (hidden, 5 "
        "points)</span></th><th class=\"case start\" scope=\"col\" title=\"word-first, "
        "edge\"><span>word-first</span>",
        // bo's row: passed, wrong output (hidden), output limit, each failure linked.
        "\xE2\x9C\x93</td><td class=\"k f-wrong-output\" title=\"secret-scores: "
        "wrong-output\"><a href=\"#s2-c3\">out</a></td><td class=\"k f-limits start\" "
        "title=\"word-first: output-limit\"><a href=\"#s2-c1\">flood</a></td></tr>",
        // A submission that did not compile has one cell across the cases.
        "colspan=\"3\"><a href=\"#s3\">did not compile</a></td>",
        // The foot: how many passed each case, and how many passed all.
        "<tfoot>\n<tr><th class=\"who\" scope=\"row\">passed</th><td class=\"score\" "
        "title=\"submissions that "
        "passed every case\">1 of 3</td><td class=\"start\" title=\"2 of 3 passed "
        "three-scores\">2/3</td><td title=\"1 of 3 passed secret-scores\">1/3</td><td "
        "class=\"start\" title=\"1 of 3 passed word-first\">1/3</td></tr>",
        // The header: the date, the version, the cases.
        "Checked 2026-01-05T09:30:00Z by lessoncheck ",
        " against all cases: 3 (2 lesson, 1 edge). <strong>1 passed, 1 failed, 1 did not "
        "compile.</strong></p>",
        // The class's mistakes, as the terminal counts them.
        "<li><span class=\"count\">1 of 3</span> <span class=\"k f-not-run\">cc</span> "
        "compile-error</li>",
    };
    for (const char* part : parts) {
        EXPECT_NE(page.find(part), std::string::npos) << "no " << part << " in\n" << page;
    }
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos) << "the page leans on nothing outside it";
}

// The table comes first, after one summary line, in a box of its own that
// scrolls sideways; the lists and how the programs ran (folded) below it.
TEST_F(ThreeLearners, PutsTheTableFirstInABoxOfItsOwn)
{
    checked.sandbox = "Each program ran in a sandbox.";
    const std::string page = lessoncheck::html_report(checked);
    const std::size_t summary = page.find("<p class=\"about\">Checked ");
    const std::size_t box = page.find("<div class=\"scroll\"");
    const std::size_t table = page.find("<table id=\"class\">");
    const std::size_t boxed = page.find("</table>\n</div>");
    const std::size_t lists = page.find("<h2>What the class got wrong</h2>");
    const std::size_t folded =
        page.find("<details class=\"about\"><summary>How the programs were run</summary><p>"
                  "Each program ran in a sandbox.");
    const std::size_t body = page.find("<body>\n<h1>");
    ASSERT_NE(body, std::string::npos) << page;
    EXPECT_EQ(page.find("<p", body + 6), summary) << page;
    EXPECT_EQ(page.find("<", page.find("</p>", summary) + 5), box) << page;
    EXPECT_TRUE(box < table && table < boxed && boxed < lists && lists < folded &&
                folded != std::string::npos)
        << page;
    EXPECT_NE(page.find(".scroll { overflow-x: auto;"), std::string::npos);
}

TEST_F(ThreeLearners, DetailsShowHiddenCasesEscapedAndFloodsCut)
{
    const std::string page = lessoncheck::html_report(checked);
    const std::size_t bo = page.find("<section id=\"s2\">");
    ASSERT_NE(bo, std::string::npos);
    const std::string details = page.substr(bo, page.find("</section>", bo) - bo);
    // The teacher sees the hidden case's screens, escaped.
    EXPECT_NE(details.find("<span class=\"d\">The average is &lt;80&gt; &amp; "
                           "&quot;more&quot;</span>"),
              std::string::npos)
        << details;
    // The flood's one line of 700,000 characters, cut to 120.
    EXPECT_NE(details.find("<span class=\"d\">" + repeated("Enter: ", 17) + "E \xE2\x80\xA6 " +
                           std::to_string(700000 - 120) + " more characters</span>"),
              std::string::npos)
        << details.substr(0, 3000);
    EXPECT_NE(details.find("<details id=\"s2-c1\"><summary>"), std::string::npos);
    EXPECT_NE(details.find("<details id=\"s2-c3\"><summary>"), std::string::npos);
    EXPECT_NE(details.find("first difference: line 2, column 16"), std::string::npos);
    // The compiler's messages of one that did not compile are open.
    EXPECT_NE(page.find("<details open><summary>the compiler's messages</summary><pre>"
                        "stopmean.cpp:3:1: error: expected ';'"),
              std::string::npos);
}

// A learner whose program floods every one of 18 cases with line after line
// of quotes (each written as &quot;, six bytes): the page keeps each screen
// to its lines, with the rest counted, and stays under 100 KB for them.
TEST(ClassPage, StaysSmallHoweverMuchAProgramWrites)
{
    lessoncheck::Class checked;
    checked.program = "stopmean";
    checked.level = "all";
    for (int i = 0; i < 18; ++i) {
        checked.cases.push_back(made_case("case-" + std::to_string(i), i < 12 ? "lesson" : "edge"));
    }
    lessoncheck::Submission flood;
    flood.given = "class/flood/stopmean.cpp";
    flood.program = "stopmean";
    flood.status = lessoncheck::Status::failed;
    flood.max_score = 18;
    // Lines that differ from each other (at their ends): one line many times
    // over would be one line with its count.
    std::string screen;
    for (int i = 100; i < 400; ++i) {
        screen += repeated("\"", 497) + std::to_string(i) + "\n";
    }
    for (const runner::Case& test_case : checked.cases) {
        flood.cases.push_back(
            {&test_case, {}, failed_with(Kind::output_limit, "Enter: 80\n", screen)});
    }
    checked.submissions = {flood};
    const std::string page = lessoncheck::html_report(checked);
    const std::string empty_page = [&checked]() {
        lessoncheck::Class none = checked;
        none.submissions.clear();
        return lessoncheck::html_report(none);
    }();
    EXPECT_LT(page.size() - empty_page.size(), 100U * 1024) << page.size();
    EXPECT_NE(page.find("<pre>" +
                        repeated("<span class=\"d\">" + repeated("&quot;", 120) +
                                     " \xE2\x80\xA6 380 more characters</span>\n",
                                 20) +
                        "\xE2\x80\xA6 280 more lines\n</pre>"),
              std::string::npos);
    // Every case keeps its line in the details, the later ones without
    // their screens.
    EXPECT_EQ(count_of(page, "<details id=\"s1-c"), 18U);
    EXPECT_GT(count_of(page, "Its screens are left out"), 0U);
}

// A line written over and over is one line on the page, with its count, and
// the two screens are lined up: the line after the flood is no difference.
TEST(ClassPage, ShowsALineManyTimesOverOnce)
{
    lessoncheck::Class checked;
    checked.program = "stopmean";
    checked.cases.push_back(made_case("flood", "lesson"));
    lessoncheck::Submission flood;
    flood.given = "class/flood/stopmean.cpp";
    flood.program = "stopmean";
    flood.status = lessoncheck::Status::failed;
    flood.max_score = 1;
    flood.cases.push_back({&checked.cases.front(),
                           {},
                           failed_with(Kind::output_limit, "Enter: 80\nend\n",
                                       "Enter: 80\n" + repeated("y\n", 5000) + "end\n")});
    checked.submissions = {flood};
    const std::string page = lessoncheck::html_report(checked);
    EXPECT_NE(page.find("<span class=\"d\">y  (this line, 5,000 times)</span>\nend\n</pre>"),
              std::string::npos)
        << page;
    EXPECT_EQ(count_of(page, "y\ny\n"), 0U);
}

// Every kind has a family to be coloured by and a short name for a narrow
// cell, and the legend names each.
TEST(ClassPage, ColoursEveryKindByItsFamily)
{
    const std::string page = lessoncheck::html_report({});
    for (const lessoncheck::KindInfo& info : lessoncheck::all_kinds()) {
        const std::string short_name = info.abbreviation;
        std::size_t characters = 0;
        for (const char c : short_name) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_TRUE(characters >= 1 && characters <= 5) << info.name;
        if (info.kind != Kind::passed) {
            EXPECT_NE(page.find(short_name + ": " + info.name), std::string::npos) << info.name;
        }
        EXPECT_NE(page.find(".f-" + lessoncheck::family_key(info.family) + " { background: "),
                  std::string::npos);
    }
    EXPECT_EQ(lessoncheck::kind_info(Kind::missing_line_end).family,
              lessoncheck::Family::whitespace);
    EXPECT_EQ(lessoncheck::kind_info(Kind::waits_for_input).family, lessoncheck::Family::prompts);
    EXPECT_EQ(lessoncheck::kind_info(Kind::time_limit).family, lessoncheck::Family::limits);
}

} // namespace

// Every report names a submission by one rule: the short name of its path
// as given, made printable as it is written. Two paths that differ only in
// a byte that is not UTF-8 and in the text that shows it are two learners
// (the page once made them one name and its "(2)").
TEST(ClassPage, NamesSubmissionsAsTheGradeBooksDo)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a backslash separates folders on Windows, so the second path names another "
                    "folder there";
#endif
    lessoncheck::Class checked;
    checked.program = "stopmean";
    checked.level = "lesson";
    for (const std::string given : {"class/bo\xFF/stopmean.cpp", "class/bo\\xFF/stopmean.cpp"}) {
        lessoncheck::Submission submission;
        submission.given = given;
        submission.program = "stopmean";
        submission.status = lessoncheck::Status::compile_error;
        checked.submissions.push_back(submission);
    }
    const std::string page = lessoncheck::html_report(checked);
    EXPECT_EQ(count_of(page, "<h3>bo\\xFF"), 2U) << page;
    EXPECT_EQ(page.find("(2)"), std::string::npos) << page;
    EXPECT_EQ(lessoncheck::markdown_report(checked).find("(2)"), std::string::npos);
}

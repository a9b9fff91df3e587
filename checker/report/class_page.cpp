// The class page: one HTML file that a teacher opens in any browser, with
// everything inside it (its style too) and no script.
#include "class_summary.hpp"
#include "colour.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "line_alignment.hpp"
#include "reports.hpp"
#include "screen_words.hpp"
#include "shown.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <algorithm>
#include <sstream>

#if !defined(LESSONCHECK_VERSION)
// Stands in when the build does not define the macro, so the page still has something to print as
// its version.
#define LESSONCHECK_VERSION "unknown"
#endif

namespace lessoncheck {

std::string lessoncheck_version()
{
    return LESSONCHECK_VERSION;
}

namespace {

using runner::Kind;
using runner::lines_of;

// The page's style: every colour from colour.hpp.
std::string style()
{
    const PageColours page;
    std::ostringstream css;
    // Long words may break anywhere on the page, but table#class below sets overflow-wrap back to
    // normal, so that narrow columns do not split their text letter by letter.
    css << "body { font-family: system-ui, sans-serif; color: " << page.text
        << "; background: " << page.background
        << "; margin: 1.2em 1.5em; line-height: 1.35; overflow-wrap: anywhere; }\n"
        << "@media (max-width: 600px) { body { margin: 0.8em 0.6em; } }\n"
        << "h1 { font-size: 1.5em; margin: 0 0 0.2em; }\n"
        << "h2 { font-size: 1.2em; margin: 1.4em 0 0.5em; }\n"
        << "h3 { font-size: 1.05em; margin: 1.2em 0 0.3em; }\n"
        << "a { color: " << page.link << "; }\n"
        << ".about { color: " << page.muted << "; margin: 0.2em 0; font-size: 0.9em; }\n"
        << "ul.mistakes { list-style: none; padding: 0; margin: 0.3em 0; max-width: 62em; }\n"
        << "ul.mistakes li { margin: 0.25em 0; padding-left: 4.8em; text-indent: -4.8em; }\n"
        << ".count { display: inline-block; width: 4.4em; text-indent: 0; font-weight: bold; "
           "white-space: nowrap; }\n"
        // On a narrow screen the table scrolls sideways in its own box, not the page.
        << ".scroll { overflow-x: auto; max-width: 100%; margin: 0.6em 0; }\n"
        << "table#class { border-collapse: collapse; font-size: 0.85em; overflow-wrap: normal; }\n"
        << "table#class th, table#class td { border: 1px solid " << page.line
        << "; padding: 0.2em 0.35em; }\n"
        << "table#class thead th { background: " << page.heading << "; font-weight: bold; }\n"
        << "th.group { text-align: center; }\n"
        << "th.case { vertical-align: bottom; padding: 0.4em 0.1em; font-weight: normal; }\n"
        << "th.case span { writing-mode: vertical-rl; transform: rotate(180deg); "
           "white-space: nowrap; display: inline-block; max-height: 17em; overflow: hidden; "
           "text-overflow: ellipsis; }\n"
        << "th.case.hidden span { font-style: italic; }\n"
        << ".start { border-left: 3px solid " << page.muted << " !important; }\n"
        << "tbody th.who, tfoot th.who { font-weight: normal; }\n"
        << "th.who { text-align: left; white-space: nowrap; "
           "max-width: 11em; overflow: hidden; text-overflow: ellipsis; }\n"
        // The names stay in sight while the cases scroll past them.
        << "tbody th.who { position: sticky; left: 0; z-index: 1; background: " << page.background
        << "; }\n"
        << "thead th.who, tfoot th.who { position: sticky; left: 0; z-index: 1; }\n"
        << "td.score { text-align: right; white-space: nowrap; }\n"
        << "td.k { text-align: center; min-width: 2.3em; white-space: nowrap; }\n"
        << "td.k a, span.k a { color: inherit; text-decoration: none; display: block; }\n"
        << "tfoot td, tfoot th { background: " << page.heading
        << "; text-align: center; font-size: 0.95em; }\n"
        << "span.k { display: inline-block; min-width: 2.3em; text-align: center; text-indent: 0; "
           "padding: 0 0.2em; border: 1px solid "
        << page.line << "; font-size: 0.85em; }\n"
        << "ul.legend { list-style: none; padding: 0; font-size: 0.85em; }\n"
        << "ul.legend li { display: inline-block; margin: 0.2em 1.4em 0.2em 0; }\n"
        << ".path { color: " << page.muted << "; font-weight: normal; font-size: 0.85em; }\n"
        << "details { margin: 0.3em 0 0.3em 1em; }\n"
        << "summary { cursor: pointer; }\n"
        << ".screens { display: flex; flex-wrap: wrap; gap: 0 1em; }\n"
        << ".screens > div { flex: 1 1 18em; min-width: 0; }\n"
        << "pre { background: " << page.screen
        << "; padding: 0.4em 0.6em; margin: 0.2em 0; overflow-x: auto; font-size: 0.85em; }\n"
        << "pre .d { background: " << page.differs << "; }\n"
        << ".label { color: " << page.muted << "; font-size: 0.85em; margin: 0.5em 0 0; }\n"
        << ".hint { max-width: 62em; }\n";
    // One rule for each family, under the class name that family_class writes into the cells. A
    // new family has to be added to this list too, or its cells get no colours.
    for (const Family family : {Family::passed, Family::wrong_output, Family::whitespace,
                                Family::prompts, Family::limits, Family::not_run}) {
        const PageColour colour = page_colour(family);
        css << ".f-" << family_key(family) << " { background: " << colour.background
            << "; color: " << colour.text << "; }\n";
    }
    return css.str();
}

// The family and the short name of a name of common_mistakes' kinds: a
// kind's, or for compile-error and cannot-start not_run's.
std::pair<Family, std::string> family_of_name(const std::string& name)
{
    // Looks for an exact match with a kind's full name, the same name that the table's tooltips
    // show.
    for (const KindInfo& info : all_kinds()) {
        if (name == info.name) {
            return {info.family, info.abbreviation};
        }
    }
    // No kind matched, so the name is taken for a status: "compile-error" gives "cc", and whatever
    // else arrives here gives "start".
    return {Family::not_run, name == "compile-error" ? "cc" : "start"};
}

std::string family_class(Family family)
{
    return "f-" + family_key(family);
}

// The case's columns in the table: the lesson's cases, then each other
// level's, each group in the class's order.
struct Group {
    std::string level;
    std::vector<std::size_t> cases; // indexes into the class's cases
};

// Groups the cases by level without moving them: the levels edge, lesson, edge give lesson {1} and
// edge {0, 2}. The indexes still point into `cases`, so they serve to find a case, its result and
// its anchor alike.
std::vector<Group> groups_of(const std::vector<runner::Case>& cases)
{
    // The lesson group is there from the start, so it comes first even when the first case belongs
    // to another level.
    std::vector<Group> groups{{"lesson", {}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.level == cases[i].level; });
        if (group == groups.end()) {
            groups.push_back({cases[i].level, {}});
            // push_back may move the vector's storage, which would leave the old iterator
            // dangling, so it is taken afresh.
            group = groups.end() - 1;
        }
        group->cases.push_back(i);
    }
    // Only the lesson group made in advance can still be empty here, as every other group was made
    // for a case. An empty one would put a heading with colspan 0 in the table.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const Group& g) { return g.cases.empty(); }),
                 groups.end());
    return groups;
}

// One index serves both the class's cases and the submission's results, which therefore have to be
// in the same order. Null means there is no result at that index, as for a submission that never
// ran. The pointer is into the submission and lasts only while its cases are left unchanged.
const CaseResult* result_of(const Submission& submission, std::size_t index)
{
    return !never_ran(submission) && index < submission.cases.size() ? &submission.cases[index]
                                                                     : nullptr;
}

// What a case's heading says besides its name: hidden, and its points
// where they are not the usual one.
std::string case_marks(const runner::Case& test_case)
{
    std::string marks;
    if (test_case.hidden) {
        marks = "hidden";
    }
    if (test_case.points != 1) {
        // The comma goes in only after "hidden", so points alone do not begin with one.
        marks += (marks.empty() ? "" : ", ") + points_text(test_case.points);
    }
    return marks;
}

// Counted from 1: index 0 gives "s1". The table links to this id and details puts it on the
// submission's section, so both have to pass the same index.
std::string anchor(std::size_t submission)
{
    return "s" + std::to_string(submission + 1);
}

// The id of one failed case: submission 0 and case 2 give "s1-c3". The second index is the case's
// place in the class, not its column, because the groups may reorder the columns.
std::string anchor(std::size_t submission, std::size_t run)
{
    return anchor(submission) + "-c" + std::to_string(run + 1);
}

void header(std::ostream& out, const Class& checked)
{
    std::size_t lesson = 0;
    for (const runner::Case& test_case : checked.cases) {
        // Counts the lesson's cases alone; the line printed below calls all the others edge cases,
        // whatever their level's name.
        lesson += test_case.level == "lesson" ? 1U : 0U;
    }
    const std::size_t count = checked.submissions.size();
    out << "<h1>" << html_text(printable_name(checked.program)) << ": " << count << " submission"
        << (count == 1 ? "" : "s") << "</h1>\n<p class=\"about\">";
    if (!checked.date.empty()) {
        out << "Checked " << html_text(checked.date) << " by ";
    }
    else {
        out << "Checked by ";
    }
    out << "lessoncheck " << html_text(lessoncheck_version()) << " against "
        << (checked.level == "all" ? "all cases" : "the lesson's cases") << ": "
        << checked.cases.size() << " (" << lesson << " lesson, " << checked.cases.size() - lesson
        << " edge). ";
    const StatusCounts counts = count_by_status(checked.submissions);
    // Passed and failed are printed even when they are 0, while the two counts after them appear
    // only when there is something to report.
    const std::size_t passed = counts.passed, failed = counts.failed;
    const std::size_t not_compiled = counts.compile_error, not_started = counts.cannot_start;
    out << "<strong>" << passed << " passed, " << failed << " failed";
    if (not_compiled > 0) {
        out << ", " << not_compiled << " did not compile";
    }
    if (not_started > 0) {
        out << ", " << not_started << " could not start";
    }
    out << ".</strong></p>\n";
}

// How the programs were run, folded: the same for every submission.
void how_they_ran(std::ostream& out, const Class& checked)
{
    out << "<details class=\"about\"><summary>How the programs were run</summary><p>"
        << html_text(checked.sandbox) << " " << html_text(checked.terminal) << "</p></details>\n";
}

void mistakes(std::ostream& out, const Class& checked)
{
    out << "<h2>What the class got wrong</h2>\n";
    const CommonMistakes common = common_mistakes(checked);
    // Puts each count beside the shared total that common_mistakes gives, so both lists below are
    // measured against the same number.
    auto count = [&common](const Mistake& mistake) {
        return "<span class=\"count\">" + std::to_string(mistake.submissions) + " of " +
               std::to_string(common.of) + "</span> ";
    };
    // The good news is printed only when both lists are empty; the two blocks after it then write
    // nothing.
    if (common.hints.empty() && common.kinds.empty()) {
        out << "<p>Nothing: every submission passed every case.</p>\n";
    }
    if (!common.hints.empty()) {
        out << "<h3>Common mistakes</h3>\n<ul class=\"mistakes\">\n";
        for (const Mistake& mistake : common.hints) {
            out << "<li>" << count(mistake) << html_text(printable(mistake.what)) << "</li>\n";
        }
        out << "</ul>\n";
    }
    if (!common.kinds.empty()) {
        out << "<h3>Kinds of failure</h3>\n<ul class=\"mistakes\">\n";
        for (const Mistake& mistake : common.kinds) {
            const auto [family, abbreviation] = family_of_name(mistake.what);
            out << "<li>" << count(mistake) << "<span class=\"k " << family_class(family) << "\">"
                << abbreviation << "</span> " << html_text(mistake.what) << "</li>\n";
        }
        out << "</ul>\n";
    }
}

// Writes two heading rows, one row for each submission and a footer with the passes of each case.
// All of them walk the groups in the same order, which is what keeps a column's heading, cells and
// total under one another. `names` must hold one name for each submission, at the same index.
void table(std::ostream& out, const Class& checked, const std::vector<Group>& groups,
           const std::vector<std::string>& names)
{
    // The tabindex lets the scrolling box take the keyboard focus, so it can be scrolled without a
    // mouse; the role and label tell a screen reader what it is.
    out << "<div class=\"scroll\" role=\"region\" aria-label=\"each submission, case by case\" "
           "tabindex=\"0\">\n<table id=\"class\">\n<thead>\n"
        << "<tr><th class=\"who\" rowspan=\"2\" scope=\"col\">submission</th><th rowspan=\"2\" "
           "scope=\"col\">score</th>";
    // The submission and score headings span both rows, so this first row adds only the levels and
    // the second only the case names.
    for (const Group& group : groups) {
        out << "<th class=\"group start\" scope=\"colgroup\" colspan=\"" << group.cases.size()
            << "\">" << html_text(group.level) << " cases</th>";
    }
    out << "</tr>\n<tr>";
    for (const Group& group : groups) {
        for (std::size_t i = 0; i < group.cases.size(); ++i) {
            const runner::Case& test_case = checked.cases[group.cases[i]];
            const std::string marks = case_marks(test_case);
            const std::string shown_name =
                printable_name(test_case.name) + (marks.empty() ? "" : " (" + marks + ")");
            out << "<th class=\"case" << (i == 0 ? " start" : "")
                << (test_case.hidden ? " hidden" : "") << "\" scope=\"col\" title=\""
                << html_text(shown_name) << ", " << html_text(test_case.level) << "\"><span>"
                << html_text(shown_name) << "</span></th>";
        }
    }
    out << "</tr>\n</thead>\n<tbody>\n";
    // The number of case columns over all groups, which is the width of the single cell in the row
    // of a submission that never ran.
    std::size_t columns = 0;
    for (const Group& group : groups) {
        columns += group.cases.size();
    }
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        out << "<tr><th class=\"who\" scope=\"row\"><a href=\"#" << anchor(s) << "\" title=\""
            << html_text(printable_name(submission.given)) << "\">"
            << html_text(printable_name(names[s])) << "</a></th><td class=\"score\">"
            << score(submission) << " of " << submission.max_score << "</td>";
        // There are no results to show, so one cell spans the case columns and links to the
        // submission's section, where the reason stands. The row is closed here, hence the
        // continue.
        if (never_ran(submission)) {
            out << "<td class=\"k start " << family_class(Family::not_run) << "\" colspan=\""
                << columns << "\"><a href=\"#" << anchor(s) << "\">"
                << (submission.status == Status::compile_error ? "did not compile"
                                                               : "could not start")
                << "</a></td></tr>\n";
            continue;
        }
        for (const Group& group : groups) {
            for (std::size_t i = 0; i < group.cases.size(); ++i) {
                const std::size_t c = group.cases[i];
                const CaseResult* result = result_of(submission, c);
                const Kind kind = result != nullptr ? result->verdict.kind : Kind::passed;
                const KindInfo& info = kind_info(kind);
                out << "<td class=\"k " << family_class(info.family) << (i == 0 ? " start" : "")
                    << "\" title=\"" << html_text(printable_name(checked.cases[c].name)) << ": "
                    << info.name << "\">";
                // A passed case gets no link, because details writes no block for it and the
                // anchor would lead nowhere.
                if (kind == Kind::passed) {
                    out << info.abbreviation;
                }
                else {
                    out << "<a href=\"#" << anchor(s, c) << "\">" << info.abbreviation << "</a>";
                }
                out << "</td>";
            }
        }
        out << "</tr>\n";
    }
    const std::size_t count = checked.submissions.size();
    // Submissions with the status passed, so this counts whole submissions, while the cells after
    // it count one case each.
    const std::size_t whole = count_by_status(checked.submissions).passed;
    out << "</tbody>\n<tfoot>\n<tr><th class=\"who\" scope=\"row\">passed</th><td class=\"score\" "
           "title=\"submissions that passed every case\">"
        << whole << " of " << count << "</td>";
    for (const Group& group : groups) {
        for (std::size_t i = 0; i < group.cases.size(); ++i) {
            const std::size_t c = group.cases[i];
            // A submission that never ran has no result and so counts as not passed, yet it stays
            // in the total: with 10 submissions, 2 of them not compiled and the other 8 right, the
            // cell reads 8/10.
            std::size_t passed = 0;
            for (const Submission& submission : checked.submissions) {
                const CaseResult* result = result_of(submission, c);
                passed += result != nullptr && result->verdict.kind == Kind::passed ? 1 : 0;
            }
            out << "<td" << (i == 0 ? " class=\"start\"" : "") << " title=\"" << passed << " of "
                << count << " passed " << html_text(printable_name(checked.cases[c].name)) << "\">"
                << passed << "/" << count << "</td>";
        }
    }
    out << "</tr>\n</tfoot>\n</table>\n</div>\n";
}

void legend(std::ostream& out)
{
    out << "<ul class=\"legend\">\n";
    for (const Family family : {Family::passed, Family::wrong_output, Family::whitespace,
                                Family::prompts, Family::limits}) {
        out << "<li>";
        // The coloured samples are written as the loop finds them, while the list of abbreviations
        // and names is gathered here, since it has to follow the family's name.
        std::string kinds;
        for (const KindInfo& info : all_kinds()) {
            if (info.family == family) {
                out << "<span class=\"k " << family_class(family) << "\">" << info.abbreviation
                    << "</span> ";
                kinds +=
                    std::string(kinds.empty() ? "" : ", ") + info.abbreviation + ": " + info.name;
            }
        }
        out << html_text(family_name(family));
        if (family != Family::passed) {
            out << " (" << html_text(kinds) << ")";
        }
        out << "</li>\n";
    }
    // Written apart from the loop with a blank sample, since the table's cells for this family
    // hold words instead of an abbreviation.
    out << "<li><span class=\"k " << family_class(Family::not_run) << "\">&#160;</span> "
        << html_text(family_name(Family::not_run)) << "</li>\n</ul>\n";
}

// One side of a failed case, as shown_case made it.
void screen(std::ostream& out, const ShownScreen& side)
{
    out << "<div><p class=\"label\">" << side.title << "</p><pre>";
    for (const ShownLine& line : side.lines) {
        // Each line is escaped by itself and the marking tags are added around the result, so they
        // stay markup. The line end is left outside the span, which keeps the highlight to the
        // text of the line.
        out << (line.differs ? "<span class=\"d\">" : "") << html_text(line.text)
            << (line.differs ? "</span>" : "") << "\n";
    }
    out << "</pre></div>\n";
}

// The first difference: its two lines made visible, a caret under its column.
void first_difference(std::ostream& out, const ShownCase& told)
{
    // Lines are counted from 1, so 0 is free to mean that there is no difference to show.
    if (told.line == 0) {
        return;
    }
    out << "<p class=\"label\">first difference: line " << told.line << ", column " << told.column
        << " (\xC2\xB7 is a space, \xE2\x86\x92 a tab, \xE2\x8F\x8E a line end)"
        << "</p><pre>expected: " << html_text(told.expected_line)
        << "\ntheirs:   " << html_text(told.actual_line) << "\n          "
        << std::string(told.caret, ' ') << "^</pre>\n";
}

// A failed case: the line that sums it up, and its details unless
// `in_full` is false.
std::string failed_case(const Submission& submission, const CaseResult& result,
                        const std::string& id, bool in_full)
{
    const runner::Case& test_case = *result.test_case;
    const runner::Verdict& verdict = result.verdict;
    const KindInfo& info = kind_info(verdict.kind);
    std::ostringstream out;
    std::string about = test_case.level;
    const std::string marks = case_marks(test_case);
    about += marks.empty() ? "" : ", " + marks;
    const ShownCase told = shown_case(submission, result);
    // The id is the target of the table's link. It is written in the short form too, so the link
    // works whether or not the screens are there.
    out << "<details id=\"" << id << "\"><summary><span class=\"k " << family_class(info.family)
        << "\">" << info.abbreviation << "</span> <b>" << html_text(printable_name(test_case.name))
        << "</b> (" << html_text(about) << "): " << info.name << ". "
        << html_text(shown(told.why, 4, kMostCharacters)) << "</summary>\n";
    if (in_full) {
        out << "<p class=\"label\">typed: " << html_text(told.typed) << "</p>\n";
        out << "<div class=\"screens\">\n";
        screen(out, told.expected);
        screen(out, told.actual);
        out << "</div>\n";
        first_difference(out, told);
    }
    else {
        // The short form says why the screens are absent, so that a reader does not take them for
        // empty.
        out << "<p class=\"label\">Its screens are left out: this submission's cases already "
               "take "
            << kPageBudget / 1024 << " KB of the page.</p>\n";
    }
    // The hint and the note below do not depend on `in_full`: a case without its screens still
    // gives its advice.
    if (!told.hint.empty()) {
        out << "<p class=\"hint\"><b>hint:</b> " << html_text(shown(told.hint, 8, 1000))
            << "</p>\n";
    }
    const std::string note = refused_starts_note(verdict);
    if (!note.empty()) {
        out << "<p class=\"hint\"><b>note:</b> " << html_text(note) << "</p>\n";
    }
    out << "</details>\n";
    return out.str();
}

// Writes one section for each submission, in the table's order, with the ids that the table links
// to. What comes from the submission as a whole goes first, then a block for each case that did
// not pass.
void details(std::ostream& out, const Class& checked, const std::vector<std::string>& names)
{
    out << "<h2>Details</h2>\n";
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        out << "<section id=\"" << anchor(s) << "\">\n<h3>" << html_text(printable_name(names[s]))
            << " <span class=\"path\">" << html_text(printable_name(submission.given))
            << "</span></h3>\n<p>" << status_name(submission.status) << ", score "
            << score(submission) << " of " << submission.max_score << "</p>\n";
        if (!submission.compiled_with.empty()) {
            out << "<p class=\"label\">compiled with "
                << html_text(shown(submission.compiled_with, 2, kMostCharacters)) << "</p>\n";
        }
        if (!submission.problem.empty()) {
            out << "<p>" << status_name(submission.status) << ": "
                << html_text(shown(submission.problem, 8, kMostCharacters)) << "</p>\n";
        }
        if (!submission.compiler_messages.empty()) {
            // Open from the start when the submission never ran, as there are no case blocks below
            // to read; otherwise the messages stay folded.
            out << "<details" << (never_ran(submission) ? " open" : "")
                << "><summary>the compiler's messages</summary><pre>"
                << html_text(shown(submission.compiler_messages, kPageLines * 2, kPageCharacters))
                << "</pre></details>\n";
        }
        // The bytes of case blocks written for this submission. It starts again at 0 for the next
        // one, so one submission with many failures does not use up another's room. The compiler's
        // messages are not counted.
        std::size_t used = 0;
        for (std::size_t c = 0; c < checked.cases.size(); ++c) {
            const CaseResult* result = result_of(submission, c);
            // Covers both a submission without results, which then gets no case blocks at all, and
            // a case that passed.
            if (result == nullptr || result->verdict.kind == Kind::passed) {
                continue;
            }
            std::string block = failed_case(submission, *result, anchor(s, c), true);
            // The full block is built first and measured. Were the budget 1000 bytes, with 900
            // used, a block of 200 would make 1100 and be replaced by its short form. A later,
            // smaller block may still fit in full, and short forms are written even past the
            // budget, so no failed case is dropped.
            if (used + block.size() > kPageBudget) {
                block = failed_case(submission, *result, anchor(s, c), false);
            }
            used += block.size();
            out << block;
        }
        out << "</section>\n";
    }
}

} // namespace

std::string html_report(const Class& checked)
{
    // The names and groups are worked out once and handed on, so the table and the details call a
    // submission by the same name.
    const std::vector<std::string> names = submission_names(checked);
    const std::vector<Group> groups = groups_of(checked.cases);
    std::ostringstream out;
    // The charset has to be declared, since the page carries raw UTF-8 bytes, such as the marks
    // for spaces and line ends.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        << "<title>lessoncheck: " << html_text(printable_name(checked.program))
        << "</title>\n<style>\n"
        << style() << "</style>\n</head>\n<body>\n";
    // From here the page goes from the whole to the parts: totals, table and its legend, common
    // mistakes, how the programs were run, then each submission's failures.
    header(out, checked);
    table(out, checked, groups, names);
    legend(out);
    mistakes(out, checked);
    how_they_ran(out, checked);
    details(out, checked, names);
    out << "</body>\n</html>\n";
    return out.str();
}

} // namespace lessoncheck

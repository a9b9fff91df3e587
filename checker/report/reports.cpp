/*
 * Writes a checked class as a CSV table and as a JSON document. The CSV has one row a submission
 * and one column a case, for reading at a glance. The JSON also holds what merge_parts in
 * merge.cpp needs to rebuild the class, so its member names, and the rules for when a member is
 * left out, are shared with that reader. It is put together from pieces that are not valid alone:
 * the head opens the list of submissions, and the closing text after the last submission ends it.
 */
#include "reports.hpp"

#include "class_summary.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "shown.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace lessoncheck {

namespace {

// A row of the CSV.
struct CsvRow {
    std::string given; // printable
    std::string status;
    int score = 0;
    int max_score = 0;
    std::vector<std::string> cells; // each case's kind, or the status where none ran
};

// The JSON's head: the class, and its cases in its order.
struct JsonHead {
    // json_report fills these by position. They are all strings, so a changed order would still
    // compile and put values under the wrong names.
    std::string program, level, version, date, sandbox, terminal;
    std::vector<runner::Case> cases;
};

// What ends the list of submissions; the common mistakes follow it.
const std::string kJsonSubmissionsEnd = "\n], ";

// The kind of each case of a submission, in the order of the class's cases;
// the submission's status where it never ran them.
std::string cell(const Submission& submission, std::size_t index)
{
    // A submission that never ran has no results, so each index falls through to its status.
    if (index < submission.cases.size()) {
        return kind_name(submission.cases[index].verdict.kind);
    }
    return status_name(submission.status);
}

// The kind of a whole submission: the most telling of its cases', or, for
// one that never ran them, its status ("compile-error", "cannot-start").
std::string submission_kind(const Submission& submission)
{
    if (never_ran(submission)) {
        return status_name(submission.status);
    }
    // Passed ranks last, so the first failed case replaces it. Wrong-output (7) followed by
    // time-limit (3) ends as time-limit, and passed remains only if no case failed.
    runner::Kind kind = runner::Kind::passed;
    for (const CaseResult& result : submission.cases) {
        kind = more_telling(kind, result.verdict.kind);
    }
    return kind_name(kind);
}

// A number of seconds that reads back as the same double.
std::string seconds_json(double seconds)
{
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two doubles of 64 bits apart; 0.1 is
    // written as 0.10000000000000001. With fewer, a merged class could show slightly different
    // times.
    out << std::setprecision(17) << seconds;
    return out.str();
}

void screen_json(std::ostream& out, const ShownScreen& screen)
{
    out << "{\"title\": " << json_text(screen.title) << ", \"lines\": [";
    for (std::size_t i = 0; i < screen.lines.size(); ++i) {
        // The separator goes before each item but the first, which leaves no trailing comma; JSON
        // does not allow one. The other lists here are written the same way.
        out << (i > 0 ? ", " : "") << "{\"text\": " << json_text(screen.lines[i].text)
            << ", \"differs\": " << (screen.lines[i].differs ? "true" : "false") << "}";
    }
    out << "]}";
}

// What every report shows of a failed case, so that merge shows it alike.
void shown_json(std::ostream& out, const ShownCase& shown)
{
    // An empty hint is left out, and merge reads the missing member back as an empty string. The
    // members below are always written, because merge requires them.
    if (!shown.hint.empty()) {
        out << ", \"hint\": " << json_text(shown.hint);
    }
    out << ", \"why\": " << json_text(shown.why) << ", \"hint_family\": " << json_text(shown.family)
        << ", \"advice\": " << json_text(shown.advice)
        << ", \"report\": " << json_text(shown.report)
        << ", \"difference\": " << json_text(shown.difference)
        << ", \"typed\": " << json_text(shown.typed) << ", \"screens\": [";
    screen_json(out, shown.expected);
    out << ", ";
    screen_json(out, shown.actual);
    out << "]";
    // A line of 0 means that there is no first difference to show; the whole object is then left
    // out, and merge accepts that.
    if (shown.line > 0) {
        out << ", \"first_difference\": {\"line\": " << shown.line
            << ", \"column\": " << shown.column << ", \"caret\": " << shown.caret
            << ", \"expected\": " << json_text(shown.expected_line)
            << ", \"theirs\": " << json_text(shown.actual_line) << "}";
    }
}

std::string csv_header(const std::vector<std::string>& case_names)
{
    std::string header = "submission,status,score,max_score";
    for (const std::string& name : case_names) {
        // Case names are free text and go through csv_field, which the cells of the rows do not
        // need: the kind names hold no comma or quote.
        header += "," + csv_field(printable_name(name));
    }
    return header + "\n";
}

std::string csv_row(const CsvRow& row)
{
    std::string line = csv_field(row.given) + "," + row.status + "," + std::to_string(row.score) +
                       "," + std::to_string(row.max_score);
    for (const std::string& kind : row.cells) {
        line += "," + kind;
    }
    return line + "\n";
}

std::string common_mistakes_json(const CommonMistakes& mistakes,
                                 const std::vector<OwnMistakes>& each)
{
    std::ostringstream out;
    out << "\"common_mistakes\": {\"of\": " << mistakes.of;
    // The pairs hold pointers, so the lists are not copied. The same pointer then tells which list
    // is being written, and so whether an entry's text is called "hint" or "kind".
    for (const auto& [name, list] :
         {std::make_pair("hints", &mistakes.hints), std::make_pair("kinds", &mistakes.kinds)}) {
        out << ", \"" << name << "\": [";
        for (std::size_t i = 0; i < list->size(); ++i) {
            out << (i > 0 ? ", " : "") << "{\"submissions\": " << (*list)[i].submissions << ", \""
                << (list == &mistakes.hints ? "hint" : "kind")
                << "\": " << json_text((*list)[i].what) << "}";
        }
        out << "]";
    }
    // What each submission added, so that the parts of a class merge.
    out << ", \"by_submission\": [";
    // One entry a submission, even where both lists are empty, so that the position in this array
    // is the submission's position in the report.
    for (std::size_t s = 0; s < each.size(); ++s) {
        out << (s > 0 ? ", " : "") << "{\"hints\": [";
        for (std::size_t i = 0; i < each[s].hints.size(); ++i) {
            out << (i > 0 ? ", " : "") << "{\"key\": " << json_text(each[s].hints[i].key)
                << ", \"hint\": " << json_text(each[s].hints[i].what) << "}";
        }
        out << "], \"kinds\": [";
        for (std::size_t i = 0; i < each[s].kinds.size(); ++i) {
            out << (i > 0 ? ", " : "") << json_text(each[s].kinds[i]);
        }
        out << "]}";
    }
    out << "]}";
    return out.str();
}

std::string json_head(const JsonHead& head)
{
    std::ostringstream out;
    out << "{\"program\": " << json_text(head.program) << ", \"level\": " << json_text(head.level)
        << ", \"version\": " << json_text(head.version) << ", \"date\": " << json_text(head.date)
        << ", \"sandbox\": " << json_text(head.sandbox)
        << ", \"terminal\": " << json_text(head.terminal) << ", \"cases\": [";
    // Names alone, for a reader who wants only the columns; merge takes its cases from
    // "case_details" below.
    for (std::size_t i = 0; i < head.cases.size(); ++i) {
        out << (i > 0 ? ", " : "") << json_text(printable_name(head.cases[i].name));
    }
    out << "], \"case_details\": [";
    for (std::size_t i = 0; i < head.cases.size(); ++i) {
        const runner::Case& test_case = head.cases[i];
        out << (i > 0 ? ", " : "") << "{\"case\": " << json_text(printable_name(test_case.name))
            << ", \"level\": " << json_text(test_case.level) << ", \"points\": " << test_case.points
            << ", \"hidden\": " << (test_case.hidden ? "true" : "false") << "}";
    }
    // Left open on purpose: json_report writes the submissions next and then closes the array with
    // kJsonSubmissionsEnd.
    out << "], \"submissions\": [";
    return out.str();
}

} // namespace

std::string csv_report(const Class& checked)
{
    std::vector<std::string> names;
    for (const runner::Case& test_case : checked.cases) {
        names.push_back(test_case.name);
    }
    std::string out = csv_header(names);
    for (const Submission& submission : checked.submissions) {
        CsvRow row{printable_name(submission.given),
                   status_name(submission.status),
                   score(submission),
                   submission.max_score,
                   {}};
        // Runs over the class's cases, not the submission's, so that a row has as many cells as
        // the header. In a class of three cases, a submission that did not compile gets its status
        // three times.
        for (std::size_t i = 0; i < checked.cases.size(); ++i) {
            row.cells.push_back(cell(submission, i));
        }
        out += csv_row(row);
    }
    return out;
}

std::string json_report(const Class& checked)
{
    std::ostringstream out;
    JsonHead head{checked.program, checked.level,    lessoncheck_version(), checked.date,
                  checked.sandbox, checked.terminal, checked.cases};
    out << json_head(head);
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        out << (s > 0 ? ", " : "")
            << "\n  {\"submission\": " << json_text(printable_name(submission.given))
            << ", \"status\": " << json_text(status_name(submission.status))
            << ", \"score\": " << score(submission) << ", \"max_score\": " << submission.max_score;
        // Whole and printable, as each report cuts them its own way.
        for (const auto& [key, text] : {std::make_pair("problem", &submission.problem),
                                        std::make_pair("messages", &submission.compiler_messages),
                                        std::make_pair("compiled_with", &submission.compiled_with),
                                        std::make_pair("first_warning", &submission.first_warning),
                                        std::make_pair("error_words", &submission.error_words)}) {
            // Left out when empty, which merge reads back as empty. The pairs hold pointers here
            // too, as compiler messages can be long.
            if (!text->empty()) {
                out << ", \"" << key << "\": " << json_text(printable(*text));
            }
        }
        // Worked out from the cases for other readers of the JSON; merge does not read it.
        out << ", \"kind\": " << json_text(submission_kind(submission));
        out << ", \"cases\": [";
        for (std::size_t i = 0; i < submission.cases.size(); ++i) {
            const CaseResult& result = submission.cases[i];
            // Of the members up to "seconds", merge takes only the case's name, its kind and the
            // time; level, points and hidden come from the class's own cases.
            out << (i > 0 ? ", " : "")
                << "\n    {\"case\": " << json_text(printable_name(result.test_case->name))
                << ", \"level\": " << json_text(result.test_case->level) << ", \"passed\": "
                << (result.verdict.kind == runner::Kind::passed ? "true" : "false")
                << ", \"kind\": " << json_text(kind_name(result.verdict.kind))
                << ", \"score\": " << case_score(result)
                << ", \"max_score\": " << result.test_case->points
                << ", \"hidden\": " << (result.test_case->hidden ? "true" : "false");
            out << ", \"seconds\": " << seconds_json(result.seconds);
            if (result.verdict.kind != runner::Kind::passed) {
                shown_json(out, shown_case(submission, result));
            }
            // An empty note means that there is nothing to tell, and then the count is left out as
            // well.
            const std::string note = refused_starts_note(result.verdict);
            if (!note.empty()) {
                out << ", \"refused_starts\": " << result.verdict.refused_starts;
                // The count is written for a hidden case too, so that a merge keeps it, but the
                // sentence is not.
                if (!result.test_case->hidden) {
                    out << ", \"note\": " << json_text(note);
                }
            }
            out << "}";
        }
        out << "]}";
    }
    // Worked out once and used twice, for the totals of the class and for the list by submission,
    // so the two rest on the same data.
    std::vector<OwnMistakes> each;
    for (const Submission& submission : checked.submissions) {
        each.push_back(own_mistakes(submission));
    }
    // Closes the array that json_head opened, adds the common mistakes as the last member, and
    // closes the document.
    out << kJsonSubmissionsEnd << common_mistakes_json(common_mistakes_of(each), each) << "}\n";
    return out.str();
}

} // namespace lessoncheck

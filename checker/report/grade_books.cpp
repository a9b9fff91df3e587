/*
 * Turns a graded class into the forms that other tools and the learners read: Gradescope's
 * results, JUnit XML, a Markdown page and feedback texts with their file names. The functions
 * return text and write no files. The class reports have two paths: a submission for which
 * never_ran holds is told by not_run_reason and compile_text, any other case by case. Details of a
 * hidden case are held back wherever these reports describe a case, so a new report must test for
 * it too. Text is escaped where it is put into the output, by the function for that format, and
 * not earlier.
 */
#include "grade_books.hpp"

#include "class_summary.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "shown.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <map>
#include <sstream>

namespace lessoncheck {

namespace {

bool passed(const CaseResult& result)
{
    return result.verdict.kind == runner::Kind::passed;
}

// "it did not compile", "it could not start".
std::string not_run_reason(const Submission& submission)
{
    // Ask this only where never_ran holds: any status but compile_error gets the second text, even
    // a passed one.
    return submission.status == Status::compile_error ? "it did not compile" : "it could not start";
}

std::string seconds_text(double seconds)
{
    // Fixed notation with three decimals, so that a tiny time does not come out with an exponent:
    // 0.5 gives 0.500.
    std::ostringstream out;
    out << std::fixed << std::setprecision(3) << seconds;
    return out.str();
}

// The sum over the cases, not the time the whole run took; 0 where there are none.
double seconds_of(const Submission& submission)
{
    double total = 0;
    for (const CaseResult& result : submission.cases) {
        total += result.seconds;
    }
    return total;
}

// What a hidden case shows the learner: "secret (hidden, 3 points): wrong-output".
std::string hidden_line(const runner::Case& test_case, runner::Kind kind)
{
    return printable_name(test_case.name) + " (hidden, " + points_text(test_case.points) +
           "): " + kind_name(kind) + "\n";
}

// The learner's report of one case: a hidden one by its name, points and
// kind; one that failed explained as at the terminal, without colour.
std::string case_report(const Submission& submission, const CaseResult& result)
{
    // test_case is a pointer here, so the cases it points to must still exist when a report is
    // made.
    const runner::Case& test_case = *result.test_case;
    // Tested before the result, so that a hidden case gives away nothing more when it passes than
    // when it fails.
    if (test_case.hidden) {
        return hidden_line(test_case, result.verdict.kind);
    }
    // Even a passed case can carry a note, which the learner should see beside the result.
    if (passed(result)) {
        const std::string note = refused_starts_note(result.verdict);
        return "passed\n" + (note.empty() ? "" : "note: " + note + "\n");
    }
    return shown_case(submission, result).report;
}

// What the compiler said and why the submission did not run, made printable
// and cut; "" for a submission that ran.
std::string compile_text(const Submission& submission)
{
    std::string text;
    if (!submission.compiled_with.empty()) {
        text += "compiled with " + printable(submission.compiled_with) + "\n";
    }
    const std::string messages = shown(submission.compiler_messages);
    // Each part ends in exactly one added line end where it lacks its own, so the next starts on a
    // new line. empty() is asked first because back() on an empty string is undefined.
    text += messages + (messages.empty() || messages.back() == '\n' ? "" : "\n");
    if (!submission.problem.empty()) {
        const std::string problem = shown(submission.problem);
        text +=
            status_name(submission.status) + ": " + problem + (problem.back() == '\n' ? "" : "\n");
    }
    if (!submission.error_words.empty()) {
        text += submission.error_words + "\n";
    }
    return text;
}

// Counts of a submission's cases.
struct Counts {
    std::size_t passed = 0;
    std::size_t failed = 0;
};

Counts counts_of(const Submission& submission)
{
    Counts counts;
    // The conditional picks the counter to raise, so passed and failed add up to the number of
    // cases.
    for (const CaseResult& result : submission.cases) {
        (passed(result) ? counts.passed : counts.failed) += 1;
    }
    return counts;
}

std::string score_text(const Submission& submission)
{
    return std::to_string(score(submission)) + " of " + std::to_string(submission.max_score);
}

// The number of the first character of `text` from `at`, and its size.
struct Character {
    unsigned long code = 0;
    std::size_t size = 1;
    bool utf8 = false;
};

Character character_at(const std::string& text, std::size_t at)
{
    // at must be within the text. A byte that is not UTF-8 still gets size 1, so a loop that adds
    // the size moves on; the byte 0xFF gives code 255, size 1 and utf8 false.
    const Utf8Character decoded = utf8_at(text, at);
    Character character;
    character.utf8 = decoded.size > 0;
    character.size = character.utf8 ? decoded.size : 1;
    character.code = character.utf8 ? decoded.code : static_cast<unsigned char>(text[at]);
    return character;
}

} // namespace

std::string xml_text(const std::string& text, bool attribute)
{
    // Made printable first and escaped after, so that any &, < or quote in the printable form is
    // escaped as well.
    const std::string shown_text = printable(text);
    std::string escaped;
    for (std::size_t at = 0; at < shown_text.size();) {
        const Character character = character_at(shown_text, at);
        const char c = shown_text[at];
        // These two are valid UTF-8 but not allowed in XML 1.0, not even as a character reference,
        // so they are written out as text.
        if (character.code == 0xFFFE || character.code == 0xFFFF) {
            escaped += character.code == 0xFFFE ? "\\uFFFE" : "\\uFFFF";
        }
        else if (c == '&') {
            escaped += "&amp;";
        }
        else if (c == '<') {
            escaped += "&lt;";
        }
        else if (c == '>') {
            escaped += "&gt;";
        }
        else if (c == '"') {
            escaped += "&quot;";
        }
        else if (c == '\'') {
            escaped += "&apos;";
        }
        else if (attribute && c == '\n') {
            // An XML reader turns a bare line end or tab in an attribute into a space; as a
            // reference it is kept. In an element's text both can stay as they are.
            escaped += "&#10;";
        }
        else if (attribute && c == '\t') {
            escaped += "&#9;";
        }
        else {
            // The whole character is copied at once, matching the step below.
            escaped.append(shown_text, at, character.size);
        }
        at += character.size;
    }
    return escaped;
}

std::string markdown_text(const std::string& text)
{
    // Each of these gets a backslash: "my_file|x" becomes "my\_file\|x", which neither starts
    // emphasis nor ends a table cell.
    const std::string markup = "\\`*_[]<>|~&$#";
    std::string escaped;
    for (const char c : printable(text)) {
        // A table row or a heading ends at the line end, so a name with one in it would break the
        // page's structure.
        if (c == '\n') {
            escaped += ' ';
            continue;
        }
        if (markup.find(c) != std::string::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string markdown_code_block(const std::string& text)
{
    const std::string shown_text = printable(text);
    std::size_t longest = 0;
    // run counts the backticks in a row up to this one and falls to 0 at any other character;
    // longest keeps the highest count.
    for (std::size_t at = 0, run = 0; at < shown_text.size(); ++at) {
        run = shown_text[at] == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // A fence closes only at a run at least as long as itself, so it is made one longer than any
    // inside: a text with three backticks gets a fence of four, a text with none gets three.
    const std::string fence(std::max<std::size_t>(3, longest + 1), '`');
    // The closing fence must start its own line, so a line end is added where the text has none.
    return fence + "text\n" + shown_text +
           (shown_text.empty() || shown_text.back() == '\n' ? "" : "\n") + fence + "\n";
}

std::string safe_file_name(const std::string& name, bool for_windows)
{
    // Common file systems allow 255 bytes in a name, so this leaves room for the "-2.txt" that
    // feedback_file_names may add.
    constexpr std::size_t kMostBytes = 200;
    const std::string refused_on_windows = "\\<>:\"|?*";
    std::string safe;
    for (std::size_t at = 0; at < name.size();) {
        const Character character = character_at(name, at);
        // The ASCII control characters, DEL and the C1 controls up to 0x9F.
        const bool control =
            character.code < 0x20 || (character.code >= 0x7F && character.code < 0xA0);
        // Comparing name[at] alone is enough, as the refused signs are ASCII and no byte of a
        // longer UTF-8 character is.
        const bool refused =
            !character.utf8 || control || name[at] == '/' ||
            (for_windows && refused_on_windows.find(name[at]) != std::string::npos);
        // One _ stands for each refused character, so "a/b" becomes "a_b". Different names can
        // therefore end up the same, which feedback_file_names sorts out.
        const std::string kept = refused ? "_" : name.substr(at, character.size);
        // Checked before adding, so a character of several bytes is kept whole or left out.
        if (safe.size() + kept.size() > kMostBytes) {
            break;
        }
        safe += kept;
        at += character.size;
    }
    // An empty text is no file name, and "." and ".." are directories; they become "_", "_." and
    // "_..".
    if (safe.empty() || safe == "." || safe == "..") {
        safe = "_" + safe;
    }
    if (for_windows) {
        // A device's name stays one with an extension after it, and the
        // part before the first dot is what counts.
        std::string stem = safe.substr(0, safe.find('.'));
        std::transform(stem.begin(), stem.end(), stem.begin(),
                       [](char c) { return static_cast<char>(std::toupper(c)); });
        // "com1.txt" has the stem COM1 and becomes "_com1.txt", while "com10" has five characters
        // and stays as it is.
        const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
                              (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0);
        if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
            safe = "_" + safe;
        }
    }
    return safe;
}

std::vector<std::string> feedback_file_names(const std::vector<std::string>& given)
{
    std::vector<std::string> names;
    // Where a file system ignores case, Ann.txt and ann.txt are one file and the second would
    // overwrite the first. Only whether a key is there counts, not its value.
    std::map<std::string, int> taken; // by the name in lower case
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (const std::string& name : short_names(given)) {
        const std::string stem = safe_file_name(name);
        std::string file = stem + ".txt";
        // A second ann gets ann-2.txt. Numbered names are looked up too, so one that is already in
        // use, by a submission called ann-2 for instance, is passed over.
        for (int number = 2; taken.count(lower(file)) > 0; ++number) {
            file = stem + "-" + std::to_string(number) + ".txt";
        }
        taken[lower(file)] = 1;
        names.push_back(file);
    }
    return names;
}

std::string feedback_report(const Submission& submission, bool every_failure)
{
    return text_report(submission, {false, every_failure, false});
}

std::string gradescope_results(const Class& checked)
{
    std::ostringstream out;
    // front() below needs a submission; without one the result is still complete JSON, with a
    // score of 0.
    if (checked.submissions.empty()) {
        out << "{\"score\": 0, \"output\": \"not checked: lessoncheck was stopped\", \"tests\": "
               "[]}\n";
        return out.str();
    }
    // The result is for a single submission, so any others in the class are not looked at.
    const Submission& submission = checked.submissions.front();
    const Counts counts = counts_of(submission);
    // Put together as plain text; json_text escapes it once, when it is written below.
    std::string summary = printable_name(submission.given) + " (" + checked.program +
                          "): " + status_name(submission.status) + ", score " +
                          score_text(submission) + "\n" + compile_text(submission);
    if (never_ran(submission)) {
        summary += "not checked: " + not_run_reason(submission) + "\n";
    }
    else {
        summary += std::to_string(counts.passed) + " of " +
                   std::to_string(submission.cases.size()) + " cases passed\n";
    }
    out << "{\"score\": " << score(submission)
        << ", \"execution_time\": " << seconds_text(seconds_of(submission))
        << ", \"output\": " << json_text(summary)
        << ", \"output_format\": \"text\", \"test_output_format\": \"text\", \"tests\": [";
    // A submission that never ran gets each case at no score, so that the
    // most it could get is still told.
    const std::string hidden = checked.gradescope_hidden;
    // The comma depends on i, so each list must count from 0, and only one of the two loops below
    // may write tests.
    const auto test = [&out, &hidden](std::size_t i, const runner::Case& test_case, int points,
                                      bool passed_it, const std::string& output) {
        out << (i > 0 ? "," : "") << "\n  {\"name\": " << json_text(printable_name(test_case.name))
            << ", \"score\": " << points << ", \"max_score\": " << test_case.points
            << ", \"status\": \"" << (passed_it ? "passed" : "failed")
            << "\", \"output\": " << json_text(output) << ", \"visibility\": \""
            << (test_case.hidden ? hidden : "visible") << "\"}";
    };
    if (never_ran(submission)) {
        // These come from the class's cases, not from the submission's results, with 0 points each
        // but their full max_score.
        for (std::size_t i = 0; i < checked.cases.size(); ++i) {
            test(i, checked.cases[i], 0, false, "not run: " + not_run_reason(submission) + "\n");
        }
    }
    for (std::size_t i = 0; i < submission.cases.size(); ++i) {
        const CaseResult& result = submission.cases[i];
        test(i, *result.test_case, case_score(result), passed(result),
             case_report(submission, result));
    }
    out << "\n]}\n";
    return out.str();
}

std::string junit_report(const Class& checked)
{
    // names[s] goes with submissions[s], so the two must have the same length and order.
    const std::vector<std::string> names = submission_names(checked);
    // Kept apart from the final text because the opening testsuites tag needs totals that are
    // known only after the loop.
    std::ostringstream suites;
    std::size_t tests = 0, failures = 0, errors = 0;
    double all_seconds = 0;
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        const double seconds = seconds_of(submission);
        all_seconds += seconds;
        const std::string program = xml_text(submission.program, true);
        // Counted as one test with an error, not a failure, so that it does not vanish as an empty
        // suite. With one such submission and another that failed 2 of 5 cases, the totals are 6
        // tests, 2 failures and 1 error.
        if (never_ran(submission)) {
            ++tests;
            ++errors;
            const bool compile = submission.status == Status::compile_error;
            suites << "  <testsuite name=\"" << xml_text(printable_name(names[s]), true)
                   << "\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\" time=\"0.000\">\n"
                   << "    <testcase classname=\"" << program << "\" name=\""
                   << (compile ? "compile" : "start") << "\" time=\"0.000\">\n"
                   << "      <error type=\"" << status_name(submission.status) << "\" message=\""
                   << not_run_reason(submission) << "\">" << xml_text(compile_text(submission))
                   << "</error>\n    </testcase>\n  </testsuite>\n";
            continue;
        }
        const Counts counts = counts_of(submission);
        tests += submission.cases.size();
        failures += counts.failed;
        suites << "  <testsuite name=\"" << xml_text(printable_name(names[s]), true)
               << "\" tests=\"" << submission.cases.size() << "\" failures=\"" << counts.failed
               << "\" errors=\"0\" skipped=\"0\" time=\"" << seconds_text(seconds) << "\">\n";
        for (const CaseResult& result : submission.cases) {
            suites << "    <testcase classname=\"" << program << "\" name=\""
                   << xml_text(printable_name(result.test_case->name), true) << "\" time=\""
                   << seconds_text(result.seconds) << "\"";
            if (passed(result)) {
                suites << "/>\n";
                continue;
            }
            const std::string kind = kind_name(result.verdict.kind);
            // shown_case is not called for a hidden case, so its explanation cannot get into the
            // message; the body comes from case_report, which holds it back too.
            const std::string message =
                kind + ": " +
                (result.test_case->hidden ? "a hidden case" : shown_case(submission, result).why);
            suites << ">\n      <failure type=\"" << kind << "\" message=\""
                   << xml_text(message, true) << "\">" << xml_text(case_report(submission, result))
                   << "</failure>\n    </testcase>\n";
        }
        suites << "  </testsuite>\n";
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"lessoncheck " << xml_text(checked.program, true) << "\" tests=\""
        << tests << "\" failures=\"" << failures << "\" errors=\"" << errors << "\" time=\""
        << seconds_text(all_seconds) << "\">\n"
        << suites.str() << "</testsuites>\n";
    return out.str();
}

std::string markdown_report(const Class& checked)
{
    // Past this many cases the table gives the failed ones in one column.
    constexpr std::size_t kMostCaseColumns = 12;
    const std::vector<std::string> names = submission_names(checked);
    // With 12 cases each still has its own column; from 13 on there is one column for the failed
    // ones.
    const bool compact = checked.cases.size() > kMostCaseColumns;
    // Everything that is not passed counts as failed in the line below, including what did not
    // compile or start.
    const std::size_t submissions_passed = count_by_status(checked.submissions).passed;
    std::ostringstream out;
    out << "## lessoncheck: " << markdown_text(checked.program) << "\n\n"
        << "Level " << markdown_text(checked.level) << ", " << checked.cases.size()
        << " cases. Submissions: " << submissions_passed << " passed, "
        << checked.submissions.size() - submissions_passed << " failed.\n\n"
        << "| submission | status | score |";
    if (compact) {
        out << " failed cases |\n|---|---|---|---|\n";
    }
    else {
        // The rule must have as many cells as the header, so both grow in the same loop: two cases
        // give five.
        std::string rule = "|---|---|---|";
        for (const runner::Case& test_case : checked.cases) {
            out << " " << markdown_text(printable_name(test_case.name)) << " |";
            rule += "---|";
        }
        out << "\n" << rule << "\n";
    }
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        out << "| " << markdown_text(printable_name(names[s])) << " | "
            << status_name(submission.status) << " | " << score_text(submission) << " |";
        if (compact) {
            std::string failed;
            for (const CaseResult& result : submission.cases) {
                if (!passed(result)) {
                    failed += (failed.empty() ? "" : ", ") +
                              markdown_text(printable_name(result.test_case->name)) + " (" +
                              kind_name(result.verdict.kind) + ")";
                }
            }
            // never_ran is asked first: with no failed case to list, such a submission would
            // otherwise read "none", as if all had passed.
            out << " "
                << (never_ran(submission) ? status_name(submission.status)
                    : failed.empty()      ? std::string("none")
                                          : failed)
                << " |\n";
            continue;
        }
        // Goes over the class's cases so that every row has as many cells as the header, with the
        // status in place of a result that is not there. Results must be in the same order as the
        // class's cases.
        for (std::size_t i = 0; i < checked.cases.size(); ++i) {
            if (never_ran(submission) || i >= submission.cases.size()) {
                out << " " << status_name(submission.status) << " |";
                continue;
            }
            const runner::Kind kind = submission.cases[i].verdict.kind;
            out << (kind == runner::Kind::passed ? " passed |" : " **" + kind_name(kind) + "** |");
        }
        out << "\n";
    }
    // A second pass, since the details can only follow the finished table; passed submissions have
    // none.
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        if (submission.status == Status::passed) {
            continue;
        }
        out << "\n### " << markdown_text(printable_name(names[s])) << ": "
            << status_name(submission.status) << ", score " << score_text(submission) << "\n";
        if (never_ran(submission)) {
            out << "\nNot checked: " << not_run_reason(submission) << ".\n\n"
                << markdown_code_block(compile_text(submission));
            continue;
        }
        // The first failure of each kind in full, the others of that kind in a line.
        std::vector<runner::Kind> explained;
        // explained starts empty for each submission. Of three wrong-output cases that are not
        // hidden, the first is told in full and the other two get a line ending in ", too".
        for (const CaseResult& result : submission.cases) {
            if (passed(result)) {
                continue;
            }
            const runner::Case& test_case = *result.test_case;
            const runner::Kind kind = result.verdict.kind;
            // A hidden case is kept out of this branch so that it gets its own line with its
            // points, and it is not added to explained, so it cannot stand in for the full account
            // of a later visible one.
            if (!test_case.hidden &&
                std::find(explained.begin(), explained.end(), kind) != explained.end()) {
                out << "\n**" << markdown_text(printable_name(test_case.name)) << "** ("
                    << markdown_text(test_case.level) << "): " << kind_name(kind) << ", too\n";
                continue;
            }
            if (test_case.hidden) {
                out << "\n**" << markdown_text(printable_name(test_case.name)) << "** (hidden, "
                    << points_text(test_case.points) << "): " << kind_name(result.verdict.kind)
                    << "\n";
                continue;
            }
            explained.push_back(kind);
            const ShownCase told = shown_case(submission, result);
            out << "\n**" << markdown_text(printable_name(test_case.name)) << "** ("
                << markdown_text(test_case.level) << "): " << kind_name(kind) << ". "
                << markdown_text(told.why) << "\n";
            const std::string note = refused_starts_note(result.verdict);
            if (!note.empty()) {
                out << "Note: " << markdown_text(note) << "\n";
            }
            if (!told.hint.empty()) {
                out << "Hint: " << markdown_text(told.hint) << "\n";
            }
            // Its lines as explain indents them, less the indent of the first.
            std::istringstream lines(told.difference);
            std::string difference;
            for (std::string line; std::getline(lines, line);) {
                // The min keeps the start within the line, as substr throws when it is past the
                // end; a line of one character becomes empty.
                difference += line.substr(std::min<std::size_t>(2, line.size())) + "\n";
            }
            // Without this a case that has no difference to show would get an empty code block.
            if (!difference.empty()) {
                out << "\n" << markdown_code_block(difference);
            }
        }
    }
    return out.str();
}

} // namespace lessoncheck

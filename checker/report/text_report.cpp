#include "text_report.hpp"

#include "colour.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "line_alignment.hpp"
#include "screen_words.hpp"
#include "words.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace lessoncheck {

namespace {

using runner::lines_of;

// A line of a screen as the side-by-side table shows it.
std::string row(const std::string& line)
{
    return cut_line(without_line_end(line));
}

// A row's line as the table shows it, with how many times it stands for:
// a line written over and over is shown once, with its count, and so is
// a long line that is one text over and over.
std::string cell(const std::vector<std::string>& lines, std::size_t index, std::size_t times)
{
    if (index == runner::kNoLine) {
        return "";
    }
    const std::string& line = lines[index];
    const Repeated repeated = repeated_text(without_line_end(line));
    std::string shown = row(line);
    if (line.size() > kMostCharacters && repeated.times >= runner::kRepeatedRows) {
        shown = row(repeated.text) + "  (this text, " + count_text(repeated.times) + " times)";
    }
    return times > 1 ? shown + "  (this line, " + count_text(times) + " times)" : shown;
}

// The expected screen (or output) beside the learner's, lined up by the
// lines they share, so that a line missing or added is one row, each row
// that differs marked: at most kMostLines rows, from the first unless that
// would leave out the first difference.
void side_by_side(std::ostream& out, const runner::Verdict& verdict, const Colour& colour)
{
    const std::vector<std::string> expected = lines_of(verdict.expected);
    const std::vector<std::string> actual = lines_of(verdict.actual);
    const std::vector<runner::AlignedRow> rows = runner::align_lines(expected, actual);
    const runner::RowWindow window = runner::rows_to_show(rows, kMostLines);
    const std::size_t first = window.first;
    const std::size_t end = window.end;
    const bool screen = verdict.run == runner::Run::terminal;
    const std::string left_title = screen ? "expected screen" : "expected output";
    const std::string right_title = screen ? "your screen" : "your output";
    std::vector<std::string> left(end - first);
    std::vector<std::string> right(end - first);
    std::size_t column = left_title.size();
    for (std::size_t i = first; i < end; ++i) {
        const runner::AlignedRow& at = rows[i];
        left[i - first] = cell(expected, at.expected, at.expected_times);
        right[i - first] = cell(actual, at.actual, at.actual_times);
        const std::string line = at.expected != runner::kNoLine ? expected[at.expected] : "";
        // A line counts its line end as one column more.
        column = std::max(column,
                          width(left[i - first]) + (line.size() - without_line_end(line).size()));
    }
    column += 2;
    // Lines, not rows: a row of a line many times over is that many lines.
    const auto lines_in = [&rows](std::size_t from, std::size_t to) {
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i) {
            count += std::max(rows[i].expected_times, rows[i].actual_times);
        }
        return count;
    };
    out << "  " << colour.bold << left_title
        << std::string(column - std::min(column, left_title.size()), ' ') << "| " << right_title
        << colour.plain << "\n";
    if (first > 0) {
        const std::size_t earlier = lines_in(0, first);
        out << "  \xE2\x80\xA6 " << earlier << " earlier line" << (earlier == 1 ? "" : "s") << "\n";
    }
    for (std::size_t i = first; i < end; ++i) {
        const std::string& shown_left = left[i - first];
        out << (rows[i].same ? "  " : colour.red + "! " + colour.plain) << shown_left
            << std::string(column - std::min(column, width(shown_left)), ' ') << "| "
            << right[i - first] << "\n";
    }
    if (end < rows.size()) {
        out << "  " << more_lines(lines_in(end, rows.size())) << "\n";
    }
}

// One line of a first difference, made visible and cut past its column.
std::string difference_line(const std::string& line, std::size_t column)
{
    if (line.empty()) {
        return "(nothing)";
    }
    return cut_line(line, difference_characters(column), visible);
}

// The first difference, as difference_text gives it.
void first_difference(std::ostream& out, const runner::Verdict& verdict, const Colour& colour)
{
    if (verdict.line == 0) {
        return;
    }
    out << difference_text(verdict.expected, verdict.actual, {verdict.line, verdict.column},
                           "yours", !colour.plain.empty());
}

} // namespace

std::string visible(const std::string& text)
{
    std::string shown;
    std::string rest; // what is not a space, a tab or a line end: made printable
    for (const char c : text) {
        const char* mark = c == ' '    ? "\xC2\xB7"     // ·
                           : c == '\t' ? "\xE2\x86\x92" // →
                           : c == '\n' ? "\xE2\x8F\x8E" // ⏎
                                       : nullptr;
        if (mark == nullptr) {
            rest += c;
            continue;
        }
        shown += printable(rest) + mark;
        rest.clear();
    }
    return shown + printable(rest);
}

std::string difference_text(const std::string& expected_text, const std::string& actual_text,
                            runner::Position at, const std::string& actual_label, bool colour_on)
{
    const Colour colour(colour_on);
    std::ostringstream out;
    const std::vector<std::string> expected = lines_of(expected_text);
    const std::vector<std::string> actual = lines_of(actual_text);
    const std::size_t index = at.line - 1;
    const std::string left = index < expected.size() ? expected[index] : "";
    const std::string right = index < actual.size() ? actual[index] : "";
    const std::string label =
        actual_label + ":" +
        std::string(std::max<std::size_t>(9, actual_label.size() + 1) - (actual_label.size() + 1),
                    ' ') +
        " ";
    out << "  first difference: line " << at.line << ", column " << at.column << "\n";
    out << "    expected: " << colour.green << difference_line(left, at.column) << colour.plain
        << "\n";
    out << "    " << label << colour.red << difference_line(right, at.column) << colour.plain
        << "\n";
    out << "    " << std::string(label.size(), ' ')
        << std::string(caret_column(right, at.column), ' ') << "^\n";
    out << "    (\xC2\xB7 is a space, \xE2\x86\x92 a tab, \xE2\x8F\x8E a line end)\n";
    return out.str();
}

std::size_t caret_column(const std::string& line, std::size_t column)
{
    std::size_t caret = 0;
    for (std::size_t byte = 0, size = 0; byte < line.size(); byte += size) {
        size = character_size(line, byte);
        if (byte + size > column - 1) {
            break;
        }
        caret += width(visible(line.substr(byte, size)));
    }
    return caret;
}

std::string explain(const runner::Case& test_case, const runner::Verdict& verdict, bool colour_on,
                    const std::string& first_warning)
{
    const Colour colour(colour_on);
    std::ostringstream out;
    out << why(test_case, verdict) << "\n";
    const std::string note = refused_starts_note(verdict);
    if (!note.empty()) {
        out << "  note: " << note << "\n";
    }
    out << "  typed: " << typed_input(test_case) << "\n";
    side_by_side(out, verdict, colour);
    first_difference(out, verdict, colour);
    const std::string advice = hint(test_case, verdict, first_warning);
    if (!advice.empty()) {
        out << "  " << colour.bold << "hint:" << colour.plain << " " << advice << "\n";
    }
    return out.str();
}

std::string first_difference_text(const runner::Verdict& verdict)
{
    std::ostringstream out;
    first_difference(out, verdict, Colour(false));
    return out.str();
}

std::string typed_input(const runner::Case& test_case)
{
    std::string typed;
    for (const runner::Keystrokes& keys : test_case.typing) {
        std::string shown = keys.keys;
        std::string::size_type at = 0;
        while ((at = shown.find('\x04')) != std::string::npos) {
            shown.replace(at, 1, "Ctrl-D");
        }
        typed += (typed.empty() ? "" : " ") + visible(shown);
    }
    return typed.empty() ? "nothing" : typed;
}

std::string points_text(int points)
{
    return std::to_string(points) + (points == 1 ? " point" : " points");
}

std::string text_report(const Submission& submission, const TextOptions& options)
{
    const Colour colour(options.colour);
    std::ostringstream out;
    out << colour.bold << printable_name(submission.given) << colour.plain << " ("
        << submission.program << ")\n";
    if (!submission.compiled_with.empty()) {
        out << "compiled with " << printable(submission.compiled_with) << "\n";
    }
    const std::string messages = shown(submission.compiler_messages);
    out << messages << (messages.empty() || messages.back() == '\n' ? "" : "\n");
    if (!submission.problem.empty()) {
        const std::string problem = shown(submission.problem);
        out << colour.red << status_name(submission.status) << colour.plain << ": " << problem
            << (problem.back() == '\n' ? "" : "\n");
    }
    if (!submission.error_words.empty()) {
        out << submission.error_words << "\n";
    }
    // The first failure of each kind in full; the others of that kind in a
    // line, unless every failure is asked for.
    std::vector<runner::Kind> explained;
    for (const CaseResult& result : submission.cases) {
        const runner::Case& test_case = *result.test_case;
        const runner::Verdict& verdict = result.verdict;
        const bool hide = test_case.hidden && !options.show_hidden;
        // What the line says of the case besides its name: its level where
        // it failed, and whether it is hidden and its points where they differ
        // from the usual one point.
        std::string about = verdict.kind == runner::Kind::passed ? "" : test_case.level;
        for (const std::string& more :
             {test_case.hidden ? std::string("hidden") : std::string(),
              test_case.points != 1 || test_case.hidden ? points_text(test_case.points)
                                                        : std::string()}) {
            about += more.empty() ? "" : (about.empty() ? "" : ", ") + more;
        }
        about = about.empty() ? "" : " (" + about + ")";
        if (verdict.kind == runner::Kind::passed) {
            out << colour.green << "  passed  " << colour.plain << printable_name(test_case.name)
                << about << "\n";
            const std::string note = refused_starts_note(verdict);
            if (!note.empty() && !hide) {
                out << "    note: " << note << "\n";
            }
            continue;
        }
        out << colour.red << "  FAILED  " << colour.plain << printable_name(test_case.name) << about
            << ": " << colour.bold << kind_name(verdict.kind) << colour.plain;
        if (hide) {
            out << "\n";
            continue;
        }
        if (!options.every_failure &&
            std::find(explained.begin(), explained.end(), verdict.kind) != explained.end()) {
            out << ", too\n";
            continue;
        }
        explained.push_back(verdict.kind);
        out << "\n";
        std::istringstream details(
            result.shown ? result.shown->report
                         : explain(test_case, verdict, options.colour, submission.first_warning));
        std::string line;
        while (std::getline(details, line)) {
            out << "    " << line << "\n";
        }
    }
    out << printable_name(submission.given) << ": " << status_name(submission.status) << ", score "
        << score(submission) << " of " << submission.max_score << "\n";
    return out.str();
}

} // namespace lessoncheck

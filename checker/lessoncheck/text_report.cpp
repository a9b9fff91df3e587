#include "text_report.hpp"

#include "colour.hpp"
#include "kinds.hpp"
#include "words.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace lessoncheck {

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        line += c;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::string without_line_end(std::string line)
{
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

// What the case types, as the learner would type it.
std::string typed_input(const runner::Case& run)
{
    std::string typed;
    for (const runner::Keystrokes& keys : run.typing) {
        std::string shown = keys.keys;
        std::string::size_type at = 0;
        while ((at = shown.find('\x04')) != std::string::npos) {
            shown.replace(at, 1, "Ctrl-D");
        }
        typed += (typed.empty() ? "" : " ") + visible(shown);
    }
    return typed.empty() ? "nothing" : typed;
}

// The expected screen (or output) beside the learner's, each line that
// differs marked.
void side_by_side(std::ostream& out, const runner::Verdict& verdict, const Colour& colour)
{
    const std::vector<std::string> expected = lines_of(verdict.expected);
    const std::vector<std::string> actual = lines_of(verdict.actual);
    const bool screen = verdict.run == runner::Run::terminal;
    const std::string left_title = screen ? "expected screen" : "expected output";
    const std::string right_title = screen ? "your screen" : "your output";
    std::size_t width = left_title.size();
    for (const std::string& line : expected) {
        width = std::max(width, line.size());
    }
    width += 2;
    out << "  " << colour.bold << left_title
        << std::string(width - std::min(width, left_title.size()), ' ') << "| " << right_title
        << colour.plain << "\n";
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const bool same = i < expected.size() && i < actual.size() && expected[i] == actual[i];
        const std::string left = without_line_end(i < expected.size() ? expected[i] : "");
        const std::string right = without_line_end(i < actual.size() ? actual[i] : "");
        out << (same ? "  " : colour.red + "! " + colour.plain) << left
            << std::string(width - std::min(width, left.size()), ' ') << "| " << right << "\n";
    }
}

// The first difference, its two lines made visible, a caret under its column.
void first_difference(std::ostream& out, const runner::Verdict& verdict, const Colour& colour)
{
    if (verdict.line == 0) {
        return;
    }
    const std::vector<std::string> expected = lines_of(verdict.expected);
    const std::vector<std::string> actual = lines_of(verdict.actual);
    const std::size_t index = verdict.line - 1;
    const std::string left = index < expected.size() ? expected[index] : "";
    const std::string right = index < actual.size() ? actual[index] : "";
    out << "  first difference: line " << verdict.line << ", column " << verdict.column << "\n";
    out << "    expected: " << colour.green << visible(left.empty() ? "(nothing)" : left)
        << colour.plain << "\n";
    out << "    yours:    " << colour.red << visible(right.empty() ? "(nothing)" : right)
        << colour.plain << "\n";
    // Each visible mark stands for one character, so the caret sits under the column.
    out << "              " << std::string(verdict.column - 1, ' ') << "^\n";
    out << "    (\xC2\xB7 is a space, \xE2\x86\x92 a tab, \xE2\x8F\x8E a line end)\n";
}

} // namespace

std::string visible(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c == ' ') {
            shown += "\xC2\xB7"; // ·
        }
        else if (c == '\t') {
            shown += "\xE2\x86\x92"; // →
        }
        else if (c == '\n') {
            shown += "\xE2\x8F\x8E"; // ⏎
        }
        else if (c == '\r') {
            shown += "\\r";
        }
        else {
            shown += c;
        }
    }
    return shown;
}

std::string explain(const runner::Case& run, const runner::Verdict& verdict, bool colour_on)
{
    const Colour colour(colour_on);
    std::ostringstream out;
    out << why(run, verdict) << "\n";
    out << "  typed: " << typed_input(run) << "\n";
    side_by_side(out, verdict, colour);
    first_difference(out, verdict, colour);
    const std::string advice = hint(run, verdict);
    if (!advice.empty()) {
        out << "  " << colour.bold << "hint:" << colour.plain << " " << advice << "\n";
    }
    return out.str();
}

std::string text_report(const Submission& submission, bool colour_on)
{
    const Colour colour(colour_on);
    std::ostringstream out;
    out << colour.bold << submission.given << colour.plain << " (" << submission.program << ")\n";
    if (!submission.compiled_with.empty()) {
        out << "compiled with " << submission.compiled_with << "\n";
    }
    out << submission.compiler_messages;
    if (!submission.problem.empty()) {
        out << colour.red << status_name(submission.status) << colour.plain << ": "
            << submission.problem << (submission.problem.back() == '\n' ? "" : "\n");
    }
    // The first failure of each kind in full; the others of that kind in a line.
    std::vector<runner::Kind> explained;
    for (const CaseResult& result : submission.cases) {
        const runner::Verdict& verdict = result.verdict;
        if (verdict.kind == runner::Kind::passed) {
            out << colour.green << "  passed  " << colour.plain << result.run->name << "\n";
            continue;
        }
        out << colour.red << "  FAILED  " << colour.plain << result.run->name << " ("
            << result.run->level << "): " << colour.bold << kind_name(verdict.kind) << colour.plain;
        if (std::find(explained.begin(), explained.end(), verdict.kind) != explained.end()) {
            out << ", too\n";
            continue;
        }
        explained.push_back(verdict.kind);
        out << "\n";
        std::istringstream details(explain(*result.run, verdict, colour_on));
        std::string line;
        while (std::getline(details, line)) {
            out << "    " << line << "\n";
        }
    }
    out << submission.given << ": " << status_name(submission.status) << "\n";
    return out.str();
}

} // namespace lessoncheck

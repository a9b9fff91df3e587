/*
 * Turns a failed case into the texts and the two screens a report shows: why it failed, a hint,
 * advice, the expected and actual rows side by side, and the first line that differs. shown_case
 * builds all of this from the case and its verdict, with page_screen called once for each side
 * over the same aligned rows and the same window. keep_shown_cases stores the result in each
 * failed case, and shown_case hands back a stored one before it works anything out anew.
 */
#include "shown.hpp"

#include "formats.hpp"
#include "line_alignment.hpp"
#include "reports.hpp"
#include "screen_words.hpp"
#include "text_report.hpp"
#include "words.hpp"

namespace lessoncheck {

namespace {

using runner::lines_of;

// One side of a failed case: the expected screen (or output) or the
// learner's, as rows [first, end) of the two lined up show it (align_lines:
// a line missing on one side is missing there alone, and a line many times
// over is one line with its count), each line that differs marked.
ShownScreen page_screen(const std::string& title, const std::vector<std::string>& lines,
                        const std::vector<runner::AlignedRow>& rows, bool expected_side,
                        std::size_t first, std::size_t end)
{
    const auto line_of = [expected_side](const runner::AlignedRow& row) {
        return expected_side ? row.expected : row.actual;
    };
    const auto times_of = [expected_side](const runner::AlignedRow& row) {
        return expected_side ? row.expected_times : row.actual_times;
    };
    // Counts real lines on this side, not rows: a row missing here adds 0 and a folded one adds
    // its full count, so rows with 1, none and 5400 copies give 5401.
    const auto lines_in = [&](std::size_t from, std::size_t to) {
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i) {
            count += line_of(rows[i]) == runner::kNoLine ? 0 : times_of(rows[i]);
        }
        return count;
    };
    ShownScreen screen{title, {}};
    const std::size_t earlier = lines_in(0, first);
    if (earlier > 0) {
        screen.lines.push_back({"\xE2\x80\xA6 " + std::to_string(earlier) + " earlier line" +
                                    (earlier == 1 ? "" : "s"),
                                false});
    }
    for (std::size_t i = first; i < end; ++i) {
        const runner::AlignedRow& row = rows[i];
        // A row only the other side has is skipped without a placeholder, so the two screens may
        // differ in length.
        if (line_of(row) == runner::kNoLine) {
            continue;
        }
        const std::size_t times = times_of(row);
        // The row holds an index into `lines`, so the text comes from there; the mark is set where
        // the two sides differ.
        screen.lines.push_back(
            {cut_line(without_line_end(lines[line_of(row)]), kPageCharacters) +
                 (times > 1 ? "  (this line, " + count_text(times) + " times)" : ""),
             !row.same});
    }
    const std::size_t later = lines_in(end, rows.size());
    if (later > 0) {
        screen.lines.push_back({more_lines(later), false});
    }
    if (lines.empty()) {
        screen.lines.push_back({"(nothing)", false});
    }
    return screen;
}

} // namespace

void keep_shown_cases(Class& checked)
{
    for (Submission& submission : checked.submissions) {
        for (CaseResult& result : submission.cases) {
            // A case already filled in is left as it is, so a second call changes nothing.
            if (!result.shown && result.verdict.kind != runner::Kind::passed) {
                result.shown = shown_case(submission, result);
            }
        }
    }
}

ShownCase shown_case(const Submission& submission, const CaseResult& result)
{
    if (result.shown) {
        return *result.shown;
    }
    // Read before the verdict is looked at, so `test_case` must point to a case even for a passed
    // one.
    const runner::Case& test_case = *result.test_case;
    const runner::Verdict& verdict = result.verdict;
    ShownCase shown;
    if (verdict.kind == runner::Kind::passed) {
        return shown;
    }
    shown.why = why(test_case, verdict);
    shown.hint = hint(test_case, verdict, submission.first_warning);
    const Advice advised = advice(test_case, verdict);
    shown.family = advised.family;
    shown.advice = advised.text;
    shown.report = explain(test_case, verdict, false, submission.first_warning);
    shown.difference = first_difference_text(verdict);
    shown.typed = typed_input(test_case);
    const std::vector<std::string> expected = lines_of(verdict.expected);
    const std::vector<std::string> actual = lines_of(verdict.actual);
    // Aligned once for both sides, so that the window's bounds mean the same rows in each.
    const std::vector<runner::AlignedRow> rows = runner::align_lines(expected, actual);
    const runner::RowWindow window = runner::rows_to_show(rows, kPageLines);
    const bool terminal = verdict.run == runner::Run::terminal;
    shown.expected = page_screen(terminal ? "expected screen" : "expected output", expected, rows,
                                 true, window.first, window.end);
    shown.actual = page_screen(terminal ? "their screen" : "their output", actual, rows, false,
                               window.first, window.end);
    if (verdict.line > 0) {
        const std::size_t index = verdict.line - 1;
        const std::string left = index < expected.size() ? expected[index] : "";
        const std::string right = index < actual.size() ? actual[index] : "";
        const std::size_t most = difference_characters(verdict.column);
        auto line = [most](const std::string& text) {
            return text.empty() ? std::string("(nothing)") : cut_line(text, most, visible);
        };
        shown.line = verdict.line;
        shown.column = verdict.column;
        // Worked out from the learner's whole line, before it is cut for display.
        shown.caret = caret_column(right, verdict.column);
        shown.expected_line = line(left);
        shown.actual_line = line(right);
    }
    return shown;
}

} // namespace lessoncheck

// What a learner reads at a terminal: for each case, whether it passed, and
// for one that failed, the typed input, the expected screen beside theirs,
// the first difference and the hint.
#pragma once

#include "case_file.hpp"
#include "judge.hpp"
#include "results.hpp"

#include <string>

namespace lessoncheck {

// One failed case, explained. `colour`: with terminal colours; `first_warning`:
// the compiler's warning in plain words, which leads the hint.
std::string explain(const runner::Case& test_case, const runner::Verdict& verdict, bool colour,
                    const std::string& first_warning = "");

// The first difference alone, as explain shows it: its line and column,
// the two lines made visible and a caret under the column; "" when the
// verdict has none.
std::string first_difference_text(const runner::Verdict& verdict);

struct TextOptions {
    bool colour = false;
    bool every_failure = false; // each failed case in full, not the first of its kind alone
    bool show_hidden = false;   // a hidden case's screens and hint too: for the teacher
};

// The report of one submission: the first failure of each kind in full and
// the others of that kind in a line, or with `every_failure` each in full;
// a hidden case by its name, level, points and kind alone, unless
// `show_hidden`. It ends with the status and the score.
std::string text_report(const Submission& submission, const TextOptions& options = {});

// What a case types, as the learner would type it, made visible: "80⏎ 85⏎";
// "nothing" for a case that types nothing.
std::string typed_input(const runner::Case& test_case);

// "1 point", "3 points".
std::string points_text(int points);

// The first difference of `actual` from `expected`, at `at` (its line and
// column, runner::first_difference), as a report shows it: the expected
// line and the other under `actual_label` ("yours"), both made visible, a
// caret under its column.
std::string difference_text(const std::string& expected, const std::string& actual,
                            runner::Position at, const std::string& actual_label, bool colour);

// Where a caret stands under byte `column` (from 1) of `line` once it is
// made visible: past the columns that the characters before it take.
std::size_t caret_column(const std::string& line, std::size_t column);

// `text` with spaces, tabs and line ends made visible (· → ⏎), and the
// rest printable (formats.hpp).
std::string visible(const std::string& text);

} // namespace lessoncheck

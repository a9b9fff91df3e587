// Two screens lined up line by line along their longest common subsequence
// of lines, so that a line missing or added is one row, not every later row
// a difference. A run of one line many times over (a flood) is one row with
// its count. Structured facts only: the words for them are lessoncheck's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runner {

// An index that names no line.
inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// A run of the same line at least this long is one row.
inline constexpr std::size_t kRepeatedRows = 3;

// One row: a line of each screen (the same, or the two that differ there),
// or a line of one alone; with how many times over each stands, the same
// line each time.
struct AlignedRow {
    std::size_t expected = kNoLine; // the line's index in the expected lines
    std::size_t actual = kNoLine;
    std::size_t expected_times = 0; // 0 where `expected` is kNoLine
    std::size_t actual_times = 0;
    bool same = false; // both lines there, the same, as often
};

// The rows of `expected` beside `actual` (each as lines_of gives them), in
// order. Past a size where the subsequence would cost too much, the lines
// between the common first and last lines are paired in order.
std::vector<AlignedRow> align_lines(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual);

// The rows to show of `rows`, at most `most` of them: [first, end), from
// the first row unless that would leave out the first row that differs,
// which then stands in the window's middle.
struct RowWindow {
    std::size_t first = 0;
    std::size_t end = 0;
};
RowWindow rows_to_show(const std::vector<AlignedRow>& rows, std::size_t most);

// Where in `actual` (bytes from its start) the first run of rows that are
// not the same lies; begin == end where it is lines of the expected screen
// only, missing at `begin`. {npos, npos} when the two are the same.
struct Span {
    std::size_t begin = std::string::npos;
    std::size_t end = std::string::npos;
};
Span first_changed_span(const std::string& expected, const std::string& actual);

} // namespace runner

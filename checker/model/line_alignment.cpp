#include "line_alignment.hpp"

#include "judge.hpp"

#include <algorithm>
#include <cstdint>

namespace runner {

namespace {

// The most cells of the subsequence's table: a case's screen is a few
// dozen lines, a flood is a run that counts as one.
constexpr std::size_t kMostCells = 1u << 20;

// Consecutive equal lines, as one.
struct LineRun {
    std::size_t first = 0;
    std::size_t count = 0;
};

std::vector<LineRun> runs_of(const std::vector<std::string>& lines)
{
    std::vector<LineRun> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!runs.empty() && lines[runs.back().first] == lines[i]) {
            ++runs.back().count;
        }
        else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

// A step of the walk along the subsequence: a run of each that is the same
// line, or a run of one side alone.
struct Step {
    std::size_t expected = kNoLine; // index into the runs
    std::size_t actual = kNoLine;
};

// The runs' longest common subsequence, as steps in order: the common first
// and last runs taken off, the rest by the table where it is small enough,
// else paired in order.
std::vector<Step> walk(const std::vector<std::string>& left, const std::vector<LineRun>& a,
                       const std::vector<std::string>& right, const std::vector<LineRun>& b)
{
    const auto same = [&](std::size_t i, std::size_t j) {
        return left[a[i].first] == right[b[j].first];
    };
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same(head, head)) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           same(a.size() - 1 - tail, b.size() - 1 - tail)) {
        ++tail;
    }
    std::vector<Step> steps;
    for (std::size_t i = 0; i < head; ++i) {
        steps.push_back({i, i});
    }
    const std::size_t n = a.size() - head - tail;
    const std::size_t m = b.size() - head - tail;
    if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMostCells) {
        // longest[i][j]: of the runs from head + i and head + j on.
        std::vector<std::uint32_t> longest((n + 1) * (m + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
            return longest[i * (m + 1) + j];
        };
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                at(i, j) = same(head + i, head + j) ? at(i + 1, j + 1) + 1
                                                    : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && same(head + i, head + j) && at(i, j) == at(i + 1, j + 1) + 1) {
                steps.push_back({head + i++, head + j++});
            }
            else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
                steps.push_back({head + i++, kNoLine});
            }
            else {
                steps.push_back({kNoLine, head + j++});
            }
        }
    }
    else {
        for (std::size_t i = 0; i < n; ++i) {
            steps.push_back({head + i, kNoLine});
        }
        for (std::size_t j = 0; j < m; ++j) {
            steps.push_back({kNoLine, head + j});
        }
    }
    for (std::size_t i = tail; i-- > 0;) {
        steps.push_back({a.size() - 1 - i, b.size() - 1 - i});
    }
    return steps;
}

// A run's lines as rows of one side: one row where it is long, else one each.
std::vector<AlignedRow> rows_of(const LineRun& run, std::size_t skip, bool expected)
{
    std::vector<AlignedRow> rows;
    const std::size_t count = run.count - skip;
    const std::size_t first = run.first + skip;
    const std::size_t each = count >= kRepeatedRows ? count : 1;
    for (std::size_t i = 0; i < count; i += each) {
        AlignedRow row;
        (expected ? row.expected : row.actual) = first + i;
        (expected ? row.expected_times : row.actual_times) = each;
        rows.push_back(row);
    }
    return rows;
}

// The rows of one side alone, set beside those of the other where the two
// are lines that differ at the same place.
void pair_up(std::vector<AlignedRow>& rows, std::vector<AlignedRow>& left,
             std::vector<AlignedRow>& right)
{
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        AlignedRow row = i < left.size() ? left[i] : AlignedRow();
        if (i < right.size()) {
            row.actual = right[i].actual;
            row.actual_times = right[i].actual_times;
        }
        rows.push_back(row);
    }
    left.clear();
    right.clear();
}

} // namespace

std::vector<AlignedRow> align_lines(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual)
{
    const std::vector<LineRun> a = runs_of(expected);
    const std::vector<LineRun> b = runs_of(actual);
    std::vector<AlignedRow> rows;
    std::vector<AlignedRow> left;  // lines of the expected screen alone, not yet placed
    std::vector<AlignedRow> right; // and of the actual one
    for (const Step& step : walk(expected, a, actual, b)) {
        if (step.expected == kNoLine || step.actual == kNoLine) {
            if (step.expected != kNoLine) {
                const std::vector<AlignedRow> more = rows_of(a[step.expected], 0, true);
                left.insert(left.end(), more.begin(), more.end());
            }
            else {
                const std::vector<AlignedRow> more = rows_of(b[step.actual], 0, false);
                right.insert(right.end(), more.begin(), more.end());
            }
            continue;
        }
        pair_up(rows, left, right);
        const LineRun& expected_run = a[step.expected];
        const LineRun& actual_run = b[step.actual];
        const std::size_t both = std::min(expected_run.count, actual_run.count);
        const std::size_t each = both >= kRepeatedRows ? both : 1;
        for (std::size_t i = 0; i < both; i += each) {
            rows.push_back({expected_run.first + i, actual_run.first + i, each, each, true});
        }
        // What one side has more of the same line is a line of its own.
        left = rows_of(expected_run, both, true);
        right = rows_of(actual_run, both, false);
    }
    pair_up(rows, left, right);
    return rows;
}

Span first_changed_span(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> left = lines_of(expected);
    const std::vector<std::string> right = lines_of(actual);
    std::vector<std::size_t> starts; // where each line of `actual` starts, and its end
    std::size_t at = 0;
    for (const std::string& line : right) {
        starts.push_back(at);
        at += line.size();
    }
    starts.push_back(at);
    Span span;
    std::size_t next = 0; // the next line of `actual`
    for (const AlignedRow& row : align_lines(left, right)) {
        if (row.same && span.begin != std::string::npos) {
            return span;
        }
        const bool has_actual = row.actual != kNoLine;
        const std::size_t begin = starts[has_actual ? row.actual : next];
        next = has_actual ? row.actual + row.actual_times : next;
        if (row.same) {
            continue;
        }
        if (span.begin == std::string::npos) {
            span.begin = begin;
        }
        span.end = starts[next];
    }
    return span;
}

RowWindow rows_to_show(const std::vector<AlignedRow>& rows, std::size_t most)
{
    std::size_t differs = 0;
    while (differs < rows.size() && rows[differs].same) {
        ++differs;
    }
    RowWindow window;
    window.first = differs + 1 > most ? differs + 1 - most / 2 : 0;
    window.end = std::min(rows.size(), window.first + most);
    return window;
}

} // namespace runner

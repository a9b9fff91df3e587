/*
 * Turns two screens into a short list of the lines that differ. Both are split and lined up row by
 * row, neighbouring rows that differ are gathered into blocks of "- " and "+ " lines, and the list
 * is cut to the limit only at the end. Equal texts give an empty string.
 */
#include "line_diff.hpp"

#include "formats.hpp"
#include "judge.hpp"
#include "line_alignment.hpp"
#include "text.hpp"

#include <vector>

namespace lessoncheck {

std::string line_diff(const std::string& expected, const std::string& actual, std::size_t most)
{
    const std::vector<std::string> left = runner::lines_of(expected);
    const std::vector<std::string> right = runner::lines_of(actual);
    std::vector<std::string> shown;
    auto show = [&shown](const char* mark, const std::string& line, std::size_t times) {
        std::string text = line;
        const bool line_end = !text.empty() && text.back() == '\n';
        if (line_end) {
            text.pop_back();
        }
        // A row can stand for several copies of a line; each copy is an entry of its own and
        // counts towards the limit.
        for (std::size_t i = 0; i < times; ++i) {
            shown.push_back(mark + printable(text) + (line_end ? "" : " (no line end)"));
        }
    };
    const std::vector<runner::AlignedRow> rows = runner::align_lines(left, right);
    for (std::size_t first = 0; first < rows.size();) {
        if (rows[first].same) {
            ++first;
            continue;
        }
        // A place where the two differ: its rows up to the next that is the same.
        std::size_t end = first;
        while (end < rows.size() && !rows[end].same) {
            ++end;
        }
        // Two passes over the same rows put a block's expected lines before its actual ones; a row
        // with both sides appears in both passes.
        for (std::size_t i = first; i < end; ++i) {
            if (rows[i].expected != runner::kNoLine) {
                show("- ", left[rows[i].expected], rows[i].expected_times);
            }
        }
        for (std::size_t i = first; i < end; ++i) {
            if (rows[i].actual != runner::kNoLine) {
                show("+ ", right[rows[i].actual], rows[i].actual_times);
            }
        }
        first = end;
    }
    std::string out;
    for (std::size_t k = 0; k < shown.size() && k < most; ++k) {
        out += shown[k] + "\n";
    }
    // With 12 entries and a limit of 10, ten are printed and more_lines is given 2.
    if (shown.size() > most) {
        out += more_lines(shown.size() - most) + "\n";
    }
    return out;
}

} // namespace lessoncheck

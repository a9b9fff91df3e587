// The lines that differ between two texts, as a short line diff, on the
// lines lined up by align_lines (line_alignment.hpp): what record shows of
// a case whose screen changed.
#pragma once

#include <cstddef>
#include <string>

namespace lessoncheck {

// The lines that differ between `expected` and `actual`, as a short line
// diff: "- " a line only in `expected`, "+ " one only in `actual` (of each
// place where they differ, those of `expected` first), each made
// printable, at most `most` of them (the rest counted).
std::string line_diff(const std::string& expected, const std::string& actual, std::size_t most);

} // namespace lessoncheck

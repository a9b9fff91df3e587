// The class table a teacher opens: CSV for a spreadsheet, a page of HTML
// (class_page.cpp), and JSON. The report a learner reads at the terminal is
// text_report.hpp's.
#pragma once

#include "formats.hpp"
#include "results.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace lessoncheck {

// What the class page shows of a failed case's screens: at most kPageLines
// lines of each, from the first unless that would leave out the first
// difference, each of at most kPageCharacters characters. Once a
// submission's cases take kPageBudget bytes of the page, its further cases
// show their kind, sentence and hint without their screens.
constexpr std::size_t kPageLines = 20;
constexpr std::size_t kPageCharacters = kLineCharacters;
constexpr std::size_t kPageBudget = 60 * 1024;

// lessoncheck's version, project()'s in CMakeLists.txt: "1.0.0".
std::string lessoncheck_version();

std::string csv_report(const Class& checked);

// The page a teacher opens in a browser, whole in one file (no script, no
// file beside it): the class's common mistakes, a table of each submission's
// score and each case's kind, coloured by family, with a count of the
// submissions that passed each case, and below it each failed case's screens,
// hidden cases too, cut so that one submission takes at most kPageBudget
// bytes of the page, however much its program wrote.
std::string html_report(const Class& checked);
std::string json_report(const Class& checked);

} // namespace lessoncheck

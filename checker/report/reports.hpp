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

// The pieces of the CSV and the JSON, which lessoncheck merge puts
// together from the JSON of a class checked in parts as one run would.
struct CsvRow {
    std::string given; // printable
    std::string status;
    int score = 0;
    int max_score = 0;
    std::vector<std::string> cells; // each case's kind, or the status where none ran
};
std::string csv_header(const std::vector<std::string>& case_names);
std::string csv_row(const CsvRow& row);

struct JsonHead {
    std::string program, level, version, date, sandbox, terminal;
    std::vector<runner::Case> cases; // in the class's order: name, level, points, hidden
};
// The JSON up to its submissions, the first of which follows at once.
std::string json_head(const JsonHead& head);
// What ends the list of submissions; the common mistakes follow it.
inline const std::string kJsonSubmissionsEnd = "\n], ";
// "common_mistakes": ..., counted, with what each submission added.
struct CommonMistakes;
struct OwnMistakes;
std::string common_mistakes_json(const CommonMistakes& mistakes,
                                 const std::vector<OwnMistakes>& each);

} // namespace lessoncheck

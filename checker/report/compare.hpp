// A regrade beside the run before it: an earlier JSON report (--json) read
// back, and what changed since, submission by submission and case by case.
#pragma once

#include "results.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

// One submission of an earlier run, as its JSON report has it.
struct EarlierSubmission {
    std::string given; // as the report names it: printable
    std::string status;
    int score = 0;
    int max_score = 0;
    struct Case {
        std::string name;
        bool passed = false;
        std::string kind;
    };
    std::vector<Case> cases;
};

struct EarlierRun {
    std::string program;
    std::string date;  // "" in a report from before reports had one
    std::string level; // "lesson" or "all"; "" in a report that does not say
    std::vector<EarlierSubmission> submissions;
};

// `text`, a JSON report of lessoncheck's, read back. Throws
// std::runtime_error saying what is wrong where it is not JSON ("it is not
// JSON: line 2, column 5: ...") or not such a report ("it is not a report
// of lessoncheck's (--json): ...").
EarlierRun read_earlier_run(const std::string& text);

// The file at `path` read as read_earlier_run reads a text; the error says
// which file, and why it cannot be read ("cannot read old.json: No such
// file or directory").
EarlierRun read_earlier_run_file(const std::string& path);

// The whole text of the report file at `path` (an earlier run's JSON, a
// part of a class); throws, saying why, where it cannot be read.
std::string report_file_text(const std::string& path);

// What changed from `earlier` (read from `earlier_name`) to `now`: each
// submission, by its given name, whose status or score changed or a case of
// which newly passes or fails, with those cases; the submissions and the
// cases that only one of the two runs has; "no change since ..." when
// nothing changed. Where the two runs were made at other levels or with
// other cases, that is said first, and a score that changed with the
// cases alone is no change: only a status or a case that both ran.
std::string comparison_text(const EarlierRun& earlier, const Class& now,
                            const std::string& earlier_name);

} // namespace lessoncheck

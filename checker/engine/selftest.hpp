// Known versions of a program: files or folders in known/ beside its cases
// (lessons/<program>/known/, exercises/<exercise>/known/), each named after
// the kind that lessoncheck must give it ("wrong-output-sentinel-added.cpp"),
// and checked as a class against every case of the program: how a teacher
// sees what the cases catch.
#pragma once

#include "results.hpp"
#include "submission.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

// Every kind a known version's name can start with: each kind of verdict
// (passed among them), then the statuses compile-error and cannot-start.
std::vector<std::string> known_kind_names();

// The kind that `name` starts with, followed by "-": the longest of
// known_kind_names() that does; "" when none does.
std::string kind_in_name(const std::string& name);

// What a .cpp version's first line says of it beyond its kind, a comment
// of items split by ", ": "// hint: WORDS" (a failed case of the level that
// gives it its kind has a hint holding WORDS), "level: all" (every lesson
// case passes: its mistake shows at an edge case only) and "fails: CASE"
// (that case fails). "// hint: test the read too, level: all". A comment
// whose first item is none of these says nothing; an item that is none of
// them after one belongs to the one before (a hint's words can hold ", ").
struct FirstLine {
    std::string hint;
    bool edge_only = false;
    std::vector<std::string> fails;
    std::string error; // what is wrong with the line ("level: is all, not edge"); "" when nothing
};

FirstLine first_line_says(const std::string& line);

struct KnownVersion {
    std::string name; // its file or folder name in known/
    std::string path; // the folder of known versions, "/", its name
    std::string kind; // the kind it must get, kind_in_name(name); "" when its name has none
    FirstLine first_line = {}; // what its first line says (a .cpp file's)
};

// The known versions in the folder `known`, by name, each .cpp file's first
// line read; none when there is no such folder. A name that starts with "."
// (an editor's file) is left out.
std::vector<KnownVersion> known_versions(const std::string& known);

// What a checked version got: compile-error or cannot-start where it never
// ran its cases; else the most telling kind of the lesson cases where one
// of them failed, else the most telling kind of all its cases. A learner
// checked at the lesson level is told the first; a version whose mistake
// only an edge case shows gets the second.
struct KindGot {
    std::string kind;
    bool edge_only = false; // every lesson case passed, and an edge case did not
    std::string reason;     // why, in one line; "" where it passed
};

KindGot kind_got(const Submission& submission);

// The line for one known version: "  ok      " or "  FAILED  ", its name,
// the kind it must get, and, where it got another or its first line says
// what it did not do, what it got and why. `checked` is its submission;
// null where its name starts with no kind. A wrong version that fails every
// case at its first line gets a second line, a warning: its screens may be
// from before a prompt was reworded.
std::string known_line(const KnownVersion& known, const Submission* checked, bool colour);

// Whether `known` got its kind and did what its first line says.
bool got_all(const KnownVersion& known, const Submission& checked);
struct SelftestReport {
    std::string text; // a line for each known version, then the count
    bool all_got = true;
};

// The report on `known`, checked as `checked` (a submission for each
// version whose name has a kind, its path as given). A version that was
// not checked (lessoncheck was told to stop) has no line.
SelftestReport selftest_report(const std::vector<KnownVersion>& known, const Class& checked,
                               bool colour);

} // namespace lessoncheck

// What selftest makes of known versions, on made-up names and verdicts: no
// program is started.
#include "selftest.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using lessoncheck::KnownVersion;
using lessoncheck::Status;
using lessoncheck::Submission;
using runner::Kind;

// Each row pairs a made-up name with the kind expected from it, an empty string meaning none. A
// kind must match in full: wrong-sentinel-added.cpp gives nothing although wrong begins a real
// kind, while output-limit-.cpp counts, since what follows the dash does not matter.
TEST(Selftest, TakesTheKindThatANameStartsWith)
{
    const std::pair<const char*, const char*> rows[] = {
        {"passed-model.cpp", "passed"},
        {"wrong-output-sentinel-added.cpp", "wrong-output"},
        {"time-limit-reads-once.cpp", "time-limit"},
        {"waits-for-input-one-more", "waits-for-input"},
        {"compile-error-syntax-error.cpp", "compile-error"},
        {"cannot-start-missing-interpreter", "cannot-start"},
        {"output-limit-.cpp", "output-limit"},
        // A kind must be followed by "-", and be spelt as lessoncheck spells it.
        {"passed.cpp", ""},
        {"wrong-output", ""},
        {"passedmodel.cpp", ""},
        {"Passed-model.cpp", ""},
        {"wrong-sentinel-added.cpp", ""},
        {"failed-model.cpp", ""},
        {"README.md", ""},
    };
    for (const auto& [name, kind] : rows) {
        EXPECT_EQ(lessoncheck::kind_in_name(name), kind) << name;
    }
}

// Cases at both levels, and a submission that got `kinds` in them, in order.
struct Checked {
    // The results in submission.cases point into this vector, so it must stay alive and unchanged
    // in size for as long as the submission, or a copy of it, is read.
    std::vector<runner::Case> cases;
    Submission submission;

    // Two passes, because push_back may move the elements: addresses taken while cases still grows
    // could dangle. The first pass builds every case, the second takes their addresses.
    Checked(const std::vector<std::pair<const char*, Kind>>& kinds)
    {
        for (const auto& [level, kind] : kinds) {
            runner::Case test_case;
            test_case.name = "case" + std::to_string(cases.size() + 1);
            test_case.level = level;
            cases.push_back(test_case);
        }
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            lessoncheck::CaseResult result;
            result.test_case = &cases[i];
            result.verdict.kind = kinds[i].second;
            result.verdict.run = runner::Run::terminal;
            submission.cases.push_back(result);
            // One case that did not pass, an edge case included, makes the whole submission
            // failed; with none, status keeps the value a new Submission has.
            if (kinds[i].second != Kind::passed) {
                submission.status = Status::failed;
            }
        }
    }
};

struct GotRow {
    std::vector<std::pair<const char*, Kind>> cases;
    const char* kind;
    bool edge_only;
    const char* reason;
};

// The deciding case is not simply the first failure: in the third row case1 has wrong-output and
// case2 time-limit, and the time limit wins. The last row has no lesson case at all, which counts
// like lesson cases that all passed, so edge_only is true.
TEST(Selftest, GivesAVersionTheKindOfItsLessonCasesElseOfAll)
{
    const GotRow rows[] = {
        {{{"lesson", Kind::passed}, {"edge", Kind::passed}}, "passed", false, ""},
        // A lesson case failed: the kind a learner is told at the lesson
        // level, whatever an edge case adds.
        {{{"lesson", Kind::passed}, {"lesson", Kind::wrong_output}, {"edge", Kind::output_limit}},
         "wrong-output",
         false,
         "case2 (lesson): Its screen differs from the expected screen."},
        {{{"lesson", Kind::wrong_output}, {"lesson", Kind::time_limit}},
         "time-limit",
         false,
         "case2 (lesson): It was still running at the time limit, and it was not waiting for "
         "input."},
        // Every lesson case passed: the most telling kind of the edge cases.
        {{{"lesson", Kind::passed}, {"edge", Kind::wrong_output}, {"edge", Kind::output_limit}},
         "output-limit",
         true,
         "case3 (edge): It wrote more than the output limit, and was stopped."},
        {{{"edge", Kind::waits_for_input}},
         "waits-for-input",
         true,
         "case1 (edge): It waited for more input after everything that the case types."},
    };
    for (const GotRow& row : rows) {
        const Checked checked(row.cases);
        const lessoncheck::KindGot got = lessoncheck::kind_got(checked.submission);
        EXPECT_EQ(got.kind, row.kind);
        EXPECT_EQ(got.edge_only, row.edge_only) << row.kind;
        EXPECT_EQ(got.reason, row.reason) << row.kind;
    }
}

TEST(Selftest, GivesAVersionThatNeverRanItsStatusAndWhy)
{
    Submission not_compiled;
    not_compiled.status = Status::compile_error;
    not_compiled.problem = "it did not compile";
    // The first line that holds an error goes into the reason: the line before it is passed over
    // and the second error is dropped. The escape byte 0x1b comes out as the visible sign U+241B,
    // three bytes in UTF-8, so colour codes show as text.
    not_compiled.compiler_messages = "t.cpp: In function 'int main()':\n"
                                     "t.cpp:4:1: error: expected ';' before '}' token\x1b[0m\n"
                                     "t.cpp:6:1: error: another\n";
    const lessoncheck::KindGot compile = lessoncheck::kind_got(not_compiled);
    EXPECT_EQ(compile.kind, "compile-error");
    EXPECT_EQ(compile.reason,
              "it did not compile: t.cpp:4:1: error: expected ';' before '}' token\xE2\x90\x9B[0m");

    Submission not_started;
    not_started.status = Status::cannot_start;
    not_started.problem = "the folder holds neither thricestep.cpp nor a program named thricestep";
    EXPECT_EQ(lessoncheck::kind_got(not_started).kind, "cannot-start");
    EXPECT_EQ(lessoncheck::kind_got(not_started).reason, not_started.problem);
}

TEST(Selftest, SaysOfEachVersionWhetherItGotItsKind)
{
    // On their own, sentinel gets wrong-output from its lesson case, floods gets output-limit from
    // its edge case only, and right gets passed.
    const Checked sentinel({{"lesson", Kind::wrong_output}, {"edge", Kind::output_limit}});
    const Checked floods({{"lesson", Kind::passed}, {"edge", Kind::output_limit}});
    const Checked right({{"lesson", Kind::passed}, {"edge", Kind::passed}});
    lessoncheck::Class checked;
    // The copied submissions still point at the cases of the three locals above. floods goes in
    // twice: once for a name that claims output-limit, and once for passed-model.cpp, where it
    // must fail.
    for (const Checked* each : {&sentinel, &floods, &right, &floods}) {
        checked.submissions.push_back(each->submission);
    }
    const std::vector<KnownVersion> known = {
        {"wrong-output-sentinel-added.cpp", "k/wrong-output-sentinel-added.cpp", "wrong-output"},
        {"output-limit-floods.cpp", "k/output-limit-floods.cpp", "output-limit"},
        {"wrong-output-\x1b[2Jclears.cpp", "k/wrong-output-\x1b[2Jclears.cpp", "wrong-output"},
        {"passed-model.cpp", "k/passed-model.cpp", "passed"},
        {"notes.txt", "k/notes.txt", ""},
    };
    // The path in given is what ties a submission to its known version. notes.txt gets no
    // submission, and still has a line and counts as a failure, which makes the total 2 of 5.
    const char* given[] = {known[0].path.c_str(), known[1].path.c_str(), known[2].path.c_str(),
                           known[3].path.c_str()};
    for (std::size_t i = 0; i < checked.submissions.size(); ++i) {
        checked.submissions[i].given = given[i];
    }
    const lessoncheck::SelftestReport report = lessoncheck::selftest_report(known, checked, false);
    EXPECT_FALSE(report.all_got);
    EXPECT_EQ(report.text,
              "  ok      wrong-output-sentinel-added.cpp: wrong-output\n"
              "  ok      output-limit-floods.cpp: output-limit, at --level all (every lesson case "
              "passes)\n"
              "  FAILED  wrong-output-\xE2\x90\x9B[2Jclears.cpp: wrong-output, but it got passed: "
              "it passed every case\n"
              "  FAILED  passed-model.cpp: passed, but it got output-limit at --level all: case2 "
              "(edge): It wrote more than the output limit, and was stopped.\n"
              "  FAILED  notes.txt: its name does not start with a kind and \"-\" (passed-, "
              "wrong-output-, compile-error-, cannot-start-, ...: see lessoncheck(1))\n"
              "known versions that got their kind: 2 of 5\n");

    // Where each got its kind, all did; one that was not checked (a stop)
    // has no line.
    const lessoncheck::SelftestReport first_two = lessoncheck::selftest_report(
        {known[0], known[1], {"passed-later.cpp", "k/passed-later.cpp", "passed"}}, checked, false);
    EXPECT_TRUE(first_two.all_got);
    // rfind finds the start of the total line, so only that line is compared. It says 2 of 2, not
    // 2 of 3, because passed-later.cpp matches no submission's given.
    EXPECT_EQ(first_two.text.substr(first_two.text.rfind("known")),
              "known versions that got their kind: 2 of 2\n");
}

TEST(Selftest, ReadsWhatAFirstLineSays)
{
    struct Row {
        const char* line;
        const char* hint;
        bool edge_only;
        std::vector<std::string> fails;
        const char* error;
    };
    // A comma ends a value only where another key follows, so "one, then two" stays a single hint.
    // The comment must open with a key, spaces at the end are dropped, and a level other than all
    // gives an error and leaves edge_only false.
    const Row rows[] = {
        {"// hint: sentinel", "sentinel", false, {}, ""},
        {"// hint: test the read too, level: all", "test the read too", true, {}, ""},
        {"// level: all  ", "", true, {}, ""},
        {"// fails: case2, fails: case3", "", false, {"case2", "case3"}, ""},
        {"// hint: one, then two, fails: x", "one, then two", false, {"x"}, ""},
        {"// level: edge", "", false, {}, "level: is all, not edge"},
        // A comment of its own, and code, say nothing.
        {"// Clears the screen, level: all", "", false, {}, ""},
        {"#include <iostream>", "", false, {}, ""},
        {"", "", false, {}, ""},
    };
    for (const Row& row : rows) {
        const lessoncheck::FirstLine said = lessoncheck::first_line_says(row.line);
        EXPECT_EQ(said.hint, row.hint) << row.line;
        EXPECT_EQ(said.edge_only, row.edge_only) << row.line;
        EXPECT_EQ(said.fails, row.fails) << row.line;
        EXPECT_EQ(said.error, row.error) << row.line;
    }
}

// A version that gets its kind fails where its first line says it does
// not do what that line says; one that fails every case at its first line
// and says nothing of why gets a warning: its screens may be stale.
TEST(Selftest, ChecksWhatTheFirstLineSays)
{
    // case1 fails and case2 passes at the lesson level, and case3 fails at the edge, so fails: can
    // be tried on failing and passing cases.
    Checked hinted(
        {{"lesson", Kind::wrong_output}, {"lesson", Kind::passed}, {"edge", Kind::wrong_output}});
    // Set after construction, this still reaches the submission, whose results point at cases.
    // verdict.hint is an index into hints, so 0 picks this one.
    hinted.cases[0].hints = {{"-999", false, "The sentinel was added in."}};
    hinted.submission.cases[0].verdict.hint = 0;
    hinted.submission.cases[0].verdict.line = 3;
    Checked stale({{"lesson", Kind::wrong_output}, {"edge", Kind::wrong_output}});
    for (lessoncheck::CaseResult& result : stale.submission.cases) {
        result.verdict.line = 1;
    }
    struct Row {
        const char* first_line;
        const Checked* checked;
        const char* line;
    };
    const Row rows[] = {
        {"// hint: sentinel was added", &hinted, "  ok      v.cpp: wrong-output\n"},
        {"// hint: int division", &hinted,
         "  FAILED  v.cpp: wrong-output, but its first line says hint: int division, and no hint "
         "it got says so\n"},
        {"// level: all", &hinted,
         "  FAILED  v.cpp: wrong-output, but its first line says level: all, and it fails the "
         "lesson case case1\n"},
        {"// fails: case3, fails: case1", &hinted, "  ok      v.cpp: wrong-output\n"},
        {"// fails: case2", &hinted,
         "  FAILED  v.cpp: wrong-output, but its first line says fails: case2, and it passes "
         "case2\n"},
        {"// fails: case9", &hinted,
         "  FAILED  v.cpp: wrong-output, but its first line says fails: case9, and there is no "
         "case case9\n"},
        {"// level: lesson", &hinted,
         "  FAILED  v.cpp: wrong-output, but its first line is not as selftest reads it: level: "
         "is all, not lesson\n"},
        {"// A prompt of its own.", &stale,
         "  ok      v.cpp: wrong-output\n  warning v.cpp: fails every case at its first line: "
         "are its screens, or the cases', from before a prompt was reworded?\n"},
        {"// fails: case1", &stale, "  ok      v.cpp: wrong-output\n"},
    };
    for (const Row& row : rows) {
        const KnownVersion known{"v.cpp", "k/v.cpp", "wrong-output",
                                 lessoncheck::first_line_says(row.first_line)};
        EXPECT_EQ(lessoncheck::known_line(known, &row.checked->submission, false), row.line)
            << row.first_line;
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with ok. The row with a warning begins so too: a warning does not make got_all false.
        const bool ok = std::string(row.line).rfind("  ok", 0) == 0;
        EXPECT_EQ(lessoncheck::got_all(known, row.checked->submission), ok) << row.first_line;
    }
}

TEST(Selftest, FindsTheKnownVersionsOfAFolderByName)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("selftest_test_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    // Creates the parent folder as well. A known version may itself be a folder, as this one is.
    std::filesystem::create_directories(folder / "cannot-start-empty");
    // Not in name order, so that the sorting is tested; the name that starts with a dot must not
    // be found.
    for (const char* name : {"wrong-output-b.cpp", "passed-a.cpp", ".passed-a.cpp.swp", "notes"}) {
        // Binary: the first line ends in \r\n on every system, as a Windows editor writes it.
        std::ofstream(folder / name, std::ios::binary)
            << "// hint: sentinel, level: all\r\nint main() {}\n";
    }
    const std::vector<KnownVersion> found = lessoncheck::known_versions(folder.string());
    std::vector<std::string> names, kinds;
    for (const KnownVersion& version : found) {
        names.push_back(version.name);
        kinds.push_back(version.kind);
        EXPECT_EQ(version.path, folder.string() + "/" + version.name);
    }
    // Sorted by name, and the indexes into found below depend on that order. notes is listed
    // although its name gives no kind.
    EXPECT_EQ(names, (std::vector<std::string>{"cannot-start-empty", "notes", "passed-a.cpp",
                                               "wrong-output-b.cpp"}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"cannot-start", "", "passed", "wrong-output"}));
    // A .cpp file's first line is read; another file's is not.
    EXPECT_EQ(found[3].first_line.hint, "sentinel");
    // True only if the \r is not taken as part of the value, since the level must be exactly all.
    EXPECT_TRUE(found[3].first_line.edge_only);
    // notes holds the very same first line, so an empty hint shows that it was not read.
    EXPECT_EQ(found[1].first_line.hint, "");
    std::filesystem::remove_all(folder);
    // The folder is gone by now: a missing folder gives an empty list, not an exception.
    EXPECT_TRUE(lessoncheck::known_versions(folder.string()).empty());
}

} // namespace

#include "selftest.hpp"

#include "colour.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "words.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace lessoncheck {

namespace {

// The longest a reason may be on its line.
constexpr std::size_t kMostReasonCharacters = 300;

// The first line of `text` that holds `wanted` (the first line of all where
// `wanted` is empty or no line holds it), printable and cut to a line's
// length.
std::string one_line(const std::string& text, const std::string& wanted = "")
{
    std::istringstream lines(text);
    std::string line, first;
    bool have_first = false;
    while (std::getline(lines, line)) {
        if (!have_first) {
            first = line;
            have_first = true;
        }
        if (!wanted.empty() && line.find(wanted) != std::string::npos) {
            first = line;
            break;
        }
    }
    const Kept kept = first_characters(printable(first), kMostReasonCharacters);
    return kept.text + more_characters(kept.more);
}

// Why a submission that never ran its cases did not: its problem, and for
// one that did not compile the compiler's first error.
std::string not_run_reason(const Submission& submission)
{
    std::string reason = one_line(submission.problem);
    if (submission.status == Status::compile_error && !submission.compiler_messages.empty()) {
        reason += ": " + one_line(submission.compiler_messages, "error");
    }
    return reason;
}

} // namespace

std::vector<std::string> known_kind_names()
{
    std::vector<std::string> names = kind_names();
    names.push_back(status_name(Status::compile_error));
    names.push_back(status_name(Status::cannot_start));
    return names;
}

std::string kind_in_name(const std::string& name)
{
    std::string found;
    for (const std::string& kind : known_kind_names()) {
        if (kind.size() > found.size() && name.compare(0, kind.size() + 1, kind + "-") == 0) {
            found = kind;
        }
    }
    return found;
}

std::vector<KnownVersion> known_versions(const std::string& known)
{
    std::vector<KnownVersion> found;
    std::error_code error;
    if (!std::filesystem::is_directory(known, error)) {
        return found;
    }
    for (const auto& entry : std::filesystem::directory_iterator(known)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        found.push_back({name, known + "/" + name, kind_in_name(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const KnownVersion& a, const KnownVersion& b) { return a.name < b.name; });
    return found;
}

KindGot kind_got(const Submission& submission)
{
    KindGot got;
    if (submission.status == Status::compile_error || submission.status == Status::cannot_start) {
        got.kind = status_name(submission.status);
        got.reason = not_run_reason(submission);
        return got;
    }
    runner::Kind in_lesson = runner::Kind::passed, in_all = runner::Kind::passed;
    for (const CaseResult& result : submission.cases) {
        in_all = more_telling(in_all, result.verdict.kind);
        if (result.run->level == "lesson") {
            in_lesson = more_telling(in_lesson, result.verdict.kind);
        }
    }
    got.edge_only = in_lesson == runner::Kind::passed && in_all != runner::Kind::passed;
    const runner::Kind kind = got.edge_only ? in_all : in_lesson;
    got.kind = kind_name(kind);
    if (kind == runner::Kind::passed) {
        return got;
    }
    for (const CaseResult& result : submission.cases) {
        if (result.verdict.kind == kind && (got.edge_only || result.run->level == "lesson")) {
            got.reason = one_line(result.run->name + " (" + result.run->level +
                                  "): " + why(*result.run, result.verdict));
            break;
        }
    }
    return got;
}

std::string known_line(const KnownVersion& known, const Submission* checked, bool colour)
{
    const Colour paint(colour);
    const std::string ok = paint.green + "  ok      " + paint.plain;
    const std::string failed = paint.red + "  FAILED  " + paint.plain;
    const std::string name = printable_name(known.name);
    if (known.kind.empty() || checked == nullptr) {
        return failed + name +
               ": its name does not start with a kind and \"-\" (passed-, wrong-output-, "
               "compile-error-, cannot-start-, ...: see lessoncheck(1))\n";
    }
    const KindGot got = kind_got(*checked);
    if (got.kind == known.kind) {
        return ok + name + ": " + got.kind +
               (got.edge_only ? ", at --level all (every lesson case passes)" : "") + "\n";
    }
    return failed + name + ": " + known.kind + ", but it got " + paint.bold + got.kind +
           paint.plain + (got.edge_only ? " at --level all" : "") + ": " +
           (got.kind == "passed" ? "it passed every case" : got.reason) + "\n";
}

SelftestReport selftest_report(const std::vector<KnownVersion>& known, const Class& checked,
                               bool colour)
{
    SelftestReport report;
    std::size_t shown_lines = 0, got = 0;
    for (const KnownVersion& version : known) {
        const Submission* submission = nullptr;
        for (const Submission& one : checked.submissions) {
            if (one.given == version.path) {
                submission = &one;
            }
        }
        if (!version.kind.empty() && submission == nullptr) {
            continue; // not checked: lessoncheck was told to stop
        }
        ++shown_lines;
        const bool right = !version.kind.empty() && kind_got(*submission).kind == version.kind;
        got += right ? 1 : 0;
        report.text += known_line(version, submission, colour);
    }
    report.all_got = got == shown_lines;
    report.text += "known versions that got their kind: " + std::to_string(got) + " of " +
                   std::to_string(shown_lines) + "\n";
    return report;
}

} // namespace lessoncheck

/*
 * Holds known versions of a program against what checking them gave: a version's name tells the
 * kind it must get, and its first line may ask for more. known_versions() reads them from their
 * folder; once they are checked as a class, selftest_report() pairs each with its submission by
 * path. For a pair, kind_got() reduces the case results to one kind and a reason, and
 * unlike_first_line() compares the rest with what first_line_says() parsed. known_line() words the
 * outcome and got_all() decides the count, both through those two functions, so that the text and
 * the count agree.
 */
#include "selftest.hpp"

#include "colour.hpp"
#include "files.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "words.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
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
        // The first match replaces the fallback and ends the search, so a compiler's notes above
        // its first "error" line are passed over.
        if (!wanted.empty() && line.find(wanted) != std::string::npos) {
            first = line;
            break;
        }
    }
    // Made printable before it is cut, so the bound counts the characters as they are shown.
    const Kept kept = first_characters(printable(first), kMostReasonCharacters);
    return kept.text + more_characters(kept.more);
}

// Why a submission that never ran its cases did not: its problem, and for
// one that did not compile the compiler's first error.
std::string not_run_reason(const Submission& submission)
{
    std::string reason = one_line(submission.problem);
    if (submission.status == Status::compile_error && !submission.compiler_messages.empty()) {
        // Each part goes through one_line() by itself, so the two together can be longer than the
        // bound on one.
        reason += ": " + one_line(submission.compiler_messages, "error");
    }
    return reason;
}

bool starts_with(const std::string& text, const std::string& start)
{
    // A text shorter than `start` compares unequal here, so no check of its length is needed
    // first.
    return text.compare(0, start.size(), start) == 0;
}

// The first line of the file at `path`, without its line end.
std::string first_line_of(const std::string& path)
{
    // Binary mode keeps the '\r' of a CRLF line end on every system, and it is taken off below. A
    // file that cannot be opened gives "", which first_line_says() reads as saying nothing.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// The failed cases that give `submission` its kind: its lesson cases', or
// where every lesson case passed, all its cases'.
std::vector<const CaseResult*> deciding_cases(const Submission& submission, bool edge_only)
{
    // The pointers lead into `submission.cases`, so they hold only while the submission lives and
    // its cases stay unchanged. With `edge_only` no lesson case has failed, so what is found then
    // are edge cases alone.
    std::vector<const CaseResult*> found;
    for (const CaseResult& result : submission.cases) {
        if (result.verdict.kind != runner::Kind::passed &&
            (edge_only || result.test_case->level == "lesson")) {
            found.push_back(&result);
        }
    }
    return found;
}

// What `checked` did not do of what its first line says, in a few words;
// "" when it did all of it.
std::string unlike_first_line(const FirstLine& first_line, const Submission& checked,
                              const KindGot& got)
{
    if (!first_line.error.empty()) {
        return "its first line is not as selftest reads it: " + first_line.error;
    }
    // A version that did not compile or start has no screens to compare, so its level and hint are
    // not held against it.
    const bool ran = checked.status == Status::passed || checked.status == Status::failed;
    // A kind other than passed without got.edge_only means that some lesson case failed; the loop
    // finds the first one, to name it.
    if (first_line.edge_only && ran && !got.edge_only && got.kind != "passed") {
        for (const CaseResult& result : checked.cases) {
            if (result.test_case->level == "lesson" &&
                result.verdict.kind != runner::Kind::passed) {
                return "its first line says level: all, and it fails the lesson case " +
                       result.test_case->name;
            }
        }
    }
    if (!first_line.hint.empty() && ran) {
        bool given = false;
        // One deciding case whose hint holds the words is enough. A version that passed has no
        // deciding case, so a hint on its first line counts as not given.
        for (const CaseResult* result : deciding_cases(checked, got.edge_only)) {
            given = given || hint(*result->test_case, result->verdict, checked.first_warning)
                                     .find(first_line.hint) != std::string::npos;
        }
        if (!given) {
            return "its first line says hint: " + first_line.hint + ", and no hint it got says so";
        }
    }
    for (const std::string& name : first_line.fails) {
        const auto result = std::find_if(
            checked.cases.begin(), checked.cases.end(),
            [&](const CaseResult& checked_case) { return checked_case.test_case->name == name; });
        // A name that matches no case is most likely misspelt, but that can be told only where the
        // cases ran.
        if (result == checked.cases.end()) {
            if (ran) {
                return "its first line says fails: " + name + ", and there is no case " + name;
            }
        }
        else if (result->verdict.kind == runner::Kind::passed) {
            return "its first line says fails: " + name + ", and it passes " + name;
        }
    }
    return "";
}

// True when `checked` ran and every case's screen differs from its first
// line: what a version whose screens are older than its cases' does.
bool fails_every_case_at_first_line(const Submission& checked)
{
    // all_of is true of an empty list, so a submission without cases has to be turned away here.
    if (checked.status != Status::failed || checked.cases.empty()) {
        return false;
    }
    // Spaces alone, or a prompt shown late, are mistakes of their own.
    return std::all_of(checked.cases.begin(), checked.cases.end(), [](const CaseResult& result) {
        return result.verdict.kind == runner::Kind::wrong_output && result.verdict.line == 1;
    });
}

} // namespace

FirstLine first_line_says(const std::string& line)
{
    FirstLine first_line;
    if (!starts_with(line, "// ")) {
        return first_line;
    }
    std::vector<std::string> items;
    std::string rest = line.substr(3);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
        rest.pop_back();
    }
    // The loop adds at least one item, "" for a bare "// ", so items[0] below exists. At the last
    // item `comma` is npos, which as a count makes substr take all that is left.
    for (std::size_t at = 0;;) {
        const std::size_t comma = rest.find(", ", at);
        items.push_back(rest.substr(at, comma == std::string::npos ? comma : comma - at));
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 2;
    }
    auto is_item = [](const std::string& item) {
        return starts_with(item, "hint: ") || starts_with(item, "level: ") ||
               starts_with(item, "fails: ");
    };
    if (!is_item(items[0])) {
        return first_line; // a comment of its own
    }
    // Puts back together what the split cut inside a value: "hint: try 0, then 5, level: all"
    // splits into "hint: try 0", "then 5" and "level: all", and joins to "hint: try 0, then 5" and
    // "level: all". The first item is a known one by now, so a loose piece has one before it to
    // join.
    std::vector<std::string> joined;
    for (const std::string& item : items) {
        if (is_item(item) || joined.empty()) {
            joined.push_back(item);
        }
        else {
            joined.back() += ", " + item;
        }
    }
    for (const std::string& item : joined) {
        // Cuts at the first ": ", which is_item() has made sure of, so a later one stays in the
        // value: "hint: note: add 1" gives "note: add 1". A repeated hint replaces the one before,
        // while each "fails: " adds a case.
        const std::string value = item.substr(item.find(": ") + 2);
        if (starts_with(item, "hint: ")) {
            first_line.hint = value;
        }
        else if (starts_with(item, "level: ")) {
            first_line.edge_only = value == "all";
            if (value != "all") {
                first_line.error = "level: is all, not " + value;
            }
        }
        else {
            first_line.fails.push_back(value);
        }
    }
    return first_line;
}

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
        // Only a longer match replaces the one found, so the order of the names does not matter:
        // were "wrong" and "wrong-output" both kinds, "wrong-output-x.cpp" would get
        // "wrong-output". The "-" belongs to the match, so "passed.cpp" has no kind.
        if (kind.size() > found.size() && name.compare(0, kind.size() + 1, kind + "-") == 0) {
            found = kind;
        }
    }
    return found;
}

std::vector<KnownVersion> known_versions(const std::string& known)
{
    std::vector<KnownVersion> found;
    if (!is_folder(known)) {
        return found;
    }
    for (const auto& entry : std::filesystem::directory_iterator(known)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        // selftest_report() finds a version's submission by comparing this very string with the
        // submission's `given`, so the versions must be handed in for checking under this path.
        found.push_back({name, known + "/" + name, kind_in_name(name)});
        // With an error code, an entry whose type cannot be read does not throw; it stays in the
        // list with nothing said by its first line. So does a folder whose name ends in ".cpp".
        std::error_code not_a_file;
        if (ends_with(name, ".cpp") && entry.is_regular_file(not_a_file)) {
            found.back().first_line = first_line_says(first_line_of(found.back().path));
        }
    }
    // directory_iterator gives entries in no set order; sorting keeps the report the same from run
    // to run.
    std::sort(found.begin(), found.end(),
              [](const KnownVersion& a, const KnownVersion& b) { return a.name < b.name; });
    return found;
}

KindGot kind_got(const Submission& submission)
{
    KindGot got;
    if (never_ran(submission)) {
        got.kind = status_name(submission.status);
        got.reason = not_run_reason(submission);
        return got;
    }
    // Both start at passed and are folded over the cases, one over the lesson cases and one over
    // all. A failed lesson case decides alone, even where an edge case failed in a more telling
    // way.
    runner::Kind in_lesson = runner::Kind::passed, in_all = runner::Kind::passed;
    for (const CaseResult& result : submission.cases) {
        in_all = more_telling(in_all, result.verdict.kind);
        if (result.test_case->level == "lesson") {
            in_lesson = more_telling(in_lesson, result.verdict.kind);
        }
    }
    got.edge_only = in_lesson == runner::Kind::passed && in_all != runner::Kind::passed;
    const runner::Kind kind = got.edge_only ? in_all : in_lesson;
    got.kind = kind_name(kind);
    if (kind == runner::Kind::passed) {
        return got;
    }
    // The reason comes from the first case of the deciding kind, among the lesson cases unless
    // only edge cases failed, so it always fits the kind shown beside it.
    for (const CaseResult& result : submission.cases) {
        if (result.verdict.kind == kind && (got.edge_only || result.test_case->level == "lesson")) {
            got.reason = one_line(result.test_case->name + " (" + result.test_case->level +
                                  "): " + why(*result.test_case, result.verdict));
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
    // Tested before `checked` is used, since a version without a kind comes with a null
    // submission.
    if (known.kind.empty() || checked == nullptr) {
        return failed + name +
               ": its name does not start with a kind and \"-\" (passed-, wrong-output-, "
               "compile-error-, cannot-start-, ...: see lessoncheck(1))\n";
    }
    const KindGot got = kind_got(*checked);
    // A version whose first line tells its mistake is known to fail where it does.
    const bool first_line_tells = !known.first_line.hint.empty() || !known.first_line.fails.empty();
    // The warning is added to an ok line as well as to a failed one: a wrong-output version with
    // outdated screens gets its kind, though not for the mistake it was made to show.
    const std::string stale =
        !first_line_tells && fails_every_case_at_first_line(*checked)
            ? paint.bold + "  warning " + paint.plain + name +
                  ": fails every case at its first line: are its screens, or the cases', "
                  "from before a prompt was reworded?\n"
            : "";
    if (got.kind == known.kind) {
        const std::string unlike = unlike_first_line(known.first_line, *checked, got);
        if (!unlike.empty()) {
            return failed + name + ": " + got.kind + ", but " + printable(unlike) + "\n" + stale;
        }
        return ok + name + ": " + got.kind +
               (got.edge_only ? ", at --level all (every lesson case passes)" : "") + "\n" + stale;
    }
    return failed + name + ": " + known.kind + ", but it got " + paint.bold + got.kind +
           paint.plain + (got.edge_only ? " at --level all" : "") + ": " +
           (got.kind == "passed" ? "it passed every case" : got.reason) + "\n" + stale;
}

bool got_all(const KnownVersion& known, const Submission& checked)
{
    const KindGot got = kind_got(checked);
    return !known.kind.empty() && got.kind == known.kind &&
           unlike_first_line(known.first_line, checked, got).empty();
}

SelftestReport selftest_report(const std::vector<KnownVersion>& known, const Class& checked,
                               bool colour)
{
    SelftestReport report;
    std::size_t shown_lines = 0, got = 0;
    for (const KnownVersion& version : known) {
        const Submission* submission = nullptr;
        for (const Submission& checked_version : checked.submissions) {
            // A version without a kind has no submission among these, and `submission` stays null
            // for it.
            if (checked_version.given == version.path) {
                submission = &checked_version;
            }
        }
        if (!version.kind.empty() && submission == nullptr) {
            continue; // not checked: lessoncheck was told to stop
        }
        ++shown_lines;
        // The kind is tested first because got_all() takes a reference: past the `continue` above,
        // only a version without a kind can still have a null submission.
        const bool right = !version.kind.empty() && got_all(version, *submission);
        got += right ? 1 : 0;
        report.text += known_line(version, submission, colour);
    }
    // Measured against the lines shown, so versions skipped by a stop do not count as failures. Of
    // five versions, one skipped and one without a kind, at most "3 of 4" is reported, and all_got
    // is false.
    report.all_got = got == shown_lines;
    report.text += "known versions that got their kind: " + std::to_string(got) + " of " +
                   std::to_string(shown_lines) + "\n";
    return report;
}

} // namespace lessoncheck

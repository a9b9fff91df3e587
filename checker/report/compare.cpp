/*
 * Reads the JSON report of an earlier run back into an EarlierRun and tells, as text, what has
 * changed between it and the class just checked. Reading is strict: each member that the
 * comparison relies on is checked for presence and type, and the first one that does not fit ends
 * the read with a std::runtime_error saying where. The comparison then pairs submissions by given
 * path and cases by name, both in their printable form on this run's side and as the report holds
 * them on the other. Scores count as a change only when both runs had the same cases; otherwise
 * the status and the shared cases decide.
 */
#include "compare.hpp"

#include "case_file.hpp"
#include "formats.hpp"
#include "json_reader.hpp"
#include "kinds.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace lessoncheck {

namespace {

using Type = JsonValue::Type;

// Being [[noreturn]], it can stand as the whole of a failed check: member() uses its pointer right
// after the null test, with no else branch.
[[noreturn]] void not_a_report(const std::string& why)
{
    throw std::runtime_error("it is not a JSON report of lessoncheck's (--json): " + why);
}

const char* type_words(Type type)
{
    switch (type) {
    case Type::null:
        return "null";
    case Type::boolean:
        return "true or false";
    case Type::number:
        return "a number";
    case Type::string:
        return "a string";
    case Type::array:
        return "a list";
    case Type::object:
        // Leaves the switch so that the last return serves this type and the function still
        // returns a string on every path.
        break;
    }
    return "an object";
}

// The member `key` of `object` (named `of` in an error), of type `type`.
const JsonValue& member(const JsonValue& object, const std::string& key, Type type,
                        const std::string& of)
{
    const JsonValue* value = object.find(key);
    if (value == nullptr) {
        not_a_report(of + " has no \"" + key + "\"");
    }
    if (value->type != type) {
        not_a_report(of + "'s \"" + key + "\" is not " + type_words(type));
    }
    return *value;
}

// A score as an int. The range is tested before the cast, since casting a double that an int
// cannot hold is undefined: 2.5 fails against its floor, -1 and 2e9 fail the bounds, and
// 1000000000 is the largest number let through.
int whole_number(const JsonValue& object, const std::string& key, const std::string& of)
{
    const double number = member(object, key, Type::number, of).number;
    if (number != std::floor(number) || number < 0 || number > 1e9) {
        not_a_report(of + "'s \"" + key + "\" is not a whole number of points");
    }
    return static_cast<int>(number);
}

// comparison_text() compares these texts to find a changed result, so the earlier and the present
// one must both be built here.
std::string result_text(const std::string& status, int score, int max_score)
{
    return status + ", score " + std::to_string(score) + " of " + std::to_string(max_score);
}

// Takes any other word for a submission that never ran, which is why read_earlier_run() refuses a
// status outside the four it knows.
bool ran(const std::string& status)
{
    return status == "passed" || status == "failed";
}

std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

// Throws std::runtime_error for text that is not JSON or not of the expected shape. Members it
// does not ask for are ignored.
EarlierRun read_earlier_run(const std::string& text)
{
    JsonValue document;
    try {
        document = read_json(text);
    }
    catch (const JsonError& error) {
        // Rethrown as std::runtime_error, the type read_earlier_run_file() catches to put the path
        // in front.
        throw std::runtime_error(std::string("it is not JSON: ") + error.what());
    }
    if (document.type != Type::object) {
        not_a_report("it is not an object");
    }
    EarlierRun run;
    run.program = member(document, "program", Type::string, "the report").text;
    // The date and the level are optional: absent or of another type, they stay empty, and the
    // comparison then says nothing of them.
    if (const JsonValue* date = document.find("date");
        date != nullptr && date->type == Type::string) {
        run.date = date->text;
    }
    if (const JsonValue* level = document.find("level");
        level != nullptr && level->type == Type::string) {
        run.level = level->text;
    }
    const JsonValue& submissions = member(document, "submissions", Type::array, "the report");
    for (std::size_t s = 0; s < submissions.items.size(); ++s) {
        const JsonValue& entry = submissions.items[s];
        // Errors count submissions and cases from 1, so items[0] is "submission 1".
        const std::string of = "submission " + std::to_string(s + 1);
        if (entry.type != Type::object) {
            not_a_report(of + " is not an object");
        }
        EarlierSubmission submission;
        submission.given = member(entry, "submission", Type::string, of).text;
        submission.status = member(entry, "status", Type::string, of).text;
        if (!ran(submission.status) && submission.status != "compile-error" &&
            submission.status != "cannot-start") {
            not_a_report(of + "'s status is " + submission.status +
                         ", not passed, failed, compile-error or cannot-start");
        }
        submission.score = whole_number(entry, "score", of);
        submission.max_score = whole_number(entry, "max_score", of);
        const JsonValue& cases = member(entry, "cases", Type::array, of);
        for (std::size_t c = 0; c < cases.items.size(); ++c) {
            const JsonValue& item = cases.items[c];
            const std::string case_of = of + "'s case " + std::to_string(c + 1);
            if (item.type != Type::object) {
                not_a_report(case_of + " is not an object");
            }
            submission.cases.push_back({member(item, "case", Type::string, case_of).text,
                                        member(item, "passed", Type::boolean, case_of).boolean,
                                        member(item, "kind", Type::string, case_of).text});
        }
        run.submissions.push_back(std::move(submission));
    }
    return run;
}

std::string report_file_text(const std::string& path)
{
    // A path that cannot be looked at is told by its read below.
    if (runner::is_folder(path)) { // a folder opens, but reads nothing
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(EISDIR));
    }
    // Cleared so that a value left by some earlier call is not told as the cause of this failure.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!file.is_open() || file.bad()) {
        // Copied at once, because building the message may itself change errno. A stream need not
        // set errno when it fails, so 0 becomes a general input/output error.
        const int cause = errno;
        throw std::runtime_error("cannot read " + path + ": " +
                                 std::strerror(cause != 0 ? cause : EIO));
    }
    return text;
}

EarlierRun read_earlier_run_file(const std::string& path)
{
    // Read outside the try: these errors already name the path, and the catch below would name it
    // a second time.
    const std::string text = report_file_text(path);
    try {
        return read_earlier_run(text);
    }
    catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

std::string comparison_text(const EarlierRun& earlier, const Class& now,
                            const std::string& earlier_name)
{
    const std::string name = printable_name(earlier_name);
    std::ostringstream out;
    out << "since " << name;
    if (!earlier.date.empty()) {
        out << " (checked " << printable(earlier.date) << ")";
    }
    out << ":\n";
    // The changes are gathered apart from the heading and notes, so that the end can tell whether
    // there were any.
    std::ostringstream changes;
    std::vector<std::string> cases_now, cases_before;
    for (const runner::Case& test_case : now.cases) {
        cases_now.push_back(printable_name(test_case.name));
    }
    // The earlier cases are gathered over all submissions, each name once in the order first seen,
    // since one that never ran may list none.
    for (const EarlierSubmission& submission : earlier.submissions) {
        for (const EarlierSubmission::Case& test_case : submission.cases) {
            if (std::find(cases_before.begin(), cases_before.end(), test_case.name) ==
                cases_before.end()) {
                cases_before.push_back(test_case.name);
            }
        }
    }
    std::vector<std::string> only_now, only_before;
    if (!cases_before.empty()) { // a report of submissions that never ran names no case
        for (const std::string& run : cases_now) {
            if (std::find(cases_before.begin(), cases_before.end(), run) == cases_before.end()) {
                only_now.push_back(printable_name(run));
            }
        }
    }
    for (const std::string& run : cases_before) {
        if (std::find(cases_now.begin(), cases_now.end(), run) == cases_now.end()) {
            only_before.push_back(printable_name(run));
        }
    }
    // A report without a level is not taken to differ.
    const bool other_level = !earlier.level.empty() && earlier.level != now.level;
    if (other_level) {
        out << "  the levels differ: " << name << " was checked at --level "
            << printable(earlier.level) << ", this run at --level " << printable(now.level) << "\n";
    }
    if (!only_now.empty()) {
        out << "  cases not in " << name << ": " << listed(only_now) << "\n";
    }
    if (!only_before.empty()) {
        out << "  cases in " << name << ", not in this run: " << listed(only_before) << "\n";
    }
    // Only the names count, not their order. It also holds when the earlier report names no case
    // at all, as only_now is then left empty.
    const bool same_cases = only_now.empty() && only_before.empty();
    if (!same_cases) {
        out << "  the cases differ, so scores differ with them: a submission is told below "
               "only where its status or a case that both runs have changed\n";
    }
    // Each earlier submission is paired at most once, so a path given twice in both runs pairs
    // first with first and second with second. Given twice now but once before, the second is told
    // as not in the earlier report.
    std::vector<bool> matched(earlier.submissions.size(), false);
    for (const Submission& submission : now.submissions) {
        const std::string given = printable_name(submission.given);
        const std::string result =
            result_text(status_name(submission.status), score(submission), submission.max_score);
        std::size_t e = 0;
        while (e < earlier.submissions.size() &&
               (matched[e] || earlier.submissions[e].given != given)) {
            ++e;
        }
        if (e == earlier.submissions.size()) {
            changes << "  " << given << ": not in " << name << "; " << result << "\n";
            continue;
        }
        matched[e] = true;
        const EarlierSubmission& before = earlier.submissions[e];
        std::vector<std::string> passes, fails;
        // Cases are compared only when both sides ran. From compile-error to passed, the result
        // line tells the change, without a list of every case as newly passing.
        const bool both_ran = ran(before.status) && !never_ran(submission);
        for (const CaseResult& result_now : submission.cases) {
            const auto old = std::find_if(before.cases.begin(), before.cases.end(),
                                          [&result_now](const EarlierSubmission::Case& test_case) {
                                              return test_case.name ==
                                                     printable_name(result_now.test_case->name);
                                          });
            // A case that only one run has is neither a gain nor a loss; the notes above have
            // named it.
            if (!both_ran || old == before.cases.end()) {
                continue;
            }
            const bool passed = result_now.verdict.kind == runner::Kind::passed;
            const std::string case_name = printable_name(result_now.test_case->name);
            if (passed && !old->passed) {
                passes.push_back(case_name);
            }
            else if (!passed && old->passed) {
                fails.push_back(case_name + " (" + kind_name(result_now.verdict.kind) + ")");
            }
        }
        const std::string result_before =
            result_text(before.status, before.score, before.max_score);
        // With the same cases, "failed, score 3 of 5" to "failed, score 4 of 5" is a change. With
        // other cases, the same score may mean something else, so only the status is compared.
        const bool result_changed =
            same_cases ? result_before != result : before.status != status_name(submission.status);
        // An equal result can still hide a change: if one case now passes and another of equal
        // worth now fails, the score stays, but both lists are filled and the submission is told.
        if (!result_changed && passes.empty() && fails.empty()) {
            continue;
        }
        changes << "  " << given << ": " << result_before << " -> " << result << "\n";
        if (!passes.empty()) {
            changes << "    now passes: " << listed(passes) << "\n";
        }
        if (!fails.empty()) {
            changes << "    now fails: " << listed(fails) << "\n";
        }
    }
    // What no present submission claimed comes last, in the earlier report's order.
    for (std::size_t e = 0; e < earlier.submissions.size(); ++e) {
        if (!matched[e]) {
            changes << "  " << printable_name(earlier.submissions[e].given) << ": in " << name
                    << ", not in this run\n";
        }
    }
    const std::string changed = changes.str();
    // The plain "no change" is kept for runs with the same cases and no known difference of level;
    // otherwise the claim is limited to what both ran.
    out << (changed.empty()
                ? (same_cases && !other_level ? "  no change\n" : "  no change in what both ran\n")
                : changed);
    return out.str();
}

} // namespace lessoncheck

/*
 * Rebuilds one class from the JSON texts that json_report wrote for its parts. The parts are read
 * in the order given: the first sets the program, level and cases, the later ones must agree with
 * it, and the submissions of each are appended. Small typed readers fetch the members, and
 * whatever does not fit ends the merge with a MergeError that names the part. The results point
 * into the merged class's own list of cases, so that list is filled before the first submission is
 * read and left alone afterwards.
 */
#include "merge.hpp"

#include "json_reader.hpp"
#include "kinds.hpp"
#include "reports.hpp"

#include <cmath>

namespace lessoncheck {

namespace {

using Type = JsonValue::Type;

// The member `key` of `object`, of type `type`; else a MergeError that
// names `part`.
const JsonValue& member(const JsonValue& object, const std::string& key, Type type,
                        const std::string& part)
{
    const JsonValue* value = object.find(key);
    // A member of the wrong type is treated like a missing one, so the readers below can use the
    // matching field of the value without a check of their own.
    if (value == nullptr || value->type != type) {
        throw MergeError(part + ": it is not a JSON report of this lessoncheck's (--json): no \"" +
                         key + "\" of its kind");
    }
    return *value;
}

std::string text(const JsonValue& object, const std::string& key, const std::string& part)
{
    return member(object, key, Type::string, part).text;
}

// A member that a report leaves out where it is empty.
std::string text_if_any(const JsonValue& object, const std::string& key, const std::string& part)
{
    // Only absence gives the empty string: a member that is there but is not a string still throws
    // in text.
    return object.find(key) == nullptr ? "" : text(object, key, part);
}

double number(const JsonValue& object, const std::string& key, const std::string& part)
{
    return member(object, key, Type::number, part).number;
}

std::size_t whole(const JsonValue& object, const std::string& key, const std::string& part)
{
    const double value = number(object, key, part);
    // The range is checked before the cast, since converting a negative or far too large double to
    // an integer is undefined. 3.0 passes; 2.5 differs from its floor, 2, and is refused, as is a
    // NaN, which equals nothing. The upper bound also lets callers narrow the result to a 32-bit
    // int.
    if (value != std::floor(value) || value < 0 || value > 1e9) {
        throw MergeError(part + ": \"" + key + "\" is not a whole number");
    }
    return static_cast<std::size_t>(value);
}

bool yes(const JsonValue& object, const std::string& key, const std::string& part)
{
    return member(object, key, Type::boolean, part).boolean;
}

Status status_named(const std::string& name, const std::string& part)
{
    for (const Status status :
         {Status::passed, Status::failed, Status::compile_error, Status::cannot_start}) {
        // Compared with status_name, the function json_report writes the status with, so the two
        // directions share one spelling.
        if (status_name(status) == name) {
            return status;
        }
    }
    throw MergeError(part + ": \"" + name + "\" is no status of a submission");
}

runner::Kind kind_named(const std::string& name, const std::string& part)
{
    // Searches the same table that kind_name takes its names from, so a kind written by
    // json_report is found here again.
    for (const KindInfo& info : all_kinds()) {
        if (name == info.name) {
            return info.kind;
        }
    }
    throw MergeError(part + ": \"" + name + "\" is no kind of a case");
}

ShownScreen screen_of(const JsonValue& screen, const std::string& part)
{
    ShownScreen shown{text(screen, "title", part), {}};
    for (const JsonValue& line : member(screen, "lines", Type::array, part).items) {
        shown.lines.push_back({text(line, "text", part), yes(line, "differs", part)});
    }
    return shown;
}

ShownCase shown_of(const JsonValue& entry, const std::string& part)
{
    // The counterpart of shown_json in reports.cpp: a member added, renamed or made optional there
    // must be changed here too.
    ShownCase shown;
    shown.why = text(entry, "why", part);
    shown.hint = text_if_any(entry, "hint", part);
    shown.family = text(entry, "hint_family", part);
    shown.advice = text(entry, "advice", part);
    shown.report = text(entry, "report", part);
    shown.difference = text(entry, "difference", part);
    shown.typed = text(entry, "typed", part);
    const JsonValue& screens = member(entry, "screens", Type::array, part);
    // The two screens carry no role in the JSON, only their place: the expected one comes first,
    // then the learner's.
    if (screens.items.size() != 2) {
        throw MergeError(part + ": a failed case's \"screens\" are not two");
    }
    shown.expected = screen_of(screens.items[0], part);
    shown.actual = screen_of(screens.items[1], part);
    // Written only where there is a first difference; without it the position and the two lines
    // stay as ShownCase starts them.
    if (const JsonValue* first = entry.find("first_difference"); first != nullptr) {
        shown.line = whole(*first, "line", part);
        shown.column = whole(*first, "column", part);
        shown.caret = whole(*first, "caret", part);
        shown.expected_line = text(*first, "expected", part);
        shown.actual_line = text(*first, "theirs", part);
    }
    return shown;
}

} // namespace

Class merge_parts(const std::vector<std::string>& texts, const std::vector<std::string>& names)
{
    Class merged;
    for (std::size_t p = 0; p < texts.size(); ++p) {
        // The two vectors run in parallel, so names needs an entry for each text. With no texts at
        // all the loop is skipped and an empty class comes back.
        const std::string& part = names[p];
        JsonValue document;
        try {
            document = read_json(texts[p]);
        }
        catch (const JsonError& error) {
            // Rethrown as a MergeError with the part's name, so that callers hear of bad JSON in
            // the same way as of a part that does not match.
            throw MergeError(part + ": it is not JSON: " + error.what());
        }
        if (document.type != Type::object) {
            throw MergeError(part + ": it is not a JSON report of lessoncheck's (--json)");
        }
        const std::string version = text(document, "version", part);
        // Compared before the cases and submissions are read, so that a part of another version is
        // reported as such and not as one with a missing member.
        if (version != lessoncheck_version()) {
            throw MergeError(part + ": it was written by lessoncheck " + version +
                             ", not by this lessoncheck " + lessoncheck_version() +
                             ": merge the parts with the lessoncheck that checked them");
        }
        // Collected apart from the merged class, because a later part's cases are only compared
        // with the first part's and then dropped.
        std::vector<runner::Case> cases;
        for (const JsonValue& entry : member(document, "case_details", Type::array, part).items) {
            runner::Case test_case;
            test_case.name = text(entry, "case", part);
            test_case.level = text(entry, "level", part);
            test_case.points = static_cast<int>(whole(entry, "points", part));
            test_case.hidden = yes(entry, "hidden", part);
            cases.push_back(std::move(test_case));
        }
        const std::string program = text(document, "program", part);
        const std::string level = text(document, "level", part);
        if (p == 0) {
            merged.program = program;
            merged.level = level;
            // Date, sandbox and terminal are taken from the first part alone; later parts are not
            // compared on them.
            merged.date = text(document, "date", part);
            merged.sandbox = text(document, "sandbox", part);
            merged.terminal = text(document, "terminal", part);
            // From here on this vector must neither grow nor be replaced: the results made below
            // keep pointers to its elements.
            merged.cases = std::move(cases);
        }
        const auto same_cases = [&merged, &cases, p]() {
            // The first part's cases have just been moved into the merged class, so there is
            // nothing left here to compare.
            if (p == 0) {
                return true;
            }
            if (cases.size() != merged.cases.size()) {
                return false;
            }
            // Order counts: the same cases listed in another order are a mismatch, because results
            // are matched to cases by index.
            for (std::size_t c = 0; c < cases.size(); ++c) {
                const runner::Case& a = cases[c];
                const runner::Case& b = merged.cases[c];
                if (a.name != b.name || a.level != b.level || a.points != b.points ||
                    a.hidden != b.hidden) {
                    return false;
                }
            }
            return true;
        };
        const std::pair<const char*, bool> same[] = {
            {"program", program == merged.program},
            {"level", level == merged.level},
            {"cases", same_cases()},
        };
        // The first entry that is not alike gives the message, so a part of another program is
        // told so even if its cases differ too.
        for (const auto& [what, alike] : same) {
            if (!alike) {
                throw MergeError(part + ": its " + what + " is not that of " + names[0] +
                                 ": the parts of one class are checked alike");
            }
        }
        for (const JsonValue& entry : member(document, "submissions", Type::array, part).items) {
            if (entry.type != Type::object) {
                throw MergeError(part + ": a submission is not an object");
            }
            Submission submission;
            submission.given = text(entry, "submission", part);
            submission.program = merged.program;
            submission.status = status_named(text(entry, "status", part), part);
            submission.max_score = static_cast<int>(whole(entry, "max_score", part));
            submission.problem = text_if_any(entry, "problem", part);
            submission.compiler_messages = text_if_any(entry, "messages", part);
            submission.compiled_with = text_if_any(entry, "compiled_with", part);
            submission.first_warning = text_if_any(entry, "first_warning", part);
            submission.error_words = text_if_any(entry, "error_words", part);
            const JsonValue& listed = member(entry, "cases", Type::array, part);
            // A submission that never ran has no results to match, so its list may have any length
            // and the loop below skips it. The status must be set before this question is asked.
            if (!never_ran(submission) && listed.items.size() != merged.cases.size()) {
                throw MergeError(part + ": a submission's cases are not the class's");
            }
            for (std::size_t c = 0; c < listed.items.size() && !never_ran(submission); ++c) {
                const JsonValue& checked = listed.items[c];
                CaseResult result;
                // Points to the shared case instead of copying it. Moving the class keeps the
                // vector's elements where they are, while a copy's results would still point into
                // the old class.
                result.test_case = &merged.cases[c];
                // Both names went through printable_name when the report was written, so they can
                // be compared as they stand.
                if (text(checked, "case", part) != result.test_case->name) {
                    throw MergeError(part + ": a submission's cases are not in the class's order");
                }
                result.verdict.kind = kind_named(text(checked, "kind", part), part);
                result.seconds = number(checked, "seconds", part);
                if (checked.find("refused_starts") != nullptr) {
                    result.verdict.refused_starts = whole(checked, "refused_starts", part);
                }
                // A passed case has no screens or hint in the JSON, and shown_of would throw on
                // the missing members.
                if (result.verdict.kind != runner::Kind::passed) {
                    result.shown = shown_of(checked, part);
                }
                submission.cases.push_back(std::move(result));
            }
            // The score is worked out again from the kinds just read and must equal the written
            // one, so a part whose score and verdicts disagree is refused. It needs the finished
            // list of cases, hence its place after the loop.
            if (static_cast<std::size_t>(score(submission)) != whole(entry, "score", part)) {
                throw MergeError(part + ": a submission's score is not that of its cases");
            }
            merged.submissions.push_back(std::move(submission));
        }
    }
    return merged;
}

} // namespace lessoncheck

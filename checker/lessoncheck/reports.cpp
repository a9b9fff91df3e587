#include "reports.hpp"

#include "class_summary.hpp"
#include "formats.hpp"
#include "kinds.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <algorithm>
#include <sstream>

namespace lessoncheck {

namespace {

// The kind of each case of a submission, in the order of the class's cases;
// the submission's status where it never ran them.
std::string cell(const Submission& submission, std::size_t index)
{
    if (index < submission.cases.size()) {
        return kind_name(submission.cases[index].verdict.kind);
    }
    return status_name(submission.status);
}

// The kind of a whole submission: the most telling of its cases', or, for
// one that never ran them, its status ("compile-error", "cannot-start").
std::string submission_kind(const Submission& submission)
{
    if (submission.status == Status::compile_error || submission.status == Status::cannot_start) {
        return status_name(submission.status);
    }
    runner::Kind kind = runner::Kind::passed;
    for (const CaseResult& result : submission.cases) {
        kind = more_telling(kind, result.verdict.kind);
    }
    return kind_name(kind);
}

} // namespace

std::string csv_report(const Class& checked)
{
    std::ostringstream out;
    out << "submission,status,score,max_score";
    for (const runner::Case& run : checked.cases) {
        out << "," << csv_field(printable_name(run.name));
    }
    out << "\n";
    for (const Submission& submission : checked.submissions) {
        out << csv_field(printable_name(submission.given)) << "," << status_name(submission.status)
            << "," << score(submission) << "," << submission.max_score;
        for (std::size_t i = 0; i < checked.cases.size(); ++i) {
            out << "," << cell(submission, i);
        }
        out << "\n";
    }
    return out.str();
}

std::string json_report(const Class& checked)
{
    std::ostringstream out;
    out << "{\"program\": " << json_text(checked.program)
        << ", \"level\": " << json_text(checked.level)
        << ", \"version\": " << json_text(lessoncheck_version())
        << ", \"date\": " << json_text(checked.date)
        << ", \"sandbox\": " << json_text(checked.sandbox)
        << ", \"terminal\": " << json_text(checked.terminal) << ", \"submissions\": [";
    for (std::size_t s = 0; s < checked.submissions.size(); ++s) {
        const Submission& submission = checked.submissions[s];
        out << (s > 0 ? ", " : "")
            << "\n  {\"submission\": " << json_text(printable_name(submission.given))
            << ", \"status\": " << json_text(status_name(submission.status))
            << ", \"score\": " << score(submission) << ", \"max_score\": " << submission.max_score;
        if (!submission.problem.empty()) {
            out << ", \"problem\": " << json_text(shown(submission.problem));
        }
        if (!submission.compiler_messages.empty()) {
            out << ", \"messages\": " << json_text(shown(submission.compiler_messages));
        }
        out << ", \"kind\": " << json_text(submission_kind(submission));
        out << ", \"cases\": [";
        for (std::size_t i = 0; i < submission.cases.size(); ++i) {
            const CaseResult& result = submission.cases[i];
            out << (i > 0 ? ", " : "")
                << "\n    {\"case\": " << json_text(printable_name(result.run->name))
                << ", \"level\": " << json_text(result.run->level) << ", \"passed\": "
                << (result.verdict.kind == runner::Kind::passed ? "true" : "false")
                << ", \"kind\": " << json_text(kind_name(result.verdict.kind))
                << ", \"score\": " << case_score(result)
                << ", \"max_score\": " << result.run->points
                << ", \"hidden\": " << (result.run->hidden ? "true" : "false");
            const std::string advice = hint(*result.run, result.verdict, submission.warned);
            if (!advice.empty()) {
                out << ", \"hint\": " << json_text(advice);
            }
            out << "}";
        }
        out << "]}";
    }
    const CommonMistakes mistakes = common_mistakes(checked);
    out << "\n], \"common_mistakes\": {\"of\": " << mistakes.of;
    for (const auto& [name, list] :
         {std::make_pair("hints", &mistakes.hints), std::make_pair("kinds", &mistakes.kinds)}) {
        out << ", \"" << name << "\": [";
        for (std::size_t i = 0; i < list->size(); ++i) {
            out << (i > 0 ? ", " : "") << "{\"submissions\": " << (*list)[i].submissions << ", \""
                << (list == &mistakes.hints ? "hint" : "kind")
                << "\": " << json_text((*list)[i].what) << "}";
        }
        out << "]";
    }
    out << "}}\n";
    return out.str();
}

} // namespace lessoncheck

// A class read back from its JSON (lessoncheck merge), on made-up results:
// every report of it is that of the class itself.
#include "grade_books.hpp"
#include "merge.hpp"
#include "reports.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lessoncheck::Class;
using lessoncheck::Status;
using lessoncheck::Submission;
using runner::Kind;

// A class with each kind of submission: one that passed, one whose output
// holds control characters, bytes that are not UTF-8, a turn of direction
// and a flood, one that crashed after the compiler warned, one whose
// screen a variant shows, one that did not compile and one that could not
// start; a hidden case worth 3 points.
Class made_up_class(const std::vector<runner::Case>& cases)
{
    // The submissions made below point at the elements of the caller's cases, not at the copy in
    // checked.cases. The caller's vector must outlive this class and every copy of it, and must
    // not be resized.
    Class checked;
    checked.program = "stopmean";
    checked.level = "all";
    checked.date = "2026-01-05T09:30:00Z";
    checked.sandbox = "Each program ran in a scratch folder.";
    checked.terminal = "Each case ran at a terminal and through a pipe.";
    checked.cases = cases;
    // Makes a submission whose verdict at place i belongs to the case at place i, so ran may not
    // hold more verdicts than there are cases.
    const auto submission = [&cases](const std::string& given, std::vector<runner::Verdict> ran) {
        Submission made;
        made.given = given;
        made.program = "stopmean";
        made.max_score = 4;
        for (std::size_t i = 0; i < ran.size(); ++i) {
            // The last number is 0.25 for the first case and 0.25 + 1/3 for the second. The second
            // has no exact short decimal form, so the reports agree only if the number comes
            // through the JSON well enough to print the same.
            made.cases.push_back({&cases[i], {}, ran[i], 0.25 + static_cast<double>(i) / 3});
        }
        // This comes after the loop because the submission is handed over with its verdicts
        // already in it.
        lessoncheck::set_final_status(made);
        return made;
    };
    // passed is never changed: a verdict left at its defaults stands for a case that passed.
    runner::Verdict passed, raw, crashed, variant;
    raw.kind = Kind::output_limit;
    raw.run = runner::Run::terminal;
    raw.read_all_that_was_typed = true;
    raw.expected = "Enter a score: 80\nEnter a score: ^D\nThe average is 80.0\n";
    // The first line is as expected, and the second starts with an escape character where a prompt
    // should be. That is why line and column below are 2 and 1.
    raw.actual = "Enter a score: 80\n\x1b[31m\a\r\xFF\xFE \xE2\x80\xAE\x01\n";
    // The flood is 5000 lines of 16 bytes, 80,000 bytes on top of the odd ones above.
    for (int i = 0; i < 5000; ++i) {
        raw.actual += "Enter a score: \n";
    }
    raw.line = 2;
    raw.column = 1;
    crashed.kind = Kind::crashed;
    crashed.signal = 8;
    variant.kind = Kind::wrong_output;
    variant.expected = "The average is 80.0\n";
    variant.actual = "The average is 40.0\n";
    variant.line = 1;
    // "The average is " takes 15 characters, so the 8 expected and the 4 shown meet at column 16.
    variant.column = 16;
    variant.variant = "Your screen is what the answer shows with total counted twice.";
    // A program that tried to start others: told beside a passed case, and
    // kept for a hidden one.
    runner::Verdict refused = passed, refused_hidden = passed;
    refused.refused_starts = 2;
    refused_hidden.refused_starts = 4;
    // In each list the first verdict is for the open case and the second for the hidden one, so
    // the four refused starts of di fall on the hidden case.
    checked.submissions = {submission("class/ana/stopmean.cpp", {refused, passed}),
                           submission("class/bo/stopmean.cpp", {raw, raw}),
                           submission("class/cy/stopmean.cpp", {passed, crashed}),
                           submission("class/di/stopmean.cpp", {variant, refused_hidden})};
    // Place 2 is cy, the one that crashed. If the list above is put in another order, this index
    // must follow it.
    checked.submissions[2].first_warning =
        "The compiler warned at line 4: a variable is used unset.";
    checked.submissions[2].compiled_with = "c++ -std=c++17 -Wall stopmean.cpp";
    Submission not_compiled;
    not_compiled.given = "class/ed/stopmean.cpp";
    not_compiled.program = "stopmean";
    // No case ran here, so the status is written by hand instead of coming from set_final_status.
    not_compiled.status = Status::compile_error;
    not_compiled.max_score = 4;
    not_compiled.compiled_with = "c++ -std=c++17 -Wall stopmean.cpp";
    not_compiled.compiler_messages = "stopmean.cpp:3:5: error: expected ';' \x1b[1m\n";
    not_compiled.problem = "the compiler found errors";
    not_compiled.error_words = "A ; is missing at the end of line 3.";
    // The copy keeps the program, max_score and compiled_with. What the compiler said is cleared
    // below, as this submission failed at its start and not at compiling.
    Submission not_started = not_compiled;
    not_started.given = "class/fa/stopmean";
    not_started.status = Status::cannot_start;
    not_started.compiler_messages.clear();
    not_started.error_words.clear();
    not_started.problem = "cannot start class/fa/stopmean: Permission denied";
    checked.submissions.push_back(not_compiled);
    checked.submissions.push_back(not_started);
    return checked;
}

std::vector<runner::Case> made_up_cases()
{
    // The level and points of typed stay at their defaults, while hidden sets its own, so both
    // ways go through the JSON.
    runner::Case typed, hidden;
    typed.program = hidden.program = "stopmean";
    typed.name = "one-score";
    // The second answer is the byte 4, Ctrl-D, which ends the input at a terminal and which the
    // expected screen in made_up_class shows as ^D.
    typed.typing = {{"Enter a score: ", "80\n"}, {"Enter a score: ", "\x04"}};
    typed.hints = {{"40.0", false, "Your average is 40.0: the total was added twice."}};
    hidden.name = "secret";
    hidden.level = "edge";
    hidden.points = 3;
    hidden.hidden = true;
    hidden.typing = typed.typing;
    // The order matters: made_up_class pairs verdicts with cases by place, and one row of the
    // refusal test relies on the hidden case having its own place.
    return {typed, hidden};
}

// Every report that a class writes, by its option.
std::vector<std::pair<std::string, std::string>> every_report(const Class& checked)
{
    // The first of each pair only labels a failure; the second is the text that is compared.
    std::vector<std::pair<std::string, std::string>> reports = {
        {"--csv", lessoncheck::csv_report(checked)},
        {"--html", lessoncheck::html_report(checked)},
        {"--json", lessoncheck::json_report(checked)},
        {"--junit", lessoncheck::junit_report(checked)},
        {"--markdown", lessoncheck::markdown_report(checked)},
    };
    for (const Submission& submission : checked.submissions) {
        // Both settings are written under the same label, the shorter call with false coming
        // first.
        for (const bool every : {false, true}) {
            reports.push_back({"--feedback " + submission.given,
                               lessoncheck::feedback_report(submission, every)});
        }
        // The copy is cut down to one submission, so that each gets Gradescope results of its own.
        // Its cases still point into the vector that the class was made from.
        Class alone = checked;
        alone.submissions = {submission};
        reports.push_back(
            {"--gradescope " + submission.given, lessoncheck::gradescope_results(alone)});
    }
    return reports;
}

TEST(Merge, ReadsTheClassBackAsEveryReportShowsIt)
{
    // Declared before the classes, so that it is destroyed after them: their submissions point
    // into it.
    const std::vector<runner::Case> cases = made_up_cases();
    const Class checked = made_up_class(cases);
    // In one part, and in two.
    Class first = checked, second = checked;
    // The first part keeps ana and bo, the second the other four. Merged in this order, they must
    // give the six in their old order, as the reports are compared whole.
    first.submissions.resize(2);
    second.submissions.erase(second.submissions.begin(), second.submissions.begin() + 2);
    const std::vector<std::vector<std::string>> parts = {
        {lessoncheck::json_report(checked)},
        {lessoncheck::json_report(first), lessoncheck::json_report(second)},
    };
    const auto expected = every_report(checked);
    for (const auto& texts : parts) {
        // One name goes with each text, so the second round passes "part.json" twice.
        const Class merged =
            lessoncheck::merge_parts(texts, std::vector<std::string>(texts.size(), "part.json"));
        const auto again = every_report(merged);
        // This must stop the test when it fails, since the loop below indexes both lists. For six
        // submissions there are 5 reports of the class and 3 of each submission, 23 in all.
        ASSERT_EQ(again.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(again[i].second, expected[i].second)
                << expected[i].first << ", from " << texts.size() << " parts";
        }
    }
}

// A part whose JSON was changed so that it no longer holds together is
// refused with what is wrong, never merged.
TEST(Merge, RefusesAPartThatDoesNotHoldTogether)
{
    const std::vector<runner::Case> cases = made_up_cases();
    const std::string json = lessoncheck::json_report(made_up_class(cases));
    // Changes the first place where from stands and leaves the rest alone. If from is not found,
    // the check fails and the text comes back unchanged, so that a change in the JSON's layout is
    // noticed here.
    const auto changed = [&json](const std::string& from, const std::string& to) {
        std::string text = json;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Row {
        std::string text;
        std::string says;
    };
    // Each edit leaves the text well-formed JSON, so that the refusal comes from the rule named
    // beside it. The screens row, for example, closes the list at once and moves its old contents
    // under "x" to keep the brackets paired. The last two rows are JSON that is no report, and
    // text cut off in the middle.
    const Row rows[] = {
        {changed("\"score\": 4", "\"score\": 3"), "score is not that of its cases"},
        {changed("\"passed\": false, \"kind\": \"output-limit\"",
                 "\"passed\": false, \"kind\": \"slow\""),
         "no kind of a case"},
        {changed("\"status\": \"passed\"", "\"status\": \"fine\""), "no status"},
        {changed("\"case\": \"secret\", \"level\": \"edge\", \"passed\"",
                 "\"case\": \"other\", \"level\": \"edge\", \"passed\""),
         "not in the class's order"},
        {changed("\"version\": \"", "\"version\": \"0."), "not by this lessoncheck"},
        {changed("\"screens\": [", "\"screens\": [], \"x\": ["), "are not two"},
        {"[]", "not a JSON report"},
        {"{\"program\": ", "it is not JSON"},
    };
    for (const Row& row : rows) {
        try {
            lessoncheck::merge_parts({row.text}, {"part.json"});
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "merged: " << row.says;
        }
        catch (const lessoncheck::MergeError& error) {
            EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
            // Searching backwards from place 0 can match only at the start, so this checks that
            // the message opens with the name of the part.
            EXPECT_EQ(std::string(error.what()).rfind("part.json: ", 0), 0U) << error.what();
        }
    }
}

} // namespace

// --compare's parts on made-up texts and classes: the JSON reader, an
// earlier report read back, and what changed since.
#include "compare.hpp"
#include "json_reader.hpp"
#include "reports.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lessoncheck::JsonValue;
using runner::Kind;
using Type = JsonValue::Type;

// One text holds the value types, the escapes and the numbers together, with blanks before and
// after the value and a line break inside it, so white space between tokens is tried too.
TEST(JsonReader, ReadsEveryKindOfValue)
{
    const JsonValue value = lessoncheck::read_json(
        " {\"a\": [1, -2.5e2, 0, true, false, null], \"b\": {}, \"c\": [],\n"
        " \"s\": \"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u20AC\\ud83d\\ude00 caf\xC3\xA9\"} ");
    // The ASSERTs here and on the item count stop the test early, because what follows
    // dereferences find("a") and indexes items 0 to 5 unchecked.
    ASSERT_EQ(value.type, Type::object);
    EXPECT_EQ(value.keys, (std::vector<std::string>{"a", "b", "c", "s"}));
    const JsonValue& a = *value.find("a");
    ASSERT_EQ(a.items.size(), 6U);
    EXPECT_EQ(a.items[0].number, 1);
    // -2.5e2 is -2.5 times 100. The result, -250, has an exact floating-point form, so plain
    // equality is enough.
    EXPECT_EQ(a.items[1].number, -250);
    EXPECT_EQ(a.items[2].type, Type::number);
    EXPECT_TRUE(a.items[3].boolean);
    EXPECT_EQ(a.items[4].type, Type::boolean);
    EXPECT_FALSE(a.items[4].boolean);
    EXPECT_EQ(a.items[5].type, Type::null);
    EXPECT_EQ(value.find("b")->type, Type::object);
    EXPECT_EQ(value.find("c")->type, Type::array);
    EXPECT_EQ(value.find("s")->text,
              "q\"\\/\b\f\n\r\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 caf\xC3\xA9");
    // A key that is absent and a lookup in something other than an object (a is an array) both
    // give a null pointer, not an exception.
    EXPECT_EQ(value.find("none"), nullptr);
    EXPECT_EQ(a.find("a"), nullptr);
}

TEST(JsonReader, RefusesWhatIsNotStrictJsonAndSaysWhere)
{
    // error is searched for inside the message, so a row can leave out the position where only the
    // reason matters.
    struct Row {
        std::string text;
        const char* error;
    };
    // Columns count from 1: in {"a": 1,} the closing brace is the ninth character. A repeated key
    // is reported at its second opening quote. C0 AF is an overlong form and ED A0 80 an encoded
    // surrogate, both forbidden in UTF-8. The last row passes its length, 4, because a string
    // built from the bare literal would end at the zero byte and be the valid text [1].
    const Row rows[] = {
        {"", "line 1, column 1: the text ends where a value was expected"},
        {"{\"a\": 1,}", "line 1, column 9: expected a key in quotes"},
        {"[1, 2,]", "line 1, column 7: expected a value"},
        {"[1 2]", "line 1, column 4: expected a comma or ]"},
        {"{\"a\" 1}", "line 1, column 6: expected a colon after the key"},
        {"{\"a\": 1, \"a\": 2}", "line 1, column 10: the key \"a\" a second time"},
        {"{\"a\": 1}\n{}", "line 2, column 1: more after the end of the value"},
        {"// note\n{}", "line 1, column 1: expected a value"},
        {"[01]", "line 1, column 3: a number with a leading zero"},
        {"[1.]", "no digits after a decimal point"},
        {"[1e]", "no digits in an exponent"},
        {"[-]", "a number without digits"},
        {"[.5]", "expected a value"},
        {"[tru]", "expected a value"},
        {"[NaN]", "expected a value"},
        {"\"open", "a string that does not end"},
        {"\"tab\there\"", "line 1, column 5: a control character inside a string"},
        {"\"\\x41\"", "an unknown escape in a string"},
        {"\"\\u12G4\"", "\\u without four hexadecimal digits"},
        {"\"\\ud83d\"", "a high surrogate without a low one after it"},
        {"\"\\ud83d\\u0041\"", "a high surrogate without a low one after it"},
        {"\"\\ude00\"", "a low surrogate without a high one before it"},
        {"\"caf\xE9\"", "line 1, column 5: a byte that is not UTF-8"},
        {"\"\xC0\xAF\"", "a byte that is not UTF-8"},
        {"\"\xED\xA0\x80\"", "a byte that is not UTF-8"},
        {std::string(101, '[') + std::string(101, ']'), "nested more than 100 deep"},
        {std::string("[1]\0", 4), "more after the end of the value"},
    };
    // A text that is read without an exception reaches ADD_FAILURE, so a row cannot pass by being
    // accepted.
    for (const Row& row : rows) {
        try {
            lessoncheck::read_json(row.text);
            ADD_FAILURE() << "read: " << row.text;
        }
        catch (const lessoncheck::JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(row.error), std::string::npos)
                << row.text << "\ngave: " << error.what();
        }
    }
    // The other side of the depth limit: 100 nested arrays are read, while the table's 101 are
    // refused.
    EXPECT_NO_THROW(lessoncheck::read_json(std::string(100, '[') + std::string(100, ']')));
}

// The messages are compared whole here, not searched for a part, so a change of wording in
// read_earlier_run needs the same change in these rows.
TEST(EarlierRun, SaysPlainlyWhatIsNotLessoncheckReport)
{
    struct Row {
        std::string text;
        const char* error;
    };
    const std::string prefix = "it is not a JSON report of lessoncheck's (--json): ";
    // The start of a report with one submission, left open after its score. A row adds the rest,
    // so that the first thing wrong is the field it is about.
    const std::string submission = "{\"program\": \"stopmean\", \"submissions\": [{\"submission\": "
                                   "\"a.cpp\", \"status\": \"failed\", \"score\": 1, ";
    // The rows go deeper step by step: the text, the outer object, its fields, a submission, a
    // case. Submissions and cases are numbered from 1 in the messages.
    const Row rows[] = {
        {"<!DOCTYPE html>", "it is not JSON: line 1, column 1: expected a value"},
        {"[1, 2]", "it is not an object"},
        {"{\"name\": \"x\"}", "the report has no \"program\""},
        {"{\"program\": 3}", "the report's \"program\" is not a string"},
        {"{\"program\": \"stopmean\"}", "the report has no \"submissions\""},
        {"{\"program\": \"stopmean\", \"submissions\": [3]}", "submission 1 is not an object"},
        {"{\"program\": \"stopmean\", \"submissions\": [{\"submission\": \"a.cpp\", \"status\": "
         "\"great\"}]}",
         "submission 1's status is great, not passed, failed, compile-error or cannot-start"},
        {submission + "\"max_score\": 2.5, \"cases\": []}]}",
         "submission 1's \"max_score\" is not a whole number of points"},
        {submission + "\"max_score\": 2}]}", "submission 1 has no \"cases\""},
        {submission + "\"max_score\": 2, \"cases\": [{\"case\": \"x\", \"kind\": \"passed\"}]}]}",
         "submission 1's case 1 has no \"passed\""},
    };
    for (const Row& row : rows) {
        try {
            lessoncheck::read_earlier_run(row.text);
            ADD_FAILURE() << "read: " << row.text;
        }
        catch (const std::runtime_error& error) {
            const std::string said = error.what();
            // rfind from position 0 can match only at the start, so this asks whether the row's
            // error begins with those words. Text that is not JSON is told without the prefix;
            // JSON of the wrong shape gets it, as with [1, 2].
            const std::string expected = std::string(row.error).rfind("it is not JSON", 0) == 0
                                             ? row.error
                                             : prefix + row.error;
            EXPECT_EQ(said, expected) << row.text;
        }
    }
}

runner::Case made_case(const std::string& name)
{
    runner::Case test_case;
    test_case.name = name;
    return test_case;
}

// The score is taken as given and not worked out from passed, so a caller must keep the two in
// step. An empty passed stands for a submission without case results, such as one that did not
// compile.
lessoncheck::EarlierSubmission earlier(const std::string& given, const std::string& status,
                                       int score, std::vector<bool> passed)
{
    lessoncheck::EarlierSubmission submission;
    submission.given = given;
    submission.status = status;
    submission.score = score;
    submission.max_score = 3;
    // passed is matched to these names by position and may hold at most three entries; a fourth
    // would read past the array.
    const char* names[] = {"one", "two", "three"};
    for (std::size_t i = 0; i < passed.size(); ++i) {
        submission.cases.push_back({names[i], passed[i], passed[i] ? "passed" : "wrong-output"});
    }
    return submission;
}

// The class now: its cases one, two and four (three is gone, four is new).
struct Regrade : testing::Test {
    // Submissions made by add() point at elements of now.cases, so the cases have to be in place
    // before the first add() and stay put after it.
    lessoncheck::Class now;

    void SetUp() override
    {
        now.program = "stopmean";
        now.cases = {made_case("one"), made_case("two"), made_case("four")};
    }

    // kinds[i] is the verdict on now.cases[i], so there may be no more kinds than cases. No score
    // is set: the expected texts show it following from the verdicts, as two passed kinds of three
    // give score 2 of 3.
    void add(const std::string& given, lessoncheck::Status status, std::vector<Kind> kinds)
    {
        lessoncheck::Submission submission;
        submission.given = given;
        submission.status = status;
        submission.max_score = 3;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            runner::Verdict verdict;
            verdict.kind = kinds[i];
            submission.cases.push_back({&now.cases[i], {}, verdict});
        }
        now.submissions.push_back(submission);
    }
};

// Only cases one and two are in both runs, so only they can be told as changed. bo keeps score 1
// of 3 but is still listed, since one now passes and two now fails.
TEST_F(Regrade, TellsEachChangedSubmissionAndCase)
{
    lessoncheck::EarlierRun before;
    before.program = "stopmean";
    before.date = "2026-01-05T09:30:00Z";
    before.submissions = {
        earlier("ana.cpp", "failed", 1, {true, false, false}),
        earlier("bo.cpp", "failed", 1, {false, true, false}),
        earlier("cy.cpp", "passed", 3, {true, true, true}),
        earlier("dee.cpp", "compile-error", 0, {}),
        earlier("gone.cpp", "passed", 3, {true, true, true}),
    };
    add("ana.cpp", lessoncheck::Status::passed, {Kind::passed, Kind::passed, Kind::passed});
    add("bo.cpp", lessoncheck::Status::failed,
        {Kind::passed, Kind::time_limit, Kind::wrong_output});
    // Same status and the same results in one and two, so cy gets no line in the expected text.
    add("cy.cpp", lessoncheck::Status::passed, {Kind::passed, Kind::passed, Kind::passed});
    // The earlier run has no case results for dee, so its change of status is told without lines
    // about cases.
    add("dee.cpp", lessoncheck::Status::failed, {Kind::passed, Kind::wrong_output, Kind::passed});
    add("new.cpp", lessoncheck::Status::compile_error, {});
    EXPECT_EQ(lessoncheck::comparison_text(before, now, "old.json"),
              "since old.json (checked 2026-01-05T09:30:00Z):\n"
              "  cases not in old.json: four\n"
              "  cases in old.json, not in this run: three\n"
              "  the cases differ, so scores differ with them: a submission is told below "
              "only where its status or a case that both runs have changed\n"
              "  ana.cpp: failed, score 1 of 3 -> passed, score 3 of 3\n"
              "    now passes: two\n"
              "  bo.cpp: failed, score 1 of 3 -> failed, score 1 of 3\n"
              "    now passes: one\n"
              "    now fails: two (time-limit)\n"
              "  dee.cpp: compile-error, score 0 of 3 -> failed, score 2 of 3\n"
              "  new.cpp: not in old.json; compile-error, score 0 of 3\n"
              "  gone.cpp: in old.json, not in this run\n");
}

// A run at --level all against one at the lesson level: every score
// changes with the edge cases, and no learner is called changed for it.
TEST_F(Regrade, SaysWhenTheLevelsOrTheCasesDiffer)
{
    // No date is set, and the heading expected below then leaves out its "(checked ...)" part.
    lessoncheck::EarlierRun before;
    before.program = "stopmean";
    before.level = "lesson";
    before.submissions = {earlier("ana.cpp", "passed", 2, {true, true}),
                          earlier("bo.cpp", "failed", 1, {true, false})};
    now.level = "all";
    // Replaced before any add(), because the submissions will point into this vector.
    now.cases = {made_case("one"), made_case("two"), made_case("edge")};
    add("ana.cpp", lessoncheck::Status::failed, {Kind::passed, Kind::passed, Kind::output_limit});
    // bo's score rises from 1 to 2 through the edge case alone. Status and shared cases are as
    // before, so no line is expected; ana is told only because its status changed.
    add("bo.cpp", lessoncheck::Status::failed, {Kind::passed, Kind::wrong_output, Kind::passed});
    EXPECT_EQ(lessoncheck::comparison_text(before, now, "old.json"),
              "since old.json:\n"
              "  the levels differ: old.json was checked at --level lesson, this run at --level "
              "all\n"
              "  cases not in old.json: edge\n"
              "  the cases differ, so scores differ with them: a submission is told below "
              "only where its status or a case that both runs have changed\n"
              "  ana.cpp: passed, score 2 of 3 -> failed, score 2 of 3\n");
    // Both submissions are taken out and added again with ana passing, while the levels and cases
    // still differ. That leaves no status or shared case changed.
    now.submissions.pop_back();
    now.submissions.pop_back();
    add("ana.cpp", lessoncheck::Status::passed, {Kind::passed, Kind::passed, Kind::passed});
    add("bo.cpp", lessoncheck::Status::failed, {Kind::passed, Kind::wrong_output, Kind::passed});
    const std::string text = lessoncheck::comparison_text(before, now, "old.json");
    // The search starts at size - 2 to step over the final line break, so it finds the one before
    // the last line, and the substring is that line with both breaks.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2)), "\n  no change in what both ran\n")
        << text;
}

// What --json writes, read back and compared with the same class: no
// change; and each submission's status, score and cases as they were.
TEST_F(Regrade, ReadsBackWhatTheJsonReportWrites)
{
    // The quotes in this name must be escaped by the writer and restored by the reader; the next
    // name has a byte that is not UTF-8.
    add("class/ana \"x\".cpp", lessoncheck::Status::failed,
        {Kind::passed, Kind::crashed, Kind::passed});
    add("class/bo\xFF.cpp", lessoncheck::Status::cannot_start, {});
    now.date = "2026-01-05T09:30:00Z";
    const lessoncheck::EarlierRun before =
        lessoncheck::read_earlier_run(lessoncheck::json_report(now));
    EXPECT_EQ(before.program, "stopmean");
    EXPECT_EQ(before.date, "2026-01-05T09:30:00Z");
    ASSERT_EQ(before.submissions.size(), 2U);
    EXPECT_EQ(before.submissions[0].given, "class/ana \"x\".cpp");
    EXPECT_EQ(before.submissions[0].status, "failed");
    EXPECT_EQ(before.submissions[0].score, 2);
    EXPECT_EQ(before.submissions[0].max_score, 3);
    ASSERT_EQ(before.submissions[0].cases.size(), 3U);
    EXPECT_EQ(before.submissions[0].cases[1].name, "two");
    EXPECT_FALSE(before.submissions[0].cases[1].passed);
    EXPECT_EQ(before.submissions[0].cases[1].kind, "crashed");
    // The byte FF comes back as the four characters \xFF, so the name read differs from the one in
    // now. The comparison below must still pair the two, or it would report a new and a missing
    // submission.
    EXPECT_EQ(before.submissions[1].given, "class/bo\\xFF.cpp");
    EXPECT_EQ(lessoncheck::comparison_text(before, now, "old.json"),
              "since old.json (checked 2026-01-05T09:30:00Z):\n  no change\n");
}

} // namespace

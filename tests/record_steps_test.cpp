// lessoncheck record on steps that stand in for the compiler and the runs:
// models answered from a table, no process started. What it writes, what
// it refuses and why, and every case recorded anew.
#include "record.hpp"
#include "support.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lessoncheck::RecordOptions;
using testing_support::ScratchFolder;

const std::string kOn = runner::kTypedStart;
const std::string kOff = runner::kTypedEnd;

// A model as the stand-ins run it: it writes each prompt and reads a line,
// then greets with the lines read; Ctrl-D at a prompt ends its input, and
// it writes "No more." and ends with exit status 3.
struct FakeModel {
    std::vector<std::string> prompts;
    int signal = 0;              // ended by this signal after its first line read
    bool never_ends = false;     // writes a line and runs on to the time limit
    bool pipe_unflushed = false; // through a pipe its prompts are lost
    bool compiles = true;
};

const std::map<std::string, FakeModel> kModels = {
    {"asks", {{"Your name? ", "Your age? "}}},
    {"asks-reworded", {{"Your name? ", "How old are you? "}}},
    {"asks-more", {{"Your name? ", "Your age? ", "Your town? "}}},
    {"asks-name", {{"Your name? "}}},
    {"crashes", {{"Your name? ", "Your age? "}, 6}},
    {"endless", {{}, 0, true}},
    {"unflushed", {{"Your name? ", "Your age? "}, 0, false, true}},
    {"broken", {{}, 0, false, false, false}},
};

std::string greeting(const std::vector<std::string>& lines)
{
    std::string text = "Hello";
    for (const std::string& line : lines) {
        text += " " + line;
    }
    return text + ".\n";
}

class StandIns : public lessoncheck::RecordSteps {
  public:
    std::string typed; // record's own standard input

    lessoncheck::Settings settings(long time_limit_seconds, std::size_t memory_mib) const override
    {
        lessoncheck::Settings settings;
        settings.limits.time = std::chrono::seconds(time_limit_seconds);
        settings.limits.memory_bytes = memory_mib << 20;
        settings.limits.total_memory_bytes = settings.limits.memory_bytes;
        return settings;
    }

    void prepare(lessoncheck::Prepared& prepared, const std::string& model, const std::string&,
                 const lessoncheck::Settings&) const override
    {
        if (!kModels.at(model).compiles) {
            prepared.submission.status = lessoncheck::Status::compile_error;
            prepared.submission.problem = "it did not compile";
            prepared.submission.compiled_with = "c++ -std=c++17";
            prepared.submission.compiler_messages = "broken.cpp:1:1: error: expected ';'\n";
            return;
        }
        prepared.command = {model};
    }

    lessoncheck::TerminalRecording at_terminal(const lessoncheck::Prepared& prepared,
                                               const lessoncheck::Settings&,
                                               const std::vector<std::string>&,
                                               const lessoncheck::NextKeys& next_keys,
                                               const lessoncheck::ShowScreen&) const override
    {
        const FakeModel& model = kModels.at(prepared.command.front());
        lessoncheck::TerminalRecording recording;
        runner::TerminalRun& run = recording.run;
        if (model.never_ends) {
            run.screen = "Counting...\n";
            run.time_limit = true;
            return recording;
        }
        std::vector<std::string> lines;
        for (const std::string& prompt : model.prompts) {
            run.screen += prompt;
            const std::optional<std::string> keys = next_keys();
            if (!keys) {
                run.wanted_more_input = true;
                return recording;
            }
            recording.typing.push_back({run.screen, *keys});
            if (*keys == "\x04") {
                run.screen += "No more.\n";
                run.exit_code = 3;
                return recording;
            }
            run.screen += *keys;
            lines.push_back(keys->substr(0, keys->size() - 1));
            if (model.signal != 0) {
                run.signal = model.signal;
                return recording;
            }
        }
        run.screen += greeting(lines);
        run.exit_code = 0;
        return recording;
    }

    runner::RunResult through_pipe(const lessoncheck::Prepared& prepared,
                                   const lessoncheck::Settings&,
                                   const runner::Case& recorded) const override
    {
        const FakeModel& model = kModels.at(prepared.command.front());
        runner::RunResult run;
        std::istringstream input(recorded.pipe_input);
        std::vector<std::string> lines;
        for (const std::string& prompt : model.prompts) {
            run.output += model.pipe_unflushed ? "" : prompt;
            std::string line;
            if (!std::getline(input, line)) {
                run.output += "No more.\n";
                run.exit_code = 3;
                return run;
            }
            lines.push_back(line);
        }
        run.output += greeting(lines);
        run.exit_code = 0;
        return run;
    }

    std::optional<std::string> given_input() const override
    {
        return typed;
    }
};

// What record gave: its exit status and what it wrote on each stream.
struct Told {
    int status = -1;
    std::string out;
    std::string err;
};

Told record(const ScratchFolder& scratch, RecordOptions options, const std::string& input = "")
{
    options.cases_folder = scratch.folder();
    StandIns steps;
    steps.typed = input;
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const cout_was = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const cerr_was = std::cerr.rdbuf(err.rdbuf());
    Told told;
    try {
        told.status = lessoncheck::record(
            options, [](const std::string&) { return std::string("unused"); }, steps);
    }
    catch (...) {
        std::cout.rdbuf(cout_was);
        std::cerr.rdbuf(cerr_was);
        throw;
    }
    std::cout.rdbuf(cout_was);
    std::cerr.rdbuf(cerr_was);
    told.out = out.str();
    told.err = err.str();
    return told;
}

RecordOptions one_case(const std::string& model, const std::string& name = "one")
{
    RecordOptions options;
    options.program = "asks";
    options.model = model;
    options.case_name = name;
    return options;
}

RecordOptions every_case(const std::string& model)
{
    return one_case(model, "");
}

std::string text_of(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One case recorded: the whole case file written ("": none), and the
// words standard error must hold ("": none at all).
struct Recorded {
    const char* name;
    std::string model;
    std::string input;
    int status;
    std::string file;
    std::string said;
    std::string level = "lesson";
    int points = -1;
    bool hidden = false;
};

void PrintTo(const Recorded& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Recorded> kRecorded = {
    {"WaitsForEachLine", "asks", "Ada\n36\n", 0,
     "level: lesson\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kOn + "36" + kOff +
         "\nHello Ada 36.\n",
     ""},
    {"LinesNeverReadAreThenTyped", "asks-name", "Ada\n36\n7\r\n", 0,
     "level: lesson\nthen typed: 36\nthen typed: 7\n---\nYour name? " + kOn + "Ada" + kOff +
         "\nHello Ada.\n",
     ""},
    {"CtrlDAndAnExitStatus", "asks", "Ada\n\x04", 0,
     "level: edge\nexit: 3\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kOn + "^D" +
         kOff + "No more.\n",
     "", "edge"},
    {"PointsAndHidden", "asks-name", "Bo\n", 0,
     "level: lesson\npoints: 4\nhidden: yes\n---\nYour name? " + kOn + "Bo" + kOff +
         "\nHello Bo.\n",
     "", "lesson", 4, true},
    {"ThePipeDisagrees", "unflushed", "Ada\n36\n", 0,
     "level: lesson\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kOn + "36" + kOff +
         "\nHello Ada 36.\n",
     "lessoncheck: warning: through a pipe, given the case's input, the model does not do what "
     "the case expects there (its screen without the typed input): its output differs from the "
     "case's, and a learner's program that does as the model does fails the case too\n"},
    {"Crashes", "crashes", "Ada\n36\n", 1, "",
     "lessoncheck: not recorded: the model crashed: it was ended by "},
    {"NeverEnds", "endless", "", 1, "",
     "lessoncheck: not recorded: the model was still running at the time limit of 2 s "
     "(--time-limit), not waiting for input\n  its screen:\n    Counting...\n"},
    {"WaitsForMore", "asks", "Ada\n", 1, "",
     "lessoncheck: not recorded: the model waits for more input than it was given\n"
     "  its screen:\n    Your name? Ada\n    Your age? \n"},
    {"DoesNotCompile", "broken", "Ada\n", 1, "",
     "lessoncheck: the model broken did not compile: it did not compile\ncompiled with c++ "
     "-std=c++17\n"},
};

class CaseRecorded : public testing::TestWithParam<Recorded> {};

TEST_P(CaseRecorded, AsTheModelRuns)
{
    const Recorded& row = GetParam();
    const ScratchFolder scratch("record_steps_test-");
    RecordOptions options = one_case(row.model);
    options.level = row.level;
    options.points = row.points;
    options.hidden = row.hidden;
    const Told told = record(scratch, options, row.input);
    EXPECT_EQ(told.status, row.status) << told.err;
    const std::string path = scratch.folder() + "/asks/one.case";
    EXPECT_EQ(text_of(path), row.file);
    if (row.said.empty()) {
        EXPECT_EQ(told.err, "");
    }
    else {
        EXPECT_EQ(told.err.find(row.said), 0U) << told.err;
    }
    if (row.file.empty()) {
        EXPECT_EQ(told.out, "");
    }
    else {
        EXPECT_EQ(told.out.rfind("wrote " + path + ":\n", 0), 0U) << told.out;
    }
}

INSTANTIATE_TEST_SUITE_P(RecordSteps, CaseRecorded, testing::ValuesIn(kRecorded),
                         [](const testing::TestParamInfo<Recorded>& row) {
                             return std::string(row.param.name);
                         });

TEST(RecordSteps, WritesOverACaseOnlyWhenForced)
{
    const ScratchFolder scratch("record_steps_test-");
    const std::string path = scratch.folder() + "/asks/one.case";
    ASSERT_EQ(record(scratch, one_case("asks"), "Ada\n36\n").status, 0);
    const std::string first = text_of(path);

    const Told again = record(scratch, one_case("asks"), "Bo\n5\n");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "lessoncheck: " + path + " exists already: --force writes over it\n");
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(text_of(path), first);

    RecordOptions forced = one_case("asks");
    forced.force = true;
    const Told over = record(scratch, forced, "Bo\n5\n");
    EXPECT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(text_of(path), "level: lesson\n---\nYour name? " + kOn + "Bo" + kOff +
                                 "\nYour age? " + kOn + "5" + kOff + "\nHello Bo 5.\n");
}

// A case with headers of its own and one more line typed than read, and a
// case that shares its screen: a reworded prompt changes the first alone,
// its headers and typing kept; the same model again leaves it unchanged.
TEST(RecordSteps, RecordsEveryCaseAnewKeepingItsTypingAndHeaders)
{
    const ScratchFolder scratch("record_steps_test-");
    ASSERT_EQ(record(scratch, one_case("asks"), "Ada\n36\nextra\n").status, 0);
    const std::string one = scratch.folder() + "/asks/one.case";
    std::string kept = text_of(one);
    kept.insert(kept.find("---"), "# kept\npoints: 3\nhint: Hello Ada => Greet by name.\n");
    write_file(one, kept);
    write_file(scratch.folder() + "/asks/shared.case", "level: edge\nsame screen as: one\n---\n");

    const Told changed = record(scratch, every_case("asks-reworded"));
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.err, "");
    EXPECT_EQ(changed.out.rfind("one: changed\n", 0), 0U) << changed.out;
    EXPECT_NE(changed.out.find("    + How old are you? \xC2\xAB"
                               "36\xC2\xBB\n"
                               "shared: left alone: it has the screen of one (same screen as)\n"
                               "0 unchanged, 1 changed, 1 left alone\n"),
              std::string::npos)
        << changed.out;
    std::string expected = kept;
    expected.replace(expected.find("Your age? "), 10, "How old are you? ");
    EXPECT_EQ(text_of(one), expected);

    const Told unchanged = record(scratch, every_case("asks-reworded"));
    EXPECT_EQ(unchanged.status, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "one: unchanged\n"
                             "shared: left alone: it has the screen of one (same screen as)\n"
                             "1 unchanged, 0 changed, 1 left alone\n");
    EXPECT_EQ(text_of(one), expected);
}

// Each model that cannot give the case again: nothing is written, and the
// reason is told for the case; a pipe run that differs is a warning.
struct Again {
    const char* name;
    std::string model;
    int status;
    std::string said;
};

void PrintTo(const Again& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Again> kAgain = {
    {"Crashes", "crashes", 1,
     "lessoncheck: one: not recorded: the model crashed: it was ended by "},
    {"NeverEnds", "endless", 1,
     "lessoncheck: one: not recorded: the model was still running at the time limit of 2 s "
     "(--time-limit), not waiting for input\n  its screen:\n    Counting...\n"},
    {"WaitsForMoreThanTyped", "asks-more", 1,
     "lessoncheck: one: not recorded: the model waits for more input than it was given (the "
     "case's typing)\n"},
    {"EndsBeforeTheTypingDoes", "asks-name", 1,
     "lessoncheck: one: not recorded: the model ended when 1 of the case's 2 typed inputs were "
     "typed: record it anew, with lessoncheck record asks MODEL one --force\n"},
    {"ThePipeDisagrees", "unflushed", 0,
     "lessoncheck: warning: one: through a pipe, given the case's input, the model does not do "
     "what the case expects there (its screen without the typed input): its output differs"},
};

class CaseRecordedAnew : public testing::TestWithParam<Again> {};

TEST_P(CaseRecordedAnew, OrSaysWhyNot)
{
    const Again& row = GetParam();
    const ScratchFolder scratch("record_steps_test-");
    ASSERT_EQ(record(scratch, one_case("asks"), "Ada\n36\n").status, 0);
    const std::string one = scratch.folder() + "/asks/one.case";
    const std::string before = text_of(one);
    const Told told = record(scratch, every_case(row.model));
    EXPECT_EQ(told.status, row.status);
    EXPECT_EQ(told.err.find(row.said), 0U) << told.err;
    EXPECT_EQ(text_of(one), before);
}

INSTANTIATE_TEST_SUITE_P(RecordSteps, CaseRecordedAnew, testing::ValuesIn(kAgain),
                         [](const testing::TestParamInfo<Again>& row) {
                             return std::string(row.param.name);
                         });

} // namespace

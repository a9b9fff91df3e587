// lessoncheck record through the real lessoncheck: the case files it
// writes from the small model answers in tests/record/, what it refuses,
// and a whole program's cases recorded anew.
#include "case_file.hpp"
#include "files.hpp"
#include "programs.hpp"
#include "record.hpp"
#include "submission.hpp"
#include "typed_input.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A fresh folder of cases, removed with everything in it at the end.
class Scratch : public ScratchFolder {
  public:
    Scratch() : ScratchFolder("record_test-") {}

    // Takes "asks/one" and gives FOLDER/asks/one.case. The tests compare this string with the path
    // record prints, so its slashes and ending must stay as record writes them.
    std::string path(const std::string& program_case) const
    {
        return folder() + "/" + program_case + ".case";
    }
};

// The models are .cpp files, which record compiles: where there is no
// compiler (Windows under wine), the tests that record from one are skipped.
bool can_compile()
{
    return !lessoncheck::find_on_path(lessoncheck::compiler()).empty();
}

// A macro and not a function, because GTEST_SKIP returns from the function it is written in:
// inside a helper it would leave only the helper, and the test would run on. It fits only
// functions that return void.
#define SKIP_WITHOUT_A_COMPILER()                                                                  \
    if (!can_compile()) {                                                                          \
        GTEST_SKIP() << "there is no compiler " << lessoncheck::compiler() << " here";             \
    }

std::string model(const std::string& name)
{
    return std::string(RECORD_MODELS_DIR) + "/" + name + ".cpp";
}

// Gives the file's bytes as they are: binary mode keeps a "\r\n" from being read as "\n" on
// Windows. A file that cannot be opened gives "", so a comparison with a recorded case then fails.
std::string text_of(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    // With an error_code, fs::exists does not throw: a path that cannot be looked at counts as
    // absent.
    std::error_code error;
    return fs::exists(path, error);
}

// lessoncheck record WORDS... --cases FOLDER --time-limit 20, `input` on its
// standard input (a pipe). The time limit is far above what a model takes:
// the suite runs many tests at once.
RunResult record(const Scratch& scratch, std::vector<std::string> words, const std::string& input)
{
    std::vector<std::string> command = {LESSONCHECK_PATH, "record"};
    command.insert(command.end(), words.begin(), words.end());
    // The options come after the caller's words, so words that hold "--" cannot go through this
    // helper: the options would be taken as names too.
    command.insert(command.end(), {"--cases", scratch.folder(), "--time-limit", "20"});
    RunOptions options = program_options();
    // This limit is on lessoncheck itself, which has to compile the model as well as run it, so it
    // is longer than the one passed to it for the model.
    options.limits.time = std::chrono::seconds(60);
    options.input = input;
    RunResult run = run_program(command, options);
    // Windows line ends are taken out of both streams, so that the expected strings can be written
    // with "\n" alone on each platform.
    run.output = with_unix_line_ends(run.output);
    run.errors = with_unix_line_ends(run.errors);
    return run;
}

// The marks that stand around typed text in a case's screen: "Ada" typed after a prompt is written
// kOn + "Ada" + kOff. These three must stay above kRecorded, which is built from them: globals in
// one file are initialised from top to bottom.
const std::string kOn = runner::kTypedStart;
const std::string kOff = runner::kTypedEnd;
const std::string kCtrlD = kOn + "^D" + kOff;

// One case recorded from a model: the case file it must write (empty:
// none), or the words its refusal must hold.
struct Recorded {
    // Also the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores. The test body looks for "NotAPlainName" and "ItsFolderIsAFile" by name:
    // renaming those rows drops their special setup.
    const char* name;
    std::string program;
    std::string model;
    std::string input;
    std::vector<std::string> options;
    // In these rows 0 is a case written, perhaps with a warning, 1 a refusal, and 2 a usage error,
    // which needs no compiler.
    int status;
    std::string file; // the whole case file written; "" for none
    // Any part of standard error will do, but an empty string asks for more: standard error must
    // then be empty.
    std::string said; // on standard error
    // Compared only when a case file is written, so rows that expect none leave it at its default.
    std::string pipe_input = "";
};

// GoogleTest finds this by the namespace of Recorded, so both must stay in the same one. With it a
// failure names the row and does not dump its fields.
void PrintTo(const Recorded& row, std::ostream* out)
{
    *out << row.name;
}

// The screen and the pipe's input can differ. In LinesNeverReadAreThenTyped the model reads only
// Ada and 36, so 7 and last become "then typed" headers, the "\r" is dropped, and the pipe gets
// "Ada\n36\n7\nlast\n", with a line end added after last. In InputEndsWithoutALineEnd the 36 has
// no line end, so the screen shows ^D right after it, the model's answer follows on the same line,
// and the pipe gets "Ada\n36".
const std::vector<Recorded> kRecorded = {
    {"WaitsForEachLine",
     "asks",
     model("asks"),
     "Ada\n36\n",
     {},
     0,
     "level: lesson\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kOn + "36" + kOff +
         "\nHello Ada, 36.\n",
     "",
     "Ada\n36\n"},
    {"LinesNeverReadAreThenTyped",
     "asks",
     model("asks"),
     "Ada\n36\n7\r\nlast",
     {},
     0,
     "level: lesson\nthen typed: 7\nthen typed: last\n---\nYour name? " + kOn + "Ada" + kOff +
         "\nYour age? " + kOn + "36" + kOff + "\nHello Ada, 36.\n",
     "",
     "Ada\n36\n7\nlast\n"},
    {"CtrlDAndAnExitStatus",
     "asks",
     model("asks"),
     "Ada\n\x04",
     {"--level", "edge"},
     0,
     "level: edge\nexit: 3\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kCtrlD +
         "No age.\n",
     "",
     "Ada\n"},
    {"InputEndsWithoutALineEnd",
     "asks",
     model("asks"),
     "Ada\n36",
     {},
     0,
     "level: lesson\n---\nYour name? " + kOn + "Ada" + kOff + "\nYour age? " + kOn + "36" + kOff +
         kCtrlD + "Hello Ada, 36.\n",
     "",
     "Ada\n36"},
    {"ThePipeDisagrees",
     "age",
     model("unflushed"),
     "41\n",
     {},
     0,
     "level: lesson\n---\nYour age? " + kOn + "41" + kOff + "\nNext year: 42\n",
     "lessoncheck: warning: through a pipe, given the case's input, the model does not do what "
     "the case expects there",
     "41\n"},
    {"Crashes",
     "asks",
     model("crashes"),
     "Ada\n",
     {},
     1,
     "",
     "lessoncheck: not recorded: the model crashed: it was ended by SIGABRT"},
    {"WaitsForMore",
     "asks",
     model("asks"),
     "Ada\n",
     {},
     1,
     "",
     "lessoncheck: not recorded: the model waits for more input than it was given\n"},
    {"DoesNotCompile",
     "bumpshow",
     KNOWN_SYNTAX_ERROR,
     "",
     {},
     1,
     "",
     "did not compile: it did not compile\ncompiled with "},
    {"ItsFolderIsAFile",
     "asks",
     model("asks"),
     "Ada\n36\n",
     {},
     1,
     "",
     "lessoncheck: cannot make the folder "},
    {"BadLevel",
     "asks",
     model("asks"),
     "",
     {"--level", "all"},
     2,
     "",
     "lessoncheck: --level is lesson or edge, not all\nusage: lessoncheck record"},
    {"NotAPlainName", "asks", model("asks"), "", {}, 2, "", "a case's name is a plain file name"},
    {"PointsAndHidden",
     "asks",
     model("asks"),
     "Ada\n36\n",
     {"--points", "3", "--hidden"},
     0,
     "level: lesson\npoints: 3\nhidden: yes\n---\nYour name? " + kOn + "Ada" + kOff +
         "\nYour age? " + kOn + "36" + kOff + "\nHello Ada, 36.\n",
     "",
     "Ada\n36\n"},
    {"BadPoints",
     "asks",
     model("asks"),
     "",
     {"--points", "101"},
     2,
     "",
     "lessoncheck: --points takes a whole number from 0 to 100, not 101\n"},
};

class RecordsACase : public testing::TestWithParam<Recorded> {};

// Runs record for one row in a folder of its own, then checks the exit status, the case file, what
// was printed and what was said on standard error. The row's file field decides which half of the
// checks applies.
TEST_P(RecordsACase, AsTheModelRuns)
{
    const Recorded& row = GetParam();
    if (row.status != 2) { // a usage error is told before anything compiles
        SKIP_WITHOUT_A_COMPILER();
    }
    const Scratch scratch;
    // The one row with another name: "../up" has a folder in it, so it is no plain file name and
    // must be refused.
    const std::string name = std::string(row.name) == "NotAPlainName" ? "../up" : "one";
    if (std::string(row.name) == "ItsFolderIsAFile") {
        // A file stands where the program's folder should go, so the folder cannot be made. The
        // temporary stream closes at the end of the statement, so the file is complete before
        // record starts.
        std::ofstream(scratch.folder() + "/" + row.program) << "not a folder\n";
    }
    std::vector<std::string> words = {row.program, row.model, name};
    words.insert(words.end(), row.options.begin(), row.options.end());
    const RunResult run = record(scratch, words, row.input);
    EXPECT_EQ(run.exit_code, row.status) << run.errors;
    const std::string path = scratch.path(row.program + "/one");
    // A refusal must leave nothing behind: neither a case file nor a word on standard output.
    if (row.file.empty()) {
        EXPECT_FALSE(exists(path));
        EXPECT_EQ(run.output, "");
    }
    else {
        EXPECT_EQ(text_of(path), row.file);
        // record prints the path and then the whole file, so one expected text checks both the
        // file and the output.
        EXPECT_EQ(run.output, "wrote " + path + ":\n" + row.file);
        // Its pipe is given what was typed, then typed lines too.
        EXPECT_EQ(runner::read_case(path, row.program).pipe_input, row.pipe_input);
    }
    // An empty string is found at position 0, so this check passes for rows that expect no
    // message; the next one holds those rows to silence.
    EXPECT_NE(run.errors.find(row.said), std::string::npos) << run.errors;
    if (row.said.empty()) {
        EXPECT_EQ(run.errors, "");
    }
}

// Names each test after its row, such as Record/RecordsACase.AsTheModelRuns/BadLevel, in place of
// a number that would shift when a row is added.
INSTANTIATE_TEST_SUITE_P(Record, RecordsACase, testing::ValuesIn(kRecorded),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Record, WritesOverACaseOnlyWhenForced)
{
    SKIP_WITHOUT_A_COMPILER();
    const Scratch scratch;
    ASSERT_EQ(record(scratch, {"asks", model("asks"), "one"}, "Ada\n36\n").exit_code, 0);
    // Other input than the first time, so that the file's text tells which of the recordings it
    // holds: Ada for the first, Bo for the forced one.
    const RunResult again = record(scratch, {"asks", model("asks"), "one"}, "Bo\n5\n");
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_EQ(again.errors, "lessoncheck: " + scratch.path("asks/one") +
                                " exists already: --force writes over it\n");
    EXPECT_NE(text_of(scratch.path("asks/one")).find("Ada"), std::string::npos);
    const RunResult forced = record(scratch, {"asks", model("asks"), "one", "--force"}, "Bo\n5\n");
    EXPECT_EQ(forced.exit_code, 0) << forced.errors;
    EXPECT_NE(text_of(scratch.path("asks/one")).find("Hello Bo, 5."), std::string::npos);
}

// A prompt reworded in the model: the case is changed, its headers and the
// typing kept, and the difference shown; the same model again: unchanged; a
// case that shares another's screen is left alone; a model that crashes
// rewrites nothing.
TEST(Record, RecordsEveryCaseAnew)
{
    SKIP_WITHOUT_A_COMPILER();
    const Scratch scratch;
    // The model does not read "extra", so the case gets a "then typed" header, one of the things
    // recording anew must keep.
    ASSERT_EQ(record(scratch, {"asks", model("asks"), "one"}, "Ada\n36\nextra\n").exit_code, 0);
    const std::string one = scratch.path("asks/one");
    std::string hinted = text_of(one);
    // The first "---" ends the headers, so the comment and the hint are put in as the last
    // headers, above the screen.
    hinted.insert(hinted.find("---"), "# kept\nhint: Hello Ada => Greet by name.\n");
    std::ofstream(one, std::ios::binary) << hinted;
    std::ofstream(scratch.path("asks/shared"), std::ios::binary)
        << "level: edge\nsame screen as: one\n---\n";

    // With no case name, record goes through the cases the program has. Standard input is empty,
    // since what to type comes from each case.
    const RunResult changed = record(scratch, {"asks", model("asks-reworded")}, "");
    EXPECT_EQ(changed.exit_code, 0) << changed.errors;
    EXPECT_EQ(changed.output, "one: changed\n"
                              "  first difference: line 7, column 1\n"
                              "    expected: Your\xC2\xB7"
                              "age?\xC2\xB7\xC2\xAB"
                              "36\xC2\xBB\xE2\x8F\x8E\n"
                              "    new:      How\xC2\xB7old\xC2\xB7"
                              "are\xC2\xB7you?\xC2\xB7\xC2\xAB"
                              "36\xC2\xBB\xE2\x8F\x8E\n"
                              "              ^\n"
                              "    (\xC2\xB7 is a space, \xE2\x86\x92 a tab, \xE2\x8F\x8E a line "
                              "end)\n"
                              "  the lines that differ (- in the case, + new):\n"
                              "    - Your age? \xC2\xAB"
                              "36\xC2\xBB\n"
                              "    + How old are you? \xC2\xAB"
                              "36\xC2\xBB\n"
                              "shared: left alone: it has the screen of one (same screen as)\n"
                              "0 unchanged, 1 changed, 1 left alone\n");
    std::string expected = hinted;
    // "Your age? " is 10 characters long. Nothing else is replaced, so the comparison below also
    // proves that the headers, the hint and the typed text came through unchanged.
    expected.replace(expected.find("Your age? "), 10, "How old are you? ");
    EXPECT_EQ(text_of(one), expected);

    const RunResult unchanged = record(scratch, {"asks", model("asks-reworded")}, "");
    EXPECT_EQ(unchanged.exit_code, 0) << unchanged.errors;
    // rfind with position 0 looks at the start of the text only, so this asks that the output
    // begins with the line.
    EXPECT_EQ(unchanged.output.rfind("one: unchanged\n", 0), 0U) << unchanged.output;

    const RunResult crashed = record(scratch, {"asks", model("crashes")}, "");
    EXPECT_EQ(crashed.exit_code, 1);
    EXPECT_NE(crashed.errors.find("lessoncheck: one: not recorded: the model crashed"),
              std::string::npos)
        << crashed.errors;
    EXPECT_EQ(text_of(one), expected);
}

// record --list, as lessoncheck --list: each case with its level, its
// points, whether it is hidden and its order header; --points and
// --hidden need a case.
TEST(Record, ListsEachCaseWithItsPointsAndWhetherItIsHidden)
{
    SKIP_WITHOUT_A_COMPILER();
    const Scratch scratch;
    ASSERT_EQ(
        record(scratch, {"asks", model("asks"), "one", "--points", "3", "--hidden"}, "Ada\n36\n")
            .exit_code,
        0);
    // Recorded without --points, which the listing shows as 1 point.
    ASSERT_EQ(
        record(scratch, {"asks", model("asks"), "two", "--level", "edge"}, "Bo\n5\n").exit_code, 0);
    // Both ways of asking for the list must print the same text, so one expectation serves the
    // two.
    for (const std::vector<std::string>& listing :
         {std::vector<std::string>{"record", "--list"}, std::vector<std::string>{"--list"}}) {
        std::vector<std::string> command = {LESSONCHECK_PATH};
        command.insert(command.end(), listing.begin(), listing.end());
        command.insert(command.end(), {"--cases", scratch.folder()});
        const RunResult run = run_program(command, program_options());
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(with_unix_line_ends(run.output),
                  "asks\n  one (lesson, 3 points, hidden)\n  two (edge, 1 point)\n");
    }
    // A case given its place by an order header comes first, and says so.
    const std::string two = scratch.folder() + "/asks/two.case";
    // Read before the file is opened for writing, since opening it empties it.
    const std::string recorded = text_of(two);
    std::ofstream(two, std::ios::binary) << "order: 2\n" << recorded;
    const RunResult ordered = run_program(
        {LESSONCHECK_PATH, "record", "--list", "--cases", scratch.folder()}, program_options());
    EXPECT_EQ(with_unix_line_ends(ordered.output),
              "asks\n  two (edge, 1 point, order 2)\n  one (lesson, 3 points, hidden)\n")
        << ordered.errors;
    const RunResult without_case = record(scratch, {"asks", model("asks"), "--hidden"}, "");
    EXPECT_EQ(without_case.exit_code, 2);
    EXPECT_EQ(without_case.errors.rfind("lessoncheck: --hidden is for recording one case", 0), 0U)
        << without_case.errors;
}

// Once a case's screen changed, record names the known versions to check
// again; where none changed, it names none.
TEST(Record, NamesTheKnownVersionsToCheckAgain)
{
    SKIP_WITHOUT_A_COMPILER();
    const Scratch scratch;
    ASSERT_EQ(record(scratch, {"asks", model("asks"), "one"}, "Ada\n36\n").exit_code, 0);
    // Recording made asks/ but not this folder. The expected message rests on the names of the
    // files put in it, so a short main is enough.
    fs::create_directories(scratch.folder() + "/asks/known");
    for (const char* name : {"passed-model.cpp", "wrong-output-no-name.cpp"}) {
        std::ofstream(scratch.folder() + "/asks/known/" + name) << "int main() {}\n";
    }
    const std::string again = "check the known versions in " + scratch.folder() +
                              "/asks/known again against the new screens (lessoncheck selftest "
                              "asks --cases " +
                              scratch.folder() +
                              " checks them): passed-model.cpp wrong-output-no-name.cpp\n";
    const RunResult changed = record(scratch, {"asks", model("asks-reworded")}, "");
    EXPECT_EQ(changed.exit_code, 0) << changed.errors;
    // The leading line end pins the counts to the start of a line, and the message must follow
    // them directly.
    EXPECT_NE(changed.output.find("\n0 unchanged, 1 changed, 0 left alone\n" + again),
              std::string::npos)
        << changed.output;
    // The first run already wrote the new screens, so the same model changes nothing now.
    // Comparing the whole output shows that no known version is named.
    const RunResult unchanged = record(scratch, {"asks", model("asks-reworded")}, "");
    EXPECT_EQ(unchanged.output, "one: unchanged\n1 unchanged, 0 changed, 0 left alone\n");
}

// After "--" every word is a name: a model whose file name starts with "-".
TEST(Record, TakesEveryWordAfterTwoDashesAsAName)
{
    SKIP_WITHOUT_A_COMPILER();
    const Scratch scratch;
    // The command is built here and not by record(), which puts its options last, where "--" would
    // turn them into names.
    fs::copy_file(model("asks"), scratch.folder() + "/-asks.cpp");
    RunOptions options = program_options();
    options.limits.time = std::chrono::seconds(60);
    options.input = "Ada\n36\n";
    // The program runs in the scratch folder, so "-asks.cpp" can be given without a folder before
    // it, which would hide the dash, and "." is the folder of cases.
    options.folder = scratch.folder();
    const RunResult run = run_program({LESSONCHECK_PATH, "record", "--cases", ".", "--time-limit",
                                       "20", "--", "asks", "-asks.cpp", "one"},
                                      options);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(exists(scratch.path("asks/one"))) << run.output;
}

// What record types for its standard input, one item each time the model waits.
TEST(Record, TypesEachLineAndEachCtrlD)
{
    using Keys = std::vector<std::string>;
    // In a terminal Ctrl-D hands over what is on the line so far, and means the end of input only
    // on an empty line. So "2" with no line end takes two items, "2\x04" and then "\x04", while
    // after "a\n" a single "\x04" is enough. The last row's literal is split because "\x043" would
    // be read as one escape.
    const std::vector<std::pair<std::string, Keys>> rows = {
        {"", {}},
        {"a\n\nb\r\n", {"a\n", "\n", "b\n"}},
        {"a\n\x04", {"a\n", "\x04"}},
        {"2", {"2\x04", "\x04"}},
        {"2\x04"
         "3\n",
         {"2\x04", "\x04", "3\n"}},
    };
    for (const auto& [input, keys] : rows) {
        EXPECT_EQ(lessoncheck::keys_of_input(input), keys) << input;
    }
}

} // namespace

// The case reader: what a good case file becomes, and the error that a bad
// one gives, from made-up case files in a temporary folder.
#include "case_file.hpp"
#include "support.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using runner::Case;

// A fresh folder for made-up cases, removed with everything in it at the end.
class Scratch : public testing_support::ScratchFolder {
  public:
    Scratch() : ScratchFolder("case_file_test-") {}

    // The file of case "program/name".
    std::string path(const std::string& name) const
    {
        // The ending is added here, so a file without it, such as a program's "order" file, has to
        // be written without this class's path() and write().
        return folder() + "/" + name + ".case";
    }

    void write(const std::string& name, const std::string& text) const
    {
        // An ofstream does not create folders; without this the open would fail and the text would
        // be lost without an error.
        fs::create_directories(fs::path(path(name)).parent_path());
        // Binary mode keeps "\n" and "\r\n" as given on Windows too, which the rows about line
        // ends depend on. The temporary stream is closed at the end of the statement, so the text
        // is on disk before a test reads it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

// Keys typed, between the case file's marks.
std::string typed(const std::string& keys)
{
    // The text "^D" between the marks stands for Ctrl-D, and nothing between them, typed(""), for
    // Enter alone.
    return runner::kTypedStart + keys + runner::kTypedEnd;
}

// How prog/a is made: written, or (POSIX only) a FIFO or a link to /dev/zero.
enum class Made { written, fifo, link_to_dev_zero };

// Prepares the place of prog/a and returns false when the row cannot be run here. For
// Made::written no file is made, just its folder on POSIX; the text follows through
// Scratch::write. A failed symlink throws instead of returning false.
bool make(Made made, const std::string& path)
{
#ifdef _WIN32
    (void)path;
    return made == Made::written;
#else
    // mkfifo and create_symlink both need the parent folder to exist.
    fs::create_directories(fs::path(path).parent_path());
    if (made == Made::fifo) {
        return mkfifo(path.c_str(), 0600) == 0;
    }
    if (made == Made::link_to_dev_zero) {
        fs::create_symlink("/dev/zero", path);
    }
    return true;
#endif
}

// prog/a is read, with prog/b beside it when given. The error must begin
// with the faulty file and its line ("b:2"; "a" alone for a fault of the
// whole file), and hold the words.
struct BadFile {
    const char* name;
    // Empty means that no text is written: the file is then missing, or is the FIFO or link that
    // make() left there.
    std::string a;
    const char* faulty;
    // Each of these must occur somewhere in the message, in no set order, so a row can pin the
    // telling parts without the full wording.
    std::vector<std::string> words;
    // Empty means that there is no prog/b.
    std::string b = "";
    Made made = Made::written;
};

// googletest finds this by the row's type. Without it a failure would print the struct as raw
// bytes.
void PrintTo(const BadFile& row, std::ostream* out)
{
    *out << row.name;
}

// Four bytes over the limit: the rule line "---\n" comes on top of as many x as a file may hold.
// The file is well formed apart from its size. It must stay above kBadFiles, which copies it
// during initialization in order of definition.
const std::string kTooLarge = "---\n" + std::string(runner::kLargestCaseFile, 'x');

// Number rows sit one step outside the range: 256 for exit, 101 for points, 10000 for order.
// Comment and blank lines count as lines, so ExitNotANumber, with "#" first, is faulted at a:2. A
// typed mark that runs over a line end is reported where it opens. In TwoCaseCycle prog/a is the
// file read, yet the error names b:2, the header that closes the circle.
const std::vector<BadFile> kBadFiles = {
    {"UnknownHeader", "level: edge\ncolour: red\n---\n", "a:2", {"unknown header colour"}},
    {"BadLevel", "level: hard\n---\n", "a:1", {"level is lesson or edge", "\"hard\""}},
    {"ExitNotANumber",
     "#\nexit: abc\n---\n",
     "a:2",
     {"exit is a whole number from 0 to 255, not \"abc\""}},
    {"ExitWithLetters", "exit: 3x\n---\n", "a:1", {"exit is a whole number", "\"3x\""}},
    {"ExitAbove255", "exit: 256\n---\n", "a:1", {"from 0 to 255", "\"256\""}},
    {"PointsAbove100", "points: 101\n---\n", "a:1", {"points is a whole number from 0 to 100"}},
    {"PointsNegative", "points: -1\n---\n", "a:1", {"points is a whole number", "\"-1\""}},
    {"HiddenNotYesOrNo", "hidden: true\n---\n", "a:1", {"hidden is yes or no, not \"true\""}},
    {"OrderAbove9999", "order: 10000\n---\n", "a:1", {"order is a whole number from 0 to 9999"}},
    {"OrderNotANumber", "order: first\n---\n", "a:1", {"order is a whole number", "\"first\""}},
    {"HintWithoutArrow",
     "hint: 3 x 0 -> start at 1\n---\n",
     "a:1",
     {"the wrong text => the advice"}},
    {"HintWithoutText", "\nhint: $ => start at 1\n---\n", "a:2", {"the wrong text => the advice"}},
    {"HintNeedsWithoutAHint", "hint needs: asked 1\n---\n", "a:1", {"under the hint"}},
    {"HintNeedsAskedNoNumber",
     "hint: x => y\nhint needs: asked once\n---\n",
     "a:2",
     {"\"asked N\"", "not \"asked once\""}},
    {"HintNeedsNoTokens", "hint: x => y\nhint needs: code has:  \n---\n", "a:2", {"\"asked N\""}},
    {"HintNeedsUnknown", "hint: x => y\nhint needs: lines 3\n---\n", "a:2", {"not \"lines 3\""}},
    {"NoRule", "level: edge\n--\nHi\n", "a", {"no line \"---\""}},
    {"CarriageReturnInHeader",
     "level: edge\nexit: 0\r\n---\n",
     "a:2",
     {"header ends with \"\\r\""}},
    {"TypedNeverClosed",
     "---\nN: " + typed("4") + "\nN: " + runner::kTypedStart + "5\n",
     "a:3",
     {"never closed"}},
    {"TypedAcrossALine", "---\nN: " + typed("5\n6") + "\n", "a:2", {"must stand on one line"}},
    {"TypedWithoutEnter", "---\n\nN: " + typed("5") + "!\n", "a:3", {"must end with Enter"}},
    {"ScreenBesideSameScreenAs", "same screen as: b\n---\nHi\n", "a:3", {"has no screen"}, "---\n"},
    {"SameScreenAsNoCase", "same screen as: nobody\n---\n", "a:1", {"names no case", "nobody"}},
    {"SameScreenAsNotAName",
     "same screen as: ../b\n---\n",
     "a:1",
     {"or \"program/case\", not \"../b\""},
     "---\n"},
    {"SelfCycle", "level: edge\nsame screen as: a\n---\n", "a:2", {"cycle: prog/a -> prog/a"}},
    {"TwoCaseCycle",
     "same screen as: b\n---\n",
     "b:2",
     {"cycle: prog/a -> prog/b -> prog/a"},
     "\nsame screen as: prog/a\n---\n"},
    {"Missing", "", "a", {"no such file"}},
    {"Fifo", "", "a", {"a FIFO (a named pipe), not a regular file"}, "", Made::fifo},
    {"LinkToDevZero",
     "",
     "a",
     {"a link to a device, not a regular file"},
     "",
     Made::link_to_dev_zero},
    {"LargerThan1MiB", kTooLarge, "a", {"larger than 1 MiB"}},
};

class BadCaseFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadCaseFile, IsRefusedWithFileLineAndWhy)
{
    const BadFile& row = GetParam();
    // A new folder for each row, so that no prog/b of another row can satisfy a "same screen as".
    Scratch scratch;
    // This comes before any write because it makes what stands at prog/a; GTEST_SKIP leaves the
    // test at once.
    if (!make(row.made, scratch.path("prog/a"))) {
        GTEST_SKIP() << "a FIFO and /dev/zero are POSIX's";
    }
    // The check matters for more than the Missing row: opening a FIFO for writing waits for a
    // reader, so the Fifo row would hang here, and the other special row would write into
    // /dev/zero.
    if (!row.a.empty()) {
        scratch.write("prog/a", row.a);
    }
    if (!row.b.empty()) {
        scratch.write("prog/b", row.b);
    }
    const std::string faulty(row.faulty);
    const std::size_t colon = faulty.find(':');
    // Builds the full start of the message from the short form: "b:2" becomes the path of
    // prog/b.case, then ":2", then ": "; "a" has no colon and gives the path and ": ". The colon
    // is looked for in the short form because a Windows path has one of its own after the drive
    // letter.
    const std::string start = scratch.path("prog/" + faulty.substr(0, colon)) +
                              (colon == std::string::npos ? "" : faulty.substr(colon)) + ": ";
    try {
        runner::read_case(scratch.path("prog/a"), "prog");
        // FAIL records the failure and returns; it does not throw, so the handler below does not
        // see it.
        FAIL() << "read without an error";
    }
    catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // Compares just the first start.size() characters; a shorter message counts as different
        // and is no error in itself.
        EXPECT_EQ(message.compare(0, start.size(), start), 0) << message;
        for (const std::string& word : row.words) {
            EXPECT_NE(message.find(word), std::string::npos) << message << "\nlacks: " << word;
        }
    }
}

std::string bad_name(const testing::TestParamInfo<BadFile>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BadCaseFile, testing::ValuesIn(kBadFiles), bad_name);

// The headers as one line: level, exit, points, order and hidden where not
// the default, [arguments], and each hint as
// [wrong text], "$" when at the end, and [advice].
std::string headers_of(const Case& test_case)
{
    // Folding the headers into one string lets a table row state them all in one literal, and a
    // mismatch shows every header at once.
    std::string text = test_case.level + " exit " + std::to_string(test_case.exit_status);
    if (test_case.points != 1) {
        text += " points " + std::to_string(test_case.points);
    }
    // A negative order means that the case has none; 0 is a real order and is shown, as in
    // TypingAndHeaders.
    if (test_case.order >= 0) {
        text += " order " + std::to_string(test_case.order);
    }
    text += test_case.hidden ? " hidden" : "";
    // The brackets show where each word ends: "-n  7" must become [-n] [7], with no empty word for
    // the second space.
    for (const std::string& word : test_case.arguments) {
        text += " [" + word + "]";
    }
    if (!test_case.same_screen_as.empty()) {
        text += " same screen as " + test_case.same_screen_as;
    }
    for (const runner::Hint& hint : test_case.hints) {
        text += " hint [" + hint.wrong_text + "]" + (hint.at_the_end ? "$" : "") + " [" +
                hint.advice + "]";
        // Indexed by the number of the enumerator below, so these words must stay in the order of
        // HintNeed::What, and a new kind needs its word here.
        static const char* const kWhat[] = {"asked", "code has", "code lacks", "test has"};
        for (const runner::HintNeed& need : hint.needs) {
            // An "asked" need carries a number, the other kinds carry text; the unused member is
            // left out.
            text += std::string(" needs ") + kWhat[static_cast<int>(need.what)] + " [" +
                    (need.what == runner::HintNeed::What::asked ? std::to_string(need.count)
                                                                : need.text) +
                    "]";
        }
    }
    return text;
}

// The first of the files is read, as prog/a.
struct GoodFile {
    const char* name;
    // Name and text of each file; those after the first are there to be reached through "same
    // screen as".
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> typing; // screen before, keys
    // The screen as a terminal shows it: the typed text stays, the marks around it are gone.
    std::string screen;
    // What a pipe run is fed: the typed keys without Ctrl-D, then the "then typed" lines.
    std::string pipe_input;
    // The screen without the echo of what was typed, since a pipe echoes nothing.
    std::string pipe_output;
    std::string headers;
};

void PrintTo(const GoodFile& row, std::ostream* out)
{
    *out << row.name;
}

// In TypedWithoutEnterThenTyped, 2 followed by Ctrl-D becomes two steps, "2\x04" and "\x04": at a
// terminal the first Ctrl-D hands over the pending text and the second ends the input. The pipe
// gets 2 with no line end, then "7\n" and "\n", so "27\n\n". In SameScreenAsThroughTwoCases the
// plain name c is looked up beside other/b, not beside prog/a, and prog/a keeps its own exit 1
// rather than c's 4. In Hints the first " => " splits the line, and "$" is special just at the end
// of the wrong text.
const std::vector<GoodFile> kGoodFiles = {
    {"TypingAndHeaders",
     {{"prog/a",
       "# a note\n\nlevel: edge\nexit: 3\npoints: 3\norder: 0\nhidden: yes\narguments: -n  "
       "7\n---\nName: " +
           typed("Ann") + "\nHi Ann\n"}},
     {{"Name: ", "Ann\n"}},
     "Name: Ann\nHi Ann\n",
     "Ann\n",
     "Name: Hi Ann\n",
     "edge exit 3 points 3 order 0 hidden [-n] [7]"},
    {"EndOfInput",
     {{"prog/a", "---\nN: " + typed("^D") + "Bye\n"}},
     {{"N: ", "\x04"}},
     "N: Bye\n",
     "",
     "N: Bye\n",
     "lesson exit 0"},
    {"TypedWithoutEnterThenTyped",
     {{"prog/a", "then typed: 7\nthen typed: \n---\nN: " + typed("2") + typed("^D") + "2\n"}},
     {{"N: ", "2\x04"}, {"N: 2", "\x04"}},
     "N: 22\n",
     "27\n\n",
     "N: 2\n",
     "lesson exit 0"},
    {"Hints",
     {{"prog/a", "hint: 3 x 8 = 24\\n$ => Let 9 through.\nhint: $5 => Costs $5 => no\n---\n"}},
     {},
     "",
     "",
     "",
     "lesson exit 0 hint [3 x 8 = 24\n]$ [Let 9 through.] hint [$5] [Costs $5 => no]"},
    {"HintsWithNeeds",
     {{"prog/a", "hint: nan => Asked once.\nhint needs: asked 1\nhint needs: test has: = -\n"
                 "hint: nan => Any.\nhint: inf => None.\nhint needs: code has: for ( ... ) ;\n"
                 "hint needs: code lacks: ++\n---\n"}},
     {},
     "",
     "",
     "",
     "lesson exit 0 hint [nan] [Asked once.] needs asked [1] needs test has [= -] hint [nan] "
     "[Any.] hint [inf] [None.] needs code has [for ( ... ) ;] needs code lacks [++]"},
    {"SameScreenAsThroughTwoCases",
     {{"prog/a", "level: edge\nexit: 1\nthen typed: x\nsame screen as: other/b\n---\n"},
      {"other/b", "same screen as: c\n---\n"},
      {"other/c", "exit: 4\n---\nN: " + typed("5") + "\nok\n"}},
     {{"N: ", "5\n"}},
     "N: 5\nok\n",
     "5\nx\n",
     "N: ok\n",
     "edge exit 1 same screen as other/b"},
    {"SameScreenAsTakesTheOthersHints",
     {{"prog/a", "level: edge\nsame screen as: b\n---\n"},
      {"prog/b", "hint: ok => Say no.\n---\nok\n"}},
     {},
     "ok\n",
     "",
     "ok\n",
     "edge exit 0 same screen as b hint [ok] [Say no.]"},
    {"SameScreenAsKeepsItsOwnHints",
     {{"prog/a", "hint: o => Say o.\nsame screen as: b\n---\n"},
      {"prog/b", "hint: ok => Say no.\n---\nok\n"}},
     {},
     "ok\n",
     "",
     "ok\n",
     "lesson exit 0 same screen as b hint [o] [Say o.]"},
    {"WindowsLineEnds",
     {{"prog/a", "level: edge\r\n---\r\nN: " + typed("5") + "\r\nok\r\nend"}},
     {{"N: ", "5\n"}},
     "N: 5\nok\nend",
     "5\n",
     "N: ok\nend",
     "edge exit 0"},
    {"CarriageReturnKept",
     {{"prog/a", "---\nA\r\nB\r"}},
     {},
     "A\r\nB\r",
     "",
     "A\r\nB\r",
     "lesson exit 0"},
};

class GoodCaseFile : public testing::TestWithParam<GoodFile> {};

TEST_P(GoodCaseFile, IsRead)
{
    const GoodFile& row = GetParam();
    Scratch scratch;
    for (const auto& [name, text] : row.files) {
        scratch.write(name, text);
    }
    const Case test_case = runner::read_case(scratch.path(row.files.front().first), "prog");
    // Turned into pairs, which can be compared with == and printed by googletest.
    std::vector<std::pair<std::string, std::string>> typing;
    for (const runner::Keystrokes& keys : test_case.typing) {
        typing.emplace_back(keys.screen_before, keys.keys);
    }
    // The name is the file's, without folder and ending. It is fixed here, so the first file of
    // each row has to be called a.
    EXPECT_EQ(test_case.name, "a");
    EXPECT_EQ(typing, row.typing);
    EXPECT_EQ(test_case.screen, row.screen);
    EXPECT_EQ(test_case.pipe_input, row.pipe_input);
    EXPECT_EQ(test_case.pipe_output, row.pipe_output);
    EXPECT_EQ(headers_of(test_case), row.headers);
}

std::string good_name(const testing::TestParamInfo<GoodFile>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, GoodCaseFile, testing::ValuesIn(kGoodFiles), good_name);

// A case written from a made-up run: its text, which reads back to the same
// typing and screen.
struct Written {
    const char* name;
    // A Ctrl-D is the byte \x04, and Enter is the "\n" at the end of the keys.
    std::vector<std::pair<std::string, std::string>> typing; // screen before, keys
    std::string screen;
    std::string body; // the text after "---"
};

// The "\n" that ends typed keys is not put between the marks; it follows them as the screen's own
// line end. In LinesAndEnter, "80\n" becomes a marked 80 and a line break, and Enter alone becomes
// an empty pair of marks. In TextThenCtrlD the keys "2\x04" and "\x04" become a marked 2 and a
// single marked ^D, which the reader expands to both steps again.
const std::vector<Written> kWritten = {
    {"NothingTyped", {}, "Hi\n", "Hi\n"},
    {"LinesAndEnter",
     {{"N? ", "80\n"}, {"N? 80\nN? ", "\n"}},
     "N? 80\nN? \nDone",
     "N? " + typed("80") + "\nN? " + typed("") + "\nDone"},
    {"CtrlDAlone",
     {{"N? ", "\x04"}, {"N? ", "\x04"}},
     "N? nan\n",
     "N? " + typed("^D") + typed("^D") + "nan\n"},
    {"TextThenCtrlD",
     {{"N? ", "2\x04"}, {"N? 2", "\x04"}},
     "N? 2=2\n",
     "N? " + typed("2") + typed("^D") + "=2\n"},
    {"SpacesAndATabKept",
     {{"> ", " a\tb \n"}},
     "> " + std::string(" a\tb \n") + " x ",
     "> " + typed(" a\tb ") + "\n x "},
};

class WrittenCase : public testing::TestWithParam<Written> {};

TEST_P(WrittenCase, ReadsBack)
{
    const Written& row = GetParam();
    std::vector<runner::Keystrokes> typing;
    for (const auto& [before, keys] : row.typing) {
        typing.push_back({before, keys});
    }
    // The header text goes in as it is; case_text adds the "---" line and the marks.
    const std::string text = runner::case_text("level: edge\n", typing, row.screen);
    EXPECT_EQ(text, "level: edge\n---\n" + row.body);
    // Parsed from the string; no file of this name is written.
    const Case back = runner::read_case_text(text, "prog/a.case", "prog");
    std::vector<std::pair<std::string, std::string>> read;
    for (const runner::Keystrokes& keys : back.typing) {
        read.emplace_back(keys.screen_before, keys.keys);
    }
    EXPECT_EQ(read, row.typing);
    EXPECT_EQ(back.screen, row.screen);
    // "edge" differs from the "lesson" that a case without a level gets, so this shows that the
    // header was read back.
    EXPECT_EQ(back.level, "edge");
}

INSTANTIATE_TEST_SUITE_P(Table, WrittenCase, testing::ValuesIn(kWritten),
                         [](const auto& row) { return std::string(row.param.name); });

// Runs that no case can write, and the words that say why.
struct Unwritable {
    const char* name;
    std::vector<std::pair<std::string, std::string>> typing;
    std::string screen;
    std::string words;
};

// Each row breaks a rule that reading back depends on. The screen must show the keys right after
// the text before them: with "N? " and 80, "N? 8\n" and "N? x80\n" both fail. Text that looks like
// the notation, a mark or a typed "^D", would come back as something else. Text ended by Ctrl-D
// needs the second Ctrl-D with no output in between, because the file has one ^D for the two.
const std::vector<Unwritable> kUnwritable = {
    {"EchoMissing", {{"N? ", "80\n"}}, "N? 8\n", "does not show typed input 1"},
    {"OutputBeforeTheEcho", {{"N? ", "80\n"}}, "N? x80\n", "does not show typed input 1"},
    {"ScreenBeforeIsNotItsStart", {{"M? ", "80\n"}}, "N? 80\n", "is not the start"},
    {"MarkWritten", {}, "a " + runner::kTypedStart, "the program wrote"},
    {"MarkTyped",
     {{"", "a" + runner::kTypedEnd + "\n"}},
     "a" + runner::kTypedEnd + "\n",
     "the program wrote"},
    {"CaretDTyped", {{"", "^D\n"}}, "^D\n", "read back as Ctrl-D"},
    {"CarriageReturnTyped", {{"", "a\rb\n"}}, "a\rb\n", "a carriage return"},
    {"TextThenCtrlDOnce", {{"N? ", "2\x04"}}, "N? 2=2\n", "a second Ctrl-D"},
    {"OutputBetweenTheCtrlDs", {{"N? ", "2\x04"}, {"N? 2.", "\x04"}}, "N? 2.\n", "a second Ctrl-D"},
    {"NeitherEnterNorCtrlD", {{"", "ab"}}, "ab", "neither Enter nor Ctrl-D"},
};

class UnwritableCase : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableCase, IsRefused)
{
    const Unwritable& row = GetParam();
    std::vector<runner::Keystrokes> typing;
    for (const auto& [before, keys] : row.typing) {
        typing.push_back({before, keys});
    }
    try {
        runner::case_text("", typing, row.screen);
        // Reached when nothing was thrown. The refusal must be an invalid_argument; the reader's
        // errors are runtime_error, which this handler would not catch.
        ADD_FAILURE() << "written";
    }
    catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(row.words), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableCase, testing::ValuesIn(kUnwritable),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// Drops the program, so the test below uses case names that differ between its two programs.
std::vector<std::string> names_of(const std::vector<Case>& cases)
{
    std::vector<std::string> names;
    for (const Case& test_case : cases) {
        names.push_back(test_case.name);
    }
    return names;
}

// A program's cases in the order its file "order" lists them, then those
// with an "order: N" header by N (by name where two share it), the rest by
// name after them; by name where there is neither. An order file that
// names no case, or one twice, is refused with its line.
TEST(CaseOrder, IsTheOrderFilesThenTheHeadersThenByName)
{
    const Scratch scratch;
    for (const char* name : {"prog/a", "prog/b", "prog/c", "prog/d", "other/z", "other/y"}) {
        scratch.write(name, "---\nx\n");
    }
    // The programs come in name order too: other, with y and z, stands before prog.
    EXPECT_EQ(names_of(runner::read_cases(scratch.folder())),
              (std::vector<std::string>{"y", "z", "a", "b", "c", "d"}));
    // Here e and g share 2 and f has 1, so the expected start is f, e, g, ahead of the four cases
    // without a header.
    scratch.write("prog/e", "order: 2\n---\nx\n");
    scratch.write("prog/f", "order: 1\n---\nx\n");
    scratch.write("prog/g", "order: 2\n---\nx\n");
    EXPECT_EQ(names_of(runner::read_cases(scratch.folder(), "prog")),
              (std::vector<std::string>{"f", "e", "g", "a", "b", "c", "d"}));
    // A comment, a blank line and a name with its ending are all accepted. The list c, b, g wins
    // over g's own header; f (1) and e (2) follow by theirs, then a and d by name.
    std::ofstream(scratch.folder() + "/prog/order", std::ios::binary)
        << "# the teacher's order\nc\n\nb.case\ng\n";
    EXPECT_EQ(names_of(runner::read_cases(scratch.folder(), "prog")),
              (std::vector<std::string>{"c", "b", "g", "f", "e", "a", "d"}));
    const std::pair<const char*, const char*> bad[] = {
        {"c\nno-such\n", "/prog/order:2: there is no case \"no-such\" (no-such.case) beside it"},
        {"c\nc\n", "/prog/order:2: the case \"c\" is listed twice"},
    };
    for (const auto& [text, error] : bad) {
        // Opening the file again empties it, so each bad list replaces the one before.
        std::ofstream(scratch.folder() + "/prog/order", std::ios::binary) << text;
        try {
            runner::read_cases(scratch.folder());
            // Unlike FAIL, this does not return, so the next bad list is still tried.
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const std::runtime_error& refused) {
            EXPECT_EQ(refused.what(), scratch.folder() + error);
        }
    }
}

// Only the screen is new: every header, comment and line end of the old
// file is kept.
TEST(CaseFile, KeepsTheHeadersByteForByteWithANewScreen)
{
    EXPECT_EQ(runner::with_new_screen("level: edge\n# a\nhint: x => y\n---\nold\n", "new"),
              "level: edge\n# a\nhint: x => y\n---\nnew");
    // The new screen is given with "\n" and takes on the line ends of the old file, here "\r\n".
    EXPECT_EQ(runner::with_new_screen("exit: 3\r\n---\r\nold\r\n", "a\nb\n"),
              "exit: 3\r\n---\r\na\r\nb\r\n");
    // A rule line that ends the file without a line end gets one; otherwise the screen would run
    // on behind "---" and the rule would be lost.
    EXPECT_EQ(runner::with_new_screen("---", "new\n"), "---\nnew\n");
}

} // namespace

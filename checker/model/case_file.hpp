// A case: one run of a program, written as the screen a learner sees at a
// terminal, with what the learner types marked inline: «80» followed by a
// line end is 80 and Enter; «^D» is Ctrl-D, the end of the input; «2»«^D»
// (text not followed by a line end) is 2 typed without Enter, then Ctrl-D,
// which hands it over, then once the program waits again a second Ctrl-D.
//
// A case file holds a few header lines, a line "---", then the screen:
//
//     level: lesson
//     exit: 0
//     hint: The average is -306.3 => The sentinel -999 was added in: ...
//     ---
//     Enter a score (or -999) to exit: «80»
//     ...
//
// Headers: `level` (lesson or edge), `exit` (the exit status, 0 to 255, 0
// when not given), `points` (what passing it is worth, 0 to 100, 1 when
// not given), `hidden` (yes: a learner's report names the case, its kind
// and its points, never its screen, typed input or hint), `arguments` (words given to the program),
// `then typed` (a line typed after the program has stopped reading: it is on the standard input of
// the pipe run, and never typed at the terminal), `hint` (a text that a known mistake writes, " =>
// ", and what to tell the learner; in the text, \n is a line end, and a "$" at its end means that
// the output ends with it), `hint needs` (under a hint: what its words claim beyond its text,
// "asked N", "code has: TOKENS", "code lacks: TOKENS" or "test has: TOKENS"), and `same screen as`
// (another case, "program/case" or "case", whose screen this one shares, and its hints where this
// one gives none; the screen is then left empty, and no case may come back to itself this way).
//
// A case file is a regular file (or a link to one) of at most 1 MiB. When
// its first line ends with "\r\n" (written on Windows), every "\r\n" in it
// is read as "\n"; any other file is read byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// One thing typed at the terminal, and the screen the program must show
// before it is typed.
struct Keystrokes {
    std::string screen_before;
    std::string keys; // "\n" is Enter, "\x04" is Ctrl-D
};

// What a hint's words claim beyond its text, checked before it is shown ("hint needs: ..."
// under it): `asked` (the program waited for input `count` times at the terminal),
// `code_has` / `code_lacks` (some statement of the learner's code holds `text`'s tokens in
// order, "..." standing for any tokens of the same statement; or none does), `test_has` (the
// test of some if, while or for holds them).
struct HintNeed {
    enum class What { asked, code_has, code_lacks, test_has };
    What what = What::asked;
    std::size_t count = 0;
    std::string text;
};

struct Hint {
    Hint() = default;
    Hint(std::string wrong, bool end, std::string words, std::vector<HintNeed> hint_needs = {})
        : wrong_text(std::move(wrong)), at_the_end(end), advice(std::move(words)),
          needs(std::move(hint_needs))
    {
    }
    std::string wrong_text;  // a text that the known mistake writes
    bool at_the_end = false; // the mistake's output ends with it
    std::string advice;      // what to tell the learner
    std::vector<HintNeed> needs;
};

struct Case {
    std::string program; // the program's name, from the case's folder
    std::string name;    // the file's name without ".case"
    std::string path;
    std::string level = "lesson";
    int exit_status = 0;
    int points = 1;
    int order = -1; // its place among its program's cases ("order: N"); -1: none given
    bool hidden = false;
    std::vector<std::string> arguments;
    std::vector<Hint> hints;
    std::string same_screen_as; // the case whose screen it shares, as its header names it

    std::vector<Keystrokes> typing; // at the terminal, in order
    std::string screen;             // the whole terminal screen, typed input echoed
    std::string pipe_input;         // everything typed, as one standard input
    std::string pipe_output;        // what the program writes through a pipe: no echo
};

// The marker for typed input, which no program's output holds.
inline const std::string kTypedStart = "\xC2\xAB"; // «
inline const std::string kTypedEnd = "\xC2\xBB";   // »
inline const std::string kEndOfInput = "^D";

// The most bytes that a case file holds: a case is one screen.
inline constexpr std::size_t kLargestCaseFile = 1024 * 1024;

// Reads the case file at `path`, for `program`. Throws std::runtime_error,
// naming the file, the line where there is one, and what was expected, when
// the file is not a case.
Case read_case(const std::string& path, const std::string& program);

// Reads a case from `text`, the whole of a case file, as read_case reads
// the file at `path` (which names it, and the folder where a case that
// "same screen as" names is looked for).
Case read_case_text(const std::string& text, const std::string& path, const std::string& program);

// The text of a case file: `headers` (whole lines, each with its line end),
// the line "---", and `screen` (everything the terminal showed, typed input
// echoed) with each of `typing` marked where it was typed: its
// screen_before is where the screen stood then, and its keys are a line and
// Enter, Ctrl-D alone, or text and Ctrl-D followed at once by a Ctrl-D alone
// (as read_case reads «2»«^D»: the first hands the text over, the second
// ends the input). read_case gives back the same
// typing and screen. Throws std::invalid_argument, saying why, when they
// cannot be written so: the screen does not show a typed line's echo where
// it was typed, typed text holds a line end, a carriage return, Ctrl-D,
// "^D" alone or a typed-input mark, or the program wrote a mark.
std::string case_text(const std::string& headers, const std::vector<Keystrokes>& typing,
                      const std::string& screen);

// `old_text` (a case file's whole text) with its screen, the part after the
// line "---", made `new_body`, in the file's own line ends; the headers are
// kept byte for byte. Throws std::runtime_error where there is no line "---".
std::string with_new_screen(const std::string& old_text, const std::string& new_body);

// The file beside a program's cases that gives their order: a case's name
// a line (".case" may follow it; a blank line or one that starts with "#"
// is left out).
inline const std::string kOrderFile = "order";

// Every case of every program under `folder` (folder/<program>/<name>.case),
// by program, and each program's as its file kOrderFile lists them, then
// those with an "order: N" header by N (and by name for the same N), the
// rest after them by name. With `only_program` set, that program's alone.
// Throws std::runtime_error where the order file names no case of the
// program, or one twice.
std::vector<Case> read_cases(const std::string& folder, const std::string& only_program = "");

// The programs that have a folder of cases under `folder`, sorted.
std::vector<std::string> programs_with_cases(const std::string& folder);

// True when `path` is a folder (a link to one too).
bool is_folder(const std::string& path);

} // namespace runner

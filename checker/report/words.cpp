/*
 * Words a judged case for the learner and sums up the compiler's warnings. One function says what
 * happened and another picks what to do about it; both switch or test on the verdict's kind and
 * first look for clues in its messages and screens. The advice is a chain of tests where the first
 * match returns, ending in the kind's own hint, and a verdict with a variant goes through the same
 * chain a second time with the variant removed. The compiler's warning is worked out apart from
 * any case and is put before the advice as a finished sentence. Apart from constant tables nothing
 * is shared between calls.
 */
#include "words.hpp"

#include "formats.hpp"
#include "kinds.hpp"
#include "screen_words.hpp"
#include "signals.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace lessoncheck {

namespace {

using runner::Kind;
using runner::Run;

// A kind's own hint, its family the kind.
Advice kind_advice(Kind kind)
{
    // with_variant compares an advice's text with this same table entry to see that no more
    // particular advice was found, so the hint must be passed on unchanged.
    return {"kind " + kind_name(kind), kind_info(kind).hint};
}

// The system's name of each signal or exception code that a crash leaves,
// and what it means. POSIX names and Windows codes cannot be mistaken for
// each other, so one table serves both systems.
struct SignalWords {
    // Compared whole and case by case with what runner::signal_id gives, so a code must be spelled
    // here exactly as it is there.
    const char* id;
    const char* words;
};

// An id without a row is still reported, by its id alone. crash_hint tests ids of its own, so a
// new row here changes the sentence of why but not the advice.
const SignalWords kSignals[] = {
    {"SIGSEGV", "a bad memory access"},
    {"SIGABRT", "the program aborted"},
    {"SIGFPE", "an arithmetic error, such as an integer division by zero"},
    {"SIGBUS", "a bad memory access"},
    {"SIGILL", "an illegal instruction"},
    {"SIGKILL", "killed"},
    {"SIGPIPE", "it wrote to a pipe that nobody reads"},
    {"SIGXFSZ", "it wrote a file larger than the limit"},
    {"SIGXCPU", "it used more processor time than the limit"},
    {"0xC0000005", "an access violation: a bad memory access"},
    {"0xC00000FD", "a stack overflow"},
    {"0xC0000094", "an integer division by zero"},
    {"0xC000001D", "an illegal instruction"},
    {"0xC0000374", "the heap was corrupted"},
    {"0xC0000409", "the program stopped itself at once: a fast fail"},
};

// Where line `line` (from 1) of `text` starts; npos past its last line.
std::size_t line_start(const std::string& text, std::size_t line)
{
    std::size_t at = 0;
    for (std::size_t i = 1; i < line && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        // npos is kept as it is: npos + 1 would wrap to 0 and pass for the start of the text.
        at = at == std::string::npos ? at : at + 1;
    }
    return at;
}

// Whether the first difference is a carriage return that the run wrote
// before a line end where the case ends its line: "\r\n" for "\n".
bool windows_line_end(const runner::Verdict& verdict)
{
    if (verdict.line == 0) {
        return false;
    }
    const std::size_t expected = line_start(verdict.expected, verdict.line);
    const std::size_t actual = line_start(verdict.actual, verdict.line);
    if (expected == std::string::npos || actual == std::string::npos) {
        return false;
    }
    const std::size_t at_expected = expected + verdict.column - 1;
    const std::size_t at_actual = actual + verdict.column - 1;
    // Either text may end right at the difference, so each index is checked before it is used;
    // compare would throw for a start past the end. A lone "\r" as the last character does not
    // match, since compare then has one character to set against two.
    return at_expected < verdict.expected.size() && verdict.expected[at_expected] == '\n' &&
           at_actual < verdict.actual.size() && verdict.actual.compare(at_actual, 2, "\r\n") == 0;
}

// What the C++ runtime says of an exception that nothing caught:
// "what():  stod" for "terminate called after throwing an instance of
// 'std::invalid_argument'\n  what():  stod"; "" when it says nothing of one.
std::string thrown(const std::string& messages)
{
    // This is the wording of libstdc++'s terminate handler. For any other text the empty result
    // sends why and crash_hint on to the assert and the signal.
    if (messages.find("terminate called after throwing") == std::string::npos) {
        return "";
    }
    // A thrown value that is not a std::exception, such as an int, leaves no what() line. The
    // answer must still not be empty, because the callers take "" to mean that no exception was
    // thrown.
    const std::size_t what = messages.find("what():");
    if (what == std::string::npos) {
        return "terminate called after throwing an exception";
    }
    // Without a line end after it, the length is huge and substr stops at the end of the messages.
    std::string line = messages.substr(what, messages.find('\n', what) - what);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// Whether the run's last words are those of a failed assert.
bool assert_failed(const std::string& messages)
{
    // One word serves both "Assertion `x > 0' failed" and "Assertion failed: x > 0", the forms
    // that different C libraries write.
    return messages.find("Assertion") != std::string::npos;
}

// The hint for a crash, by what the run showed of its cause.
Advice crash_hint(const runner::Verdict& verdict)
{
    // The messages are looked at before the signal: an uncaught exception and a failed assert both
    // end in abort, so the signal alone could not tell them apart.
    if (!thrown(verdict.last_messages).empty()) {
        return {"crash-exception",
                "A function your program called could not do its job and threw an exception, "
                "which nothing caught: the line above names it. Check the input before you hand "
                "it on (is it a number at all, has the input ended?), or catch the exception."};
    }
    if (assert_failed(verdict.last_messages)) {
        return {"crash-assert",
                "An assert in your program found false what it expected to be true; the message "
                "above names its line and its test."};
    }
    // From here the signal decides, each cause tested under its POSIX name and its Windows code.
    const std::string id = runner::signal_id(verdict.signal);
    if (id == "SIGFPE" || id == "0xC0000094") {
        return {"crash-division",
                "Your program divided an int by zero: check the divisor (a count of no scores?) "
                "before you divide, or divide as double."};
    }
    if (id == "SIGSEGV" || id == "SIGBUS" || id == "0xC0000005") {
        return {"crash-memory",
                "Your program used memory that is not its own: an array, vector or string used "
                "past its end, or a pointer that points nowhere."};
    }
    // An abort without a known message, a stack overflow or a kill ends here with the general
    // hint; why still names the signal.
    return kind_advice(Kind::crashed);
}

// `sentence`, then what the verdict's screens show differently, where
// that says more than the first difference.
std::string with_screen_words(const std::string& sentence, const runner::Verdict& verdict)
{
    // The screens are searched for words even when the sentence already says enough; an empty
    // answer adds no trailing space.
    const std::string words = screen_words(verdict.expected, verdict.actual);
    return words.empty() ? sentence : sentence + " " + words;
}

// How many more times than the case shows the run wrote the prompt before
// the last thing typed, once the typing was over: a loop that reads,
// each read failing at once; 0 where it wrote it no more than twice more.
std::size_t prompts_written(const runner::Case& test_case, const runner::Verdict& verdict)
{
    // The case must type something: back() on an empty list is undefined.
    const std::string& before = test_case.typing.back().screen_before;
    const std::size_t line = before.rfind('\n');
    // The prompt is the unfinished last line on the screen before the last typing: "Score:
    // 80\nScore: " gives "Score: ".
    const std::string prompt = before.substr(line == std::string::npos ? 0 : line + 1);
    // A screen that ends with a line end has no prompt. The return is also needed for the count
    // below, which would find an empty prompt at the same place forever.
    if (prompt.empty()) {
        return 0;
    }
    // Counts matches that do not overlap, each search starting after the match before it.
    const auto count = [&prompt](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = text.find(prompt); at != std::string::npos;
             at = text.find(prompt, at + prompt.size())) {
            ++found;
        }
        return found;
    };
    const std::size_t expected = count(verdict.expected);
    const std::size_t written = count(verdict.actual);
    // With 3 prompts expected, 5 written give 0 and 6 give 3. The test also keeps the unsigned
    // subtraction from going below zero.
    return written > expected + 2 ? written - expected : 0;
}

// The hint of a run that a variant of the reference answer shows: the case's own hint where it
// has one (written for this very screen); else the variant's words, in place of the kind's
// own hint for a wrong screen, or before any other hint, which keeps its words.
Advice with_variant(const runner::Case& test_case, const runner::Verdict& verdict)
{
    // The copy must lose its variant before it goes back to advice, which calls this function for
    // every verdict that has one: otherwise the two would call each other without end.
    runner::Verdict without = verdict;
    without.variant.clear();
    // What was seen of a wrong screen gives way to the variant's words; a prompt's advice,
    // which the learner's source bore out, stays.
    if (verdict.kind != Kind::prompt_not_shown) {
        without.observed.clear();
    }
    const Advice other = advice(test_case, without);
    // The same range test as in advice. Keep the two alike, or a case's own hint would get the
    // variant's words put before it.
    if (verdict.hint >= 0 && static_cast<std::size_t>(verdict.hint) < test_case.hints.size()) {
        return other;
    }
    const bool wrong_screen = verdict.kind == Kind::wrong_output ||
                              verdict.kind == Kind::whitespace ||
                              verdict.kind == Kind::missing_line_end;
    // Text equal to the kind's own hint means that no rule found anything more particular. A
    // carriage return before the line end, for instance, has its own advice, which is kept after
    // the variant's words.
    if (wrong_screen && other.text == kind_info(verdict.kind).hint) {
        return {"variant " + verdict.variant, verdict.variant};
    }
    // Both parts stay in the family, so a division by zero under a variant has a family that ends
    // in "crash-division".
    return {"variant " + verdict.variant + " " + other.family, verdict.variant + " " + other.text};
}

} // namespace

// The sentence for starts of other programs that the check refused, "" when there were none. It
// stands apart from the verdict's reason, since a case that passed can have such a note too.
std::string refused_starts_note(const runner::Verdict& verdict)
{
    const std::size_t count = verdict.refused_starts;
    if (count == 0) {
        return "";
    }
    // A run stopped at a limit might have tried again, so its count is given as "at least". Two
    // tries at the time limit read "at least 2 times", "each start failed" and "still trying when
    // the time was up".
    const bool stopped = verdict.kind == Kind::time_limit || verdict.kind == Kind::output_limit ||
                         verdict.kind == Kind::memory_limit || verdict.kind == Kind::process_limit;
    const std::string times = count == 1 ? "once" : std::to_string(count) + " times";
    return std::string("Your program tried to start another program ") +
           (stopped ? "at least " : "") + times +
           " (with system, popen or fork): a check allows only the program's own process, so " +
           (count == 1 ? "that start" : "each start") + " failed" +
           (verdict.kind == Kind::time_limit ? ", and it was still trying when the time was up."
                                             : ", and the program went on.") +
           " system(\"pause\") and system(\"cls\") do nothing here: leave them out.";
}

// A signal or exception code for the learner: the id with its meaning from the table, such as
// "SIGBUS (a bad memory access)", or the bare id where the table has none.
std::string signal_words(int signal)
{
    const std::string id = runner::signal_id(signal);
    for (const SignalWords& known : kSignals) {
        if (id == known.id) {
            return id + " (" + known.words + ")";
        }
    }
    // A Windows code without a row gets the word "exception" before it, as its digits alone say
    // nothing to a beginner; a POSIX name stands by itself.
    return id.compare(0, 2, "0x") == 0 ? "exception " + id : id;
}

// One sentence on what happened, by the verdict's kind, with the screens' differences added where
// they are what failed the case; "" for a case that passed. The switch has no default, so that a
// compiler can warn of a kind added without its sentence.
std::string why(const runner::Case& test_case, const runner::Verdict& verdict)
{
    const bool terminal = verdict.run == Run::terminal;
    switch (verdict.kind) {
    case Kind::passed:
        return "";
    case Kind::crashed: {
        // Tested in the same order as in crash_hint, whose advice says that "the line above" names
        // the exception: that line is this one, so it has to carry the text that was found.
        const std::string what = thrown(verdict.last_messages);
        if (!what.empty()) {
            return "It crashed: an exception was thrown and never caught (" + what + ").";
        }
        if (assert_failed(verdict.last_messages)) {
            return "It crashed: an assert failed.";
        }
        return "It crashed: the system ended it with " + signal_words(verdict.signal) + ".";
    }
    case Kind::process_limit:
        return "It had more processes (or threads) at once than the limit, and was stopped.";
    case Kind::memory_limit: {
        // Bytes become whole MiB by a shift, rounded down: 268435456 >> 20 is 256. Without a known
        // limit the number is left out.
        const std::string limit =
            verdict.memory_limit_bytes > 0
                ? "the limit of " + std::to_string(verdict.memory_limit_bytes >> 20) + " MiB"
                : "the limit";
        // Two ways to the same limit: the allocation failed inside the program, which then
        // aborted, or the run was stopped from outside.
        return verdict.refused_by_runtime
                   ? "It asked for more memory than " + limit +
                         ": the C++ runtime refused it (std::bad_alloc), and the program aborted."
                   : "It asked for more memory than " + limit + ", and was stopped.";
    }
    case Kind::output_limit:
        // A flood can end by the clock before it reaches the output limit, and the sentence must
        // not name a limit that was not reached.
        return with_screen_words(verdict.at_time_limit
                                     ? "It was still writing, far more than the case expects, "
                                       "when the time was up, and was stopped."
                                     : "It wrote more than the output limit, and was stopped.",
                                 verdict);
    case Kind::time_limit:
        return terminal ? "It was still running at the time limit, and it was not waiting for "
                          "input."
                        : "Through a pipe it was still running at the time limit.";
    case Kind::waits_for_input:
        return "It waited for more input after everything that the case types.";
    case Kind::prompt_not_shown:
        return "It waited for input before its prompt was on the screen: the prompt was written "
               "but never shown (flushed) before the read.";
    case Kind::wrong_output:
    case Kind::whitespace:
    case Kind::missing_line_end:
        return with_screen_words(terminal ? "Its screen differs from the expected screen."
                                          : "What it wrote through a pipe differs from the "
                                            "expected output.",
                                 verdict);
    case Kind::exit_status:
        return "It exited with status " + std::to_string(verdict.exit_code) + ", not " +
               std::to_string(test_case.exit_status) + ".";
    }
    // Reached just by a kind that has no case above.
    return "";
}

// What to do about the verdict, with the family that names the rule that chose it. The order of
// the tests is their priority: moving one changes which advice a case gets when several fit.
Advice advice(const runner::Case& test_case, const runner::Verdict& verdict)
{
    if (verdict.kind == Kind::passed) {
        return {};
    }
    if (!verdict.variant.empty()) {
        return with_variant(test_case, verdict);
    }
    // Comes before the case's own hint, so a Windows line end as the first difference wins over
    // it.
    if (verdict.kind == Kind::wrong_output && windows_line_end(verdict)) {
        return {"windows-line-end",
                std::string(verdict.run == Run::terminal ? "Your screen" : "Your output") +
                    " shows a carriage return (\\r) before the line end: a Windows line end. "
                    "End each line with \"\\n\" or std::endl only."};
    }
    // The index comes from the verdict and is checked against this case's hints. From here on the
    // case's own words beat each general rule below, those for crashes included.
    if (verdict.hint >= 0 && static_cast<std::size_t>(verdict.hint) < test_case.hints.size()) {
        return {kCaseHint, test_case.hints[static_cast<std::size_t>(verdict.hint)].advice};
    }
    if (verdict.kind == Kind::crashed) {
        return crash_hint(verdict);
    }
    // For "a\n\n" expected and "a\n" written. With "a" written for "a\n" the last line itself is
    // unfinished, so the test fails and the rules below decide. back() needs the check for an
    // empty screen before it.
    if (verdict.kind == Kind::missing_line_end && !verdict.actual.empty() &&
        verdict.actual.back() == '\n' && verdict.expected == verdict.actual + "\n") {
        return {"last-empty-line",
                "Every line of yours ends, but the expected screen ends with one more, empty "
                "line: end the last line with a second std::endl (or \"\\n\"), as the lesson "
                "does."};
    }
    // Sees what the rule above leaves, such as empty lines missing between other lines; with a
    // count of 0 the later rules go on.
    const std::size_t empty_lines = missing_empty_lines(verdict.expected, verdict.actual);
    if (verdict.kind == Kind::missing_line_end && empty_lines > 0) {
        return {"empty-lines",
                "Every line of yours ends, but " +
                    std::string(empty_lines == 1 ? "an empty line of the expected screen is"
                                                 : "empty lines of the expected screen are") +
                    " missing: an empty line is one more std::endl (or \"\\n\") right after the "
                    "line before it."};
    }
    // True when the screen is a beginning of the expected one. An empty screen counts as right so
    // far; one longer than expected does not, since compare then has fewer characters to set
    // against it.
    const bool right_so_far =
        verdict.expected.compare(0, verdict.actual.size(), verdict.actual) == 0;
    if (verdict.kind == Kind::time_limit && right_so_far) {
        // Whether all typing was read changes the opening words alone; the advice about the loop
        // is the same.
        const bool read = verdict.read_all_that_was_typed;
        return {
            "loop-never-ends",
            std::string(read ? "Your program read all that was typed, and its screen was right "
                               "as far as it went; then nothing more came, and it"
                             : "Your screen was right as far as it went, then nothing more "
                               "came, and your program") +
                " was still busy, not waiting for input, when the time was up: a loop that never "
                "ends. Check that the loop's body changes what its test looks at (" +
                (verdict.never_waited || test_case.typing.empty() ? "a step" : "a read, a step") +
                "), and that no semicolon stands right after while (...), which leaves the body "
                "empty."};
    }
    // A flood that began before all the typing was read skips this rule and gets what was
    // observed, or the kind's hint.
    if (verdict.kind == Kind::output_limit && verdict.read_all_that_was_typed) {
        // A count above 0 means the loop still reads, each read failing at once; 0 means a loop
        // that just writes.
        const std::size_t prompts = prompts_written(test_case, verdict);
        if (prompts == 0) {
            return {"writes-without-end",
                    "Your program read all that was typed, then wrote on and on without waiting "
                    "for more: a loop whose test never becomes false. Check what ends the loop, "
                    "and that each pass brings it nearer."};
        }
        // Ctrl-D in the last keys means the case itself ended the input; without it an earlier
        // read must have failed, and the advice says so.
        const bool ended = test_case.typing.back().keys.find('\x04') != std::string::npos;
        return {
            "prompt-without-end",
            "Your program read all that was typed, then wrote its prompt again and again (" +
                count_text(prompts) + " times) without waiting for more" +
                (ended ? ", once the input had ended: after the end of the input every read fails "
                         "at once"
                       : ": once a read has failed, every later read fails at once too") +
                ", so a loop that goes on past it never ends. Check what ends the loop (a count, "
                "the sentinel), and test the read too, as in while (std::cin >> score && ...)."};
    }
    // Late in the chain, so that what was observed is used where no rule above returned.
    // with_variant clears it for most kinds before it asks.
    if (!verdict.observed.empty()) {
        return {"observed " + verdict.observed, verdict.observed};
    }
    return kind_advice(verdict.kind);
}

// The advice as one text, led by the compiler's warning where there is one.
std::string hint(const runner::Case& test_case, const runner::Verdict& verdict,
                 const std::string& first_warning)
{
    const std::string text = advice(test_case, verdict).text;
    // Without advice the warning is dropped too, so a case that passed shows no hint even when the
    // compiler warned.
    if (text.empty() || first_warning.empty()) {
        return text;
    }
    return first_warning + " " + text;
}

namespace {

// A warning as the compiler wrote it.
struct Warning {
    // Kept as text because it is just copied into a sentence; "" where the message gives no
    // position.
    std::string line; // its line in the program
    std::string text;
    std::string flag; // "-Wempty-body"; "" where it names none
};

// The warnings in `messages`, in order.
std::vector<Warning> warnings_in(const std::string& messages)
{
    std::vector<Warning> found;
    std::istringstream lines(messages);
    std::string line;
    // With its colons and spaces the marker skips errors, notes and the source lines that the
    // compiler quotes.
    const std::string marker = ": warning: ";
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        // "file:line:column" before the marker: the line is between its last two colons.
        const std::size_t column_colon = line.rfind(':', at - 1);
        // In "a.cpp:12:5: warning: ..." the marker is at 10, the colons at 8 and 5, and the 2
        // characters from 6 are "12". Searching from the right leaves a drive's colon in the path
        // alone. "cc1plus: warning: ..." has no colon before the marker, so it gets no line. A
        // colon at 0 ends the search, as 0 - 1 would start it again from the end.
        const std::size_t line_colon = column_colon == std::string::npos || column_colon == 0
                                           ? std::string::npos
                                           : line.rfind(':', column_colon - 1);
        Warning warning;
        if (line_colon != std::string::npos) {
            warning.line = line.substr(line_colon + 1, column_colon - line_colon - 1);
        }
        warning.text = line.substr(at + marker.size());
        // For " [-Wfoo]" the + 2 skips the space and bracket, and the - 3 leaves out those two and
        // the closing bracket: "-Wfoo". The flag is copied before the text is cut at the same
        // place.
        const std::size_t flag_at = warning.text.rfind(" [-W");
        if (flag_at != std::string::npos && warning.text.back() == ']') {
            warning.flag = warning.text.substr(flag_at + 2, warning.text.size() - flag_at - 3);
            warning.text.erase(flag_at);
        }
        found.push_back(warning);
    }
    return found;
}

// The warnings that a beginner meets, in plain words: each flag that
// GCC or Clang gives them, and what to do.
struct KnownWarning {
    // Matched whole, so each spelling that a compiler uses needs its own entry.
    std::vector<std::string> flags;
    std::string words; // "" where only its text tells (see below)
};

// The words start in lower case and end with a full stop, because at_line's opening goes before
// them. The first row that lists a flag is the one used.
const KnownWarning kKnownWarnings[] = {
    {{"-Wempty-body", "-Wmisleading-indentation"},
     "the lines indented under a loop (or an if) are not all inside it: a semicolon right after "
     "while (...) or for (...) ends the loop there, and a missing { } ends it after one "
     "statement."},
    {{"-Wmaybe-uninitialized", "-Wuninitialized", "-Wsometimes-uninitialized"},
     "a variable is used before it is given a value, on some road through the program: give it "
     "a starting value where you declare it."},
    {{"-Wparentheses"},
     "an = inside a test gives the variable a new value instead of comparing it: to compare, "
     "write ==."},
    {{"-Wsequence-point", "-Wunsequenced"},
     "one statement changes a variable and uses it again: make the change a statement of its "
     "own (the README's table shows what C++17 prints for such lines)."},
    {{"-Wmultichar"},
     "a text is in single quotes, which hold one character only ('x'), and several make a "
     "number: write a text in double quotes, \"like this\"."},
    {{"-Wsign-compare"},
     "a signed and an unsigned number are compared, and a negative one would compare as a huge "
     "number: give both the same type, such as int."},
};

// The plain words for `warning`, "" where the table has none. Of the
// -Wparentheses warnings only an assignment used as a test is meant.
std::string known_words(const Warning& warning)
{
    // GCC names no flag for a long text in single quotes.
    const std::string flag = warning.text.find("character constant too long") != std::string::npos
                                 ? "-Wmultichar"
                                 : warning.flag;
    for (const KnownWarning& known : kKnownWarnings) {
        if (std::find(known.flags.begin(), known.flags.end(), flag) == known.flags.end()) {
            continue;
        }
        // The flag also covers mixed && and ||, where advice about == would mislead. The empty
        // answer lets compiler_warning try the next warning.
        if (flag == "-Wparentheses" && warning.text.find("assignment") == std::string::npos) {
            return "";
        }
        return known.words;
    }
    return "";
}

// The opening of the sentence, ending in a colon and a space so that the words or the quoted
// message can follow directly.
std::string at_line(const Warning& warning)
{
    return warning.line.empty() ? "The compiler warned: "
                                : "The compiler warned at line " + warning.line + ": ";
}

} // namespace

std::string compiler_warning(const std::string& messages)
{
    const std::vector<Warning> warnings = warnings_in(messages);
    for (const Warning& warning : warnings) {
        const std::string words = known_words(warning);
        if (!words.empty()) {
            return at_line(warning) + words;
        }
    }
    // Has to come before front(), which needs at least one warning.
    if (warnings.empty()) {
        return "";
    }
    // No warning had plain words, so the first is quoted as the compiler wrote it, made printable
    // because it goes to the learner's screen.
    return at_line(warnings.front()) + "\"" + printable(warnings.front().text) +
           "\". Its warnings above often point at the mistake.";
}

} // namespace lessoncheck

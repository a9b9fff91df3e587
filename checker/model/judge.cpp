#include "judge.hpp"

#include "line_alignment.hpp"
#include "signals.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace runner {

namespace {

// Output this much longer than expected is far more than any slip of a
// line or two: a program that writes without end.
constexpr std::size_t kFarTooMuch = 4096;

std::string without(const std::string& text, const std::string& characters)
{
    std::string kept;
    for (const char c : text) {
        if (characters.find(c) == std::string::npos) {
            kept += c;
        }
    }
    return kept;
}

// The kind for two outputs that are not the same.
Kind difference_kind(const std::string& expected, const std::string& actual)
{
    if (without(expected, " \t") == without(actual, " \t")) {
        return Kind::whitespace;
    }
    if (without(expected, "\n") == without(actual, "\n") &&
        std::count(actual.begin(), actual.end(), '\n') <
            std::count(expected.begin(), expected.end(), '\n')) {
        return Kind::missing_line_end;
    }
    return Kind::wrong_output;
}

// The last few lines of `text`: where a runtime that ends a program says why.
std::string last_lines(const std::string& text)
{
    const std::vector<std::string> lines = lines_of(text);
    std::string last;
    for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) {
        last += lines[i];
    }
    return last;
}

bool writes_far_more(const std::string& expected, const std::string& actual)
{
    return actual.size() > expected.size() + kFarTooMuch;
}

// Where `output` first holds the text of a known mistake there where it
// first differs from what was expected (`changed`, first_changed_span's): the text lies in (or, for
// lines that are only missing, right beside) the first run of lines that differ, so that the
// mistake it names is the one that shows first; npos where it does not.
std::size_t shown_at(const Span& changed, const std::string& output, const Hint& hint)
{
    const std::size_t size = hint.wrong_text.size();
    if (changed.begin == std::string::npos || size == 0) {
        return std::string::npos;
    }
    const auto holds = [&](std::size_t at) {
        return changed.begin == changed.end ? at <= changed.begin && changed.begin <= at + size
                                            : at < changed.end && changed.begin < at + size;
    };
    if (hint.at_the_end) {
        const std::size_t at = output.size() - size;
        return output.size() >= size && output.compare(at, size, hint.wrong_text) == 0 && holds(at)
                   ? at
                   : std::string::npos;
    }
    for (std::size_t at = output.find(hint.wrong_text); at != std::string::npos;
         at = output.find(hint.wrong_text, at + 1)) {
        if (holds(at)) {
            return at;
        }
    }
    return std::string::npos;
}

// Whether the run bears out what `hint`'s needs say of it: a count of waits for input is
// told only by the terminal run (`asked` null where there was none).
bool run_needs_hold(const Hint& hint, const std::size_t* asked)
{
    return std::all_of(hint.needs.begin(), hint.needs.end(), [asked](const HintNeed& need) {
        return need.what != HintNeed::What::asked || (asked != nullptr && *asked == need.count);
    });
}

// The case's hints for what the runs show, best first: the one whose text
// comes first in the run that failed, since the first wrong line is the
// one to mend first; of two as early, the one with the longer text, which
// says more. A hint shown only in the other run comes after all of those.
// A hint whose needs the run does not bear out is left out.
std::vector<int> chosen_hints(const Case& test_case, const std::string& failed_expected,
                              const std::string& failed, const std::string& other_expected,
                              const std::string& other, const std::size_t* asked)
{
    const Span failed_changed = first_changed_span(failed_expected, failed);
    const Span other_changed = first_changed_span(other_expected, other);
    struct Shown {
        std::size_t at, length;
        int index;
    };
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < test_case.hints.size(); ++i) {
        const Hint& hint = test_case.hints[i];
        if (!run_needs_hold(hint, asked)) {
            continue;
        }
        std::size_t at = shown_at(failed_changed, failed, hint);
        if (at == std::string::npos) {
            at = shown_at(other_changed, other, hint);
            if (at == std::string::npos) {
                continue;
            }
            at += failed.size() + 1;
        }
        shown.push_back({at, hint.wrong_text.size(), static_cast<int>(i)});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.at != b.at ? a.at < b.at : a.length > b.length;
    });
    std::vector<int> chosen;
    for (const Shown& one : shown) {
        chosen.push_back(one.index);
    }
    return chosen;
}

// Whether the program read all that was typed at it at the terminal: every
// keystroke was typed (the runner types only at a program that waits for
// input) and none of it was left unread. Where unread input cannot be told,
// the screen must go on past the last thing typed; a Ctrl-D shows nothing
// there, so some line must have been typed too.
bool read_all_typed(const Case& test_case, const TerminalRun& terminal)
{
    if (test_case.typing.empty() || terminal.typed < test_case.typing.size()) {
        return false;
    }
    if (terminal.unread_at_end >= 0) {
        return terminal.unread_at_end == 0;
    }
    bool typed_a_line = false;
    for (const Keystrokes& typed : test_case.typing) {
        typed_a_line = typed_a_line || !without(typed.keys, "\x04").empty();
    }
    const Keystrokes& last = test_case.typing.back();
    const std::string read = last.screen_before + without(last.keys, "\x04");
    return typed_a_line && terminal.screen.compare(0, read.size(), read) == 0;
}

// The kind of a run that did not end by itself, or that a signal ended:
// a kill is what ends a program at a limit, so a run stopped at a limit is
// told by that limit, never as a crash by the kill that stopped it. A
// program that writes without end meets the output limit on a quick system
// and the time limit on a slow one: both are told as the same mistake, so
// that the speed of the system cannot change the verdict.
bool judge_ending(const Case& test_case, const CaseRun& result, Verdict& verdict)
{
    const TerminalRun* terminal = result.terminal ? &*result.terminal : nullptr;
    const RunResult& pipe = result.pipe;
    const bool terminal_time = terminal != nullptr && terminal->time_limit;
    const bool terminal_output = terminal != nullptr && terminal->output_limit;
    const bool terminal_memory = terminal != nullptr && terminal->memory_limit;
    const bool terminal_processes = terminal != nullptr && terminal->process_limit;
    const bool at_a_limit = pipe.timed_out || pipe.hit_output_limit || pipe.hit_memory_limit ||
                            pipe.hit_process_limit || terminal_time || terminal_output ||
                            terminal_memory || terminal_processes;
    // Where abort() leaves an exit status, not a signal (Windows: 3), the
    // C++ runtime's own words tell that it ended the program.
    const std::string runtime_end = "terminate called after throwing";
    const bool pipe_aborted =
        pipe.signal != 0 ||
        (pipe.exit_code > 0 && pipe.errors.find(runtime_end) != std::string::npos);
    const bool terminal_aborted =
        terminal != nullptr &&
        (terminal->signal != 0 ||
         (terminal->exit_code > 0 && terminal->screen.find(runtime_end) != std::string::npos));
    const int terminal_signal = terminal != nullptr ? terminal->signal : 0;
    const int signal = pipe.signal != 0 ? pipe.signal : terminal_signal;
    const bool terminal_far =
        terminal != nullptr && writes_far_more(test_case.screen, terminal->screen);
    const bool pipe_far = writes_far_more(test_case.pipe_output, pipe.output);

    // A refusal of memory that the C++ runtime turned into std::bad_alloc
    // ends the program with an abort, and says so on its standard error.
    const std::string bad_alloc = "std::bad_alloc";
    const bool pipe_refused = pipe_aborted && pipe.errors.find(bad_alloc) != std::string::npos;
    const bool terminal_refused =
        terminal_aborted && terminal->screen.find(bad_alloc) != std::string::npos;
    if (pipe.hit_process_limit || terminal_processes) {
        verdict.kind = Kind::process_limit;
        verdict.run = terminal_processes ? Run::terminal : Run::pipe;
    }
    else if (pipe.hit_memory_limit || terminal_memory || pipe_refused || terminal_refused) {
        verdict.kind = Kind::memory_limit;
        verdict.refused_by_runtime = !pipe.hit_memory_limit && !terminal_memory;
        verdict.run = terminal_memory || (!pipe.hit_memory_limit && !pipe_refused) ? Run::terminal
                                                                                   : Run::pipe;
    }
    else if ((pipe_aborted || terminal_aborted) && !(at_a_limit && is_kill(signal))) {
        verdict.kind = Kind::crashed;
        verdict.signal = signal;
        verdict.run = pipe_aborted ? Run::pipe : Run::terminal;
        verdict.last_messages =
            last_lines(verdict.run == Run::pipe ? pipe.errors : terminal->screen);
    }
    else if (terminal_output || pipe.hit_output_limit) {
        verdict.kind = Kind::output_limit;
        verdict.run = terminal_output ? Run::terminal : Run::pipe;
    }
    else if ((terminal_time && terminal_far) || (pipe.timed_out && pipe_far)) {
        verdict.kind = Kind::output_limit;
        verdict.at_time_limit = true;
        verdict.run = terminal_time && terminal_far ? Run::terminal : Run::pipe;
    }
    else if (terminal_time || pipe.timed_out) {
        verdict.kind = Kind::time_limit;
        verdict.run = terminal_time ? Run::terminal : Run::pipe;
    }
    else if (terminal != nullptr && terminal->wanted_more_input) {
        verdict.kind = Kind::waits_for_input;
        verdict.run = Run::terminal;
    }
    else {
        return false;
    }
    return true;
}

// Sets `expected` and `actual` to the screen or the output of the verdict's run.
void compare_run(const Case& test_case, const CaseRun& result, Verdict& verdict)
{
    const bool terminal = verdict.run == Run::terminal && result.terminal;
    verdict.expected = terminal ? test_case.screen : test_case.pipe_output;
    verdict.actual = terminal ? result.terminal->screen : result.pipe.output;
}

} // namespace

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

Position first_difference(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> left = lines_of(expected);
    const std::vector<std::string> right = lines_of(actual);
    const std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string expected_line = i < left.size() ? left[i] : "";
        const std::string actual_line = i < right.size() ? right[i] : "";
        if (i < left.size() && i < right.size() && expected_line == actual_line) {
            continue;
        }
        std::size_t column = 0;
        while (column < expected_line.size() && column < actual_line.size() &&
               expected_line[column] == actual_line[column]) {
            ++column;
        }
        return {i + 1, column + 1};
    }
    return {};
}

Verdict judge(const Case& test_case, const CaseRun& result)
{
    Verdict verdict;
    const TerminalRun* terminal = result.terminal ? &*result.terminal : nullptr;
    verdict.refused_starts =
        std::max(result.pipe.refused_starts, terminal != nullptr ? terminal->refused_starts : 0);
    verdict.run = terminal != nullptr ? Run::terminal : Run::pipe;
    compare_run(test_case, result, verdict);

    if (judge_ending(test_case, result, verdict)) {
        compare_run(test_case, result, verdict);
    }
    else if (terminal != nullptr && terminal->waited_early &&
             terminal->screen_expected_when_waiting.compare(0, terminal->screen_when_waiting.size(),
                                                            terminal->screen_when_waiting) == 0 &&
             (result.pipe.output == test_case.pipe_output ||
              terminal->screen == test_case.screen)) {
        verdict.kind = Kind::prompt_not_shown;
        verdict.expected = terminal->screen_expected_when_waiting;
        verdict.actual = terminal->screen_when_waiting;
    }
    else if (verdict.actual != verdict.expected || result.pipe.output != test_case.pipe_output) {
        if (verdict.actual == verdict.expected) { // only the pipe's output differs
            verdict.run = Run::pipe;
            compare_run(test_case, result, verdict);
        }
        verdict.kind = difference_kind(verdict.expected, verdict.actual);
    }
    else if (result.pipe.exit_code != test_case.exit_status ||
             (terminal != nullptr && terminal->exit_code != test_case.exit_status)) {
        verdict.kind = Kind::exit_status;
        const bool pipe_differs = result.pipe.exit_code != test_case.exit_status;
        verdict.run = pipe_differs ? Run::pipe : Run::terminal;
        verdict.exit_code = pipe_differs ? result.pipe.exit_code : terminal->exit_code;
    }
    if (verdict.kind == Kind::passed) {
        return verdict;
    }

    const Position at = first_difference(verdict.expected, verdict.actual);
    verdict.line = at.line;
    verdict.column = at.column;
    const std::string no_screen;
    const std::string& screen = terminal != nullptr ? terminal->screen : no_screen;
    verdict.read_all_that_was_typed = terminal != nullptr && read_all_typed(test_case, *terminal);
    verdict.never_waited = terminal != nullptr && !test_case.typing.empty() &&
                           terminal->typed == 0 && !terminal->wanted_more_input;
    // A program that waits for more input at the terminal ends otherwise
    // through the pipe, where the input runs out: what that run shows then
    // (a read that failed) is no mistake of the terminal's, so its hints are
    // not taken.
    const bool other_run_counts = verdict.kind != Kind::waits_for_input;
    const std::string none;
    const std::size_t* asked = terminal != nullptr ? &terminal->typed : nullptr;
    verdict.hints = verdict.run == Run::terminal
                        ? chosen_hints(test_case, test_case.screen, screen,
                                       other_run_counts ? test_case.pipe_output : none,
                                       other_run_counts ? result.pipe.output : none, asked)
                        : chosen_hints(test_case, test_case.pipe_output, result.pipe.output,
                                       other_run_counts ? test_case.screen : none,
                                       other_run_counts ? screen : none, asked);
    verdict.hint = verdict.hints.empty() ? -1 : verdict.hints.front();
    return verdict;
}

} // namespace runner

#include "judge.hpp"

#include "terminal_session.hpp"

#include <algorithm>
#include <sstream>

namespace runner {

namespace {

// Where waiting for input is guessed from a quiet period, a wait before the
// expected screen is looked at again for this long before it is believed:
// a busy machine can take that long to start a program or show its prompt.
constexpr auto kSlowScreenQuiet = std::chrono::seconds(2);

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

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        line += c;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The kind, and a sentence, for two outputs that are not the same.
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

// Output this much longer than expected is far more than any slip of a
// line or two: a program that writes without end.
constexpr std::size_t kFarTooMuch = 4096;

bool writes_far_more(const std::string& expected, const std::string& actual)
{
    return actual.size() > expected.size() + kFarTooMuch;
}

// Whether `output` holds the text of a known mistake.
bool shows(const std::string& output, const Hint& hint)
{
    if (hint.at_the_end) {
        return output.size() >= hint.wrong_text.size() &&
               output.compare(output.size() - hint.wrong_text.size(), hint.wrong_text.size(),
                              hint.wrong_text) == 0;
    }
    return output.find(hint.wrong_text) != std::string::npos;
}

std::string default_hint(Kind kind)
{
    switch (kind) {
    case Kind::passed:
        return "";
    case Kind::wrong_output:
        return "Compare your line with the expected one at the first difference: the text, "
               "the numbers and their order must be exactly the same.";
    case Kind::whitespace:
        return "Only spaces or tabs differ: count the spaces inside your quoted texts "
               "(the dots above are spaces).";
    case Kind::missing_line_end:
        return "A line does not end: end it with std::endl (or \"\\n\"), as the expected "
               "screen does.";
    case Kind::prompt_not_shown:
        return "Your program waited for input before its question was on the screen. "
               "std::cin shows what std::cout has written only while the two are tied: "
               "remove std::cin.tie(nullptr), or write std::flush after the question.";
    case Kind::waits_for_input:
        return "Your program read more numbers than the case types. Check your loop's test "
               "and how many times your program reads.";
    case Kind::time_limit:
        return "Your program was still running, not waiting for input, when the time was up: "
               "a loop whose test never becomes false? Check that the loop's step changes the "
               "variable that its test looks at.";
    case Kind::output_limit:
        return "Your program wrote far more than the case expects: a loop that never ends?";
    case Kind::exit_status:
        return "The screen is right, but main returned another value: end main with "
               "return 0.";
    case Kind::crashed:
        return "Your program was stopped by the system before it finished: look for a "
               "division by zero or an array used past its end.";
    }
    return "";
}

} // namespace

std::string kind_name(Kind kind)
{
    switch (kind) {
    case Kind::passed:
        return "passed";
    case Kind::wrong_output:
        return "wrong-output";
    case Kind::whitespace:
        return "whitespace";
    case Kind::missing_line_end:
        return "missing-line-end";
    case Kind::prompt_not_shown:
        return "prompt-not-shown";
    case Kind::waits_for_input:
        return "waits-for-input";
    case Kind::time_limit:
        return "time-limit";
    case Kind::output_limit:
        return "output-limit";
    case Kind::exit_status:
        return "exit-status";
    case Kind::crashed:
        return "crashed";
    }
    return "";
}

Kind more_telling(Kind a, Kind b)
{
    const Kind order[] = {
        Kind::crashed,          Kind::time_limit,   Kind::output_limit,     Kind::waits_for_input,
        Kind::prompt_not_shown, Kind::wrong_output, Kind::missing_line_end, Kind::whitespace,
        Kind::exit_status,      Kind::passed};
    for (const Kind kind : order) {
        if (a == kind || b == kind) {
            return kind;
        }
    }
    return a;
}

std::string visible(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c == ' ') {
            shown += "\xC2\xB7"; // ·
        }
        else if (c == '\t') {
            shown += "\xE2\x86\x92"; // →
        }
        else if (c == '\n') {
            shown += "\xE2\x8F\x8E"; // ⏎
        }
        else if (c == '\r') {
            shown += "\\r";
        }
        else {
            shown += c;
        }
    }
    return shown;
}

bool can_type_at_terminal(const Case& run)
{
    for (const Keystrokes& keys : run.typing) {
        if (!TerminalSession::can_type(keys.keys)) {
            return false;
        }
    }
    return true;
}

CaseRun run_case(const std::vector<std::string>& command, const Case& run, const CaseLimits& limits,
                 bool at_terminal, const std::string& folder, bool pipe_on_fd3)
{
    std::vector<std::string> full = command;
    full.insert(full.end(), run.arguments.begin(), run.arguments.end());

    CaseRun result;
    RunOptions options;
    options.input = run.pipe_input;
    options.folder = folder;
    options.pipe_on_fd3 = pipe_on_fd3;
    options.limits.time = limits.time;
    options.limits.output_bytes = limits.output_bytes;
    options.limits.memory_bytes = limits.memory_bytes;
    result.pipe = run_program(full, options);
#if defined(_WIN32)
    // A Windows program writes each line end as "\r\n", the cases as "\n".
    result.pipe.output = crlf_to_lf(result.pipe.output);
#endif

    // A case whose keys this system's terminal cannot type runs through the pipe only.
    at_terminal = at_terminal && can_type_at_terminal(run);
    result.at_terminal = at_terminal;
    if (!at_terminal) {
        return result;
    }
    TerminalOptions terminal;
    terminal.time = limits.time;
    terminal.output_bytes = limits.output_bytes;
    terminal.memory_bytes = limits.memory_bytes;
    terminal.folder = folder;
    terminal.pipe_on_fd3 = pipe_on_fd3;
    TerminalSession session(full, terminal);
    using State = TerminalSession::State;
    State state = State::ended;
    std::size_t typed = 0;
    while (true) {
        state = session.wait_for_input_or_end();
        if (state != State::waiting_for_input) {
            break;
        }
        if (typed == run.typing.size()) {
            result.wanted_more_input = true;
            session.kill_program();
            break;
        }
        const Keystrokes& next = run.typing[typed];
        if (!result.waited_early && session.screen() != next.screen_before) {
            if (!TerminalSession::waiting_is_detected()) { // a guess: look again, for longer
                state = session.wait_for_input_or_end(kSlowScreenQuiet);
                if (state != State::waiting_for_input) {
                    break;
                }
            }
            if (session.screen() != next.screen_before) {
                result.waited_early = true;
                result.screen_when_waiting = session.screen();
                result.screen_expected_when_waiting = next.screen_before;
            }
        }
        session.type(next.keys);
        ++typed;
    }
    result.terminal_start_error = session.start_error();
    result.terminal_fd3_output = session.fd3_output();
    result.screen = session.screen();
    result.terminal_exit_code = session.exit_code();
    result.terminal_signal = session.signal();
    result.terminal_time_limit = state == State::time_limit;
    result.terminal_output_limit = state == State::output_limit;
    return result;
}

Verdict judge(const Case& run, const CaseRun& result)
{
    Verdict verdict;
    const int signal = result.pipe.signal != 0 ? result.pipe.signal : result.terminal_signal;
    // The terminal's screen when it was run, else what came through the pipe.
    verdict.on_screen = result.at_terminal;
    verdict.expected = result.at_terminal ? run.screen : run.pipe_output;
    verdict.actual = result.at_terminal ? result.screen : result.pipe.output;

    const bool time_limit = result.terminal_time_limit || result.pipe.timed_out;
    const bool output_limit = result.terminal_output_limit || result.pipe.hit_output_limit;
    // A program that writes without end meets the output limit on a quick
    // system and the time limit on a slow one: both are told as the same
    // mistake, so that the speed of the system cannot change the verdict.
    const bool wrote_far_too_much = writes_far_more(run.screen, result.screen) ||
                                    writes_far_more(run.pipe_output, result.pipe.output);

    // A kill is what ends a program at a limit: a run stopped at a limit is
    // told by that limit, never as a crash by the kill that stopped it.
    if (signal != 0 && !((time_limit || output_limit) && is_kill(signal))) {
        verdict.kind = Kind::crashed;
        verdict.why = "It crashed: the system ended it with " + signal_name(signal) + ".";
    }
    else if (output_limit || (time_limit && wrote_far_too_much)) {
        verdict.kind = Kind::output_limit;
        verdict.why = output_limit ? "It wrote more than the output limit, and was stopped."
                                   : "It was still writing, far more than the case expects, "
                                     "when the time was up, and was stopped.";
    }
    else if (time_limit) {
        verdict.kind = Kind::time_limit;
        verdict.why = result.terminal_time_limit
                          ? "It was still running at the time limit, and it was not waiting "
                            "for input."
                          : "Through a pipe it was still running at the time limit.";
    }
    else if (result.wanted_more_input) {
        verdict.kind = Kind::waits_for_input;
        verdict.why = "It waited for more input after everything that the case types.";
    }
    else if (result.waited_early &&
             result.screen_expected_when_waiting.compare(0, result.screen_when_waiting.size(),
                                                         result.screen_when_waiting) == 0 &&
             (result.pipe.output == run.pipe_output || result.screen == run.screen)) {
        verdict.kind = Kind::prompt_not_shown;
        verdict.why = "It waited for input before its prompt was on the screen: the prompt was "
                      "written but never shown (flushed) before the read.";
        verdict.expected = result.screen_expected_when_waiting;
        verdict.actual = result.screen_when_waiting;
    }
    else if (verdict.actual != verdict.expected || result.pipe.output != run.pipe_output) {
        if (verdict.actual == verdict.expected) { // only the pipe's output differs
            verdict.on_screen = false;
            verdict.expected = run.pipe_output;
            verdict.actual = result.pipe.output;
        }
        verdict.kind = difference_kind(verdict.expected, verdict.actual);
        verdict.why = verdict.on_screen ? "Its screen differs from the expected screen."
                                        : "What it wrote through a pipe differs from the "
                                          "expected output.";
    }
    else if (result.pipe.exit_code != run.exit_status ||
             (result.at_terminal && result.terminal_exit_code != run.exit_status)) {
        verdict.kind = Kind::exit_status;
        const int code = result.pipe.exit_code != run.exit_status ? result.pipe.exit_code
                                                                  : result.terminal_exit_code;
        verdict.why = "It exited with status " + std::to_string(code) + ", not " +
                      std::to_string(run.exit_status) + ".";
    }
    if (verdict.kind == Kind::passed) {
        return verdict;
    }
    for (const Hint& hint : run.hints) {
        if (shows(result.pipe.output, hint) || shows(result.screen, hint)) {
            verdict.hint = hint.advice;
            return verdict;
        }
    }
    verdict.hint = default_hint(verdict.kind);
    return verdict;
}

std::string explain(const Case& run, const Verdict& verdict, bool colour)
{
    const std::string red = colour ? "\x1b[31m" : "";
    const std::string green = colour ? "\x1b[32m" : "";
    const std::string bold = colour ? "\x1b[1m" : "";
    const std::string plain = colour ? "\x1b[0m" : "";
    std::ostringstream out;
    out << verdict.why << "\n";

    // What the case types, as the learner would type it.
    std::string typed;
    for (const Keystrokes& keys : run.typing) {
        std::string shown = keys.keys;
        std::string::size_type at = 0;
        while ((at = shown.find('\x04')) != std::string::npos) {
            shown.replace(at, 1, "Ctrl-D");
        }
        typed += (typed.empty() ? "" : " ") + visible(shown);
    }
    out << "  typed: " << (typed.empty() ? "nothing" : typed) << "\n";

    const std::vector<std::string> expected = lines_of(verdict.expected);
    const std::vector<std::string> actual = lines_of(verdict.actual);
    const std::string left_title = verdict.on_screen ? "expected screen" : "expected output";
    std::size_t width = left_title.size();
    for (const std::string& line : expected) {
        width = std::max(width, line.size());
    }
    width += 2;
    const std::string right_title = verdict.on_screen ? "your screen" : "your output";
    out << "  " << bold << left_title
        << std::string(width - std::min(width, left_title.size()), ' ') << "| " << right_title
        << plain << "\n";
    std::size_t first_difference = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string left = i < expected.size() ? expected[i] : "";
        std::string right = i < actual.size() ? actual[i] : "";
        const bool same = i < expected.size() && i < actual.size() && left == right;
        if (!same && first_difference > i) {
            first_difference = i;
        }
        auto strip = [](std::string line) {
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            return line;
        };
        left = strip(left);
        right = strip(right);
        out << (same ? "  " : red + "! " + plain) << left
            << std::string(width - std::min(width, left.size()), ' ') << "| " << right << "\n";
    }

    if (first_difference < std::max(expected.size(), actual.size())) {
        const std::string left =
            first_difference < expected.size() ? expected[first_difference] : "";
        const std::string right = first_difference < actual.size() ? actual[first_difference] : "";
        std::size_t column = 0;
        while (column < left.size() && column < right.size() && left[column] == right[column]) {
            ++column;
        }
        out << "  first difference: line " << first_difference + 1 << ", column " << column + 1
            << "\n";
        out << "    expected: " << green << visible(left.empty() ? "(nothing)" : left) << plain
            << "\n";
        out << "    yours:    " << red << visible(right.empty() ? "(nothing)" : right) << plain
            << "\n";
        // Each visible mark stands for one character, so the caret sits under the column.
        out << "              " << std::string(column, ' ') << "^\n";
        out << "    (\xC2\xB7 is a space, \xE2\x86\x92 a tab, \xE2\x8F\x8E a line end)\n";
    }
    if (!verdict.hint.empty()) {
        out << "  " << bold << "hint:" << plain << " " << verdict.hint << "\n";
    }
    return out.str();
}

} // namespace runner

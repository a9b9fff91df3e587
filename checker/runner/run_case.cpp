#include "run_case.hpp"

#include "terminal_session.hpp"

namespace runner {

namespace {

// Where waiting for input is guessed from a quiet period, a wait that an
// answer does not yet believe is looked at again for this long: a busy
// machine can take that long to start a program, show its prompt or answer.
constexpr auto kSlowScreenQuiet = std::chrono::seconds(2);

RunResult run_through_pipe(const std::vector<std::string>& command, const Case& test_case,
                           const StartOptions& start)
{
    RunOptions options;
    static_cast<StartOptions&>(options) = start;
    options.input = test_case.pipe_input;
    RunResult result = run_program(command, options);
#if defined(_WIN32)
    // A Windows program writes each line end as "\r\n", the cases as "\n".
    result.output = crlf_to_lf(result.output);
#endif
    return result;
}

// The answers of a case: each of its lines in turn, then the end of the
// input. A wait after its last line, or before the screen the case shows
// at that point, is believed before it counts; the first wait before that
// screen is kept in `early` (its waited_early and the two screens).
NextInput case_lines(const Case& test_case, TerminalRun& early)
{
    return [&test_case, &early](const Wait& wait) {
        if (wait.typed == test_case.typing.size()) {
            return wait.believed ? Answer::end() : Answer::look_again();
        }
        const Keystrokes& next = test_case.typing[wait.typed];
        if (!early.waited_early && wait.screen != next.screen_before) {
            if (!wait.believed) {
                return Answer::look_again();
            }
            early.waited_early = true;
            early.screen_when_waiting = wait.screen;
            early.screen_expected_when_waiting = next.screen_before;
        }
        return Answer::type(next.keys);
    };
}

// Sets in `run` how a terminal session ended, `state` being what its last
// wait gave: its screen, exit status, signal and limits (not its waits).
void take_end(TerminalRun& run, const TerminalSession& session, TerminalSession::State state)
{
    using State = TerminalSession::State;
    run.start_error = session.start_error();
    run.fd3_output = session.fd3_output();
    run.screen = session.screen();
    run.exit_code = session.exit_code();
    run.signal = session.signal();
    run.time_limit = state == State::time_limit;
    run.output_limit = state == State::output_limit;
    run.memory_limit = state == State::memory_limit;
    run.process_limit = state == State::process_limit;
    run.unread_at_end = session.unread_input();
}

} // namespace

TerminalRun run_at_terminal(const std::vector<std::string>& command, const StartOptions& start,
                            const NextInput& next_input)
{
    TerminalRun result;
    TerminalOptions options;
    static_cast<StartOptions&>(options) = start;
    TerminalSession session(command, options);
    using State = TerminalSession::State;
    State state = State::ended;
    Wait wait;
    while ((state = session.wait_for_input_or_end()) == State::waiting_for_input) {
        wait.screen = session.screen();
        wait.believed = TerminalSession::waiting_is_detected();
        Answer answer = next_input(wait);
        if (answer.kind == Answer::Kind::look_again && !wait.believed) {
            state = session.wait_for_input_or_end(kSlowScreenQuiet);
            if (state != State::waiting_for_input) {
                break;
            }
            wait.screen = session.screen();
            wait.believed = true;
            answer = next_input(wait);
        }
        if (answer.kind != Answer::Kind::keys) {
            result.wanted_more_input = answer.kind == Answer::Kind::end;
            session.kill_program();
            break;
        }
        session.type(answer.keys);
        ++wait.typed;
    }
    take_end(result, session, state);
    result.typed = wait.typed;
    return result;
}

bool can_type_at_terminal(const Case& test_case)
{
    for (const Keystrokes& keys : test_case.typing) {
        if (!TerminalSession::can_type(keys.keys)) {
            return false;
        }
    }
    return true;
}

Limits case_limits()
{
    Limits limits;
    limits.time = std::chrono::seconds(5);
    limits.output_bytes = 64 << 10;
    return limits;
}

StartOptions with_limits(const Limits& limits)
{
    StartOptions start;
    start.limits = limits;
    return start;
}

CaseRun run_case(const std::vector<std::string>& command, const Case& test_case,
                 const StartOptions& start, bool at_terminal)
{
    std::vector<std::string> full = command;
    full.insert(full.end(), test_case.arguments.begin(), test_case.arguments.end());

    CaseRun result;
    result.pipe = run_through_pipe(full, test_case, start);
    // A case whose keys this system's terminal cannot type runs through the pipe only.
    if (at_terminal && can_type_at_terminal(test_case)) {
        TerminalRun early;
        result.terminal = run_at_terminal(full, start, case_lines(test_case, early));
        result.terminal->waited_early = early.waited_early;
        result.terminal->screen_when_waiting = std::move(early.screen_when_waiting);
        result.terminal->screen_expected_when_waiting =
            std::move(early.screen_expected_when_waiting);
    }
    return result;
}

} // namespace runner

#include "run_case.hpp"

#include "terminal_session.hpp"

namespace runner {

namespace {

// Where waiting for input is guessed from a quiet period, a wait before the
// expected screen, or after the last line typed, is looked at again for
// this long before it is believed: a busy machine can take that long to
// start a program, show its prompt or answer.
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

// Types each of the case's lines once the program waits for it, and watches
// for a wait that comes before the screen the case shows at that point.
TerminalRun run_at_terminal(const std::vector<std::string>& command, const Case& test_case,
                            const StartOptions& start)
{
    TerminalRun result;
    TerminalOptions options;
    static_cast<StartOptions&>(options) = start;
    TerminalSession session(command, options);
    using State = TerminalSession::State;
    State state = State::ended;
    std::size_t typed = 0;
    // A wait that is only guessed is looked at again, for longer, before it
    // is believed; false when the program ended or met a limit meanwhile.
    auto still_waiting = [&session, &state] {
        if (TerminalSession::waiting_is_detected()) {
            return true;
        }
        state = session.wait_for_input_or_end(kSlowScreenQuiet);
        return state == State::waiting_for_input;
    };
    while (true) {
        state = session.wait_for_input_or_end();
        if (state != State::waiting_for_input) {
            break;
        }
        if (typed == test_case.typing.size()) {
            if (!still_waiting()) {
                break;
            }
            result.wanted_more_input = true;
            session.kill_program();
            break;
        }
        const Keystrokes& next = test_case.typing[typed];
        if (!result.waited_early && session.screen() != next.screen_before) {
            if (!still_waiting()) {
                break;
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
    take_end(result, session, state);
    result.typed = typed;
    return result;
}

} // namespace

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
        result.terminal = run_at_terminal(full, test_case, start);
    }
    return result;
}

} // namespace runner

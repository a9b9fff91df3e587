// Runs a program against a case the two ways a learner's program meets
// input: through a pipe, and at a terminal where each line is typed only
// once the program waits for it.
#pragma once

#include "case_file.hpp"
#include "limits.hpp"
#include "run_program.hpp"
#include "run_result.hpp"
#include "terminal_session.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// What the terminal loop knows each time the program waits for input.
struct Wait {
    std::string screen;    // everything the terminal has shown so far
    std::size_t typed = 0; // how many times keys were typed so far
    // True where waiting was read off the system, or where a wait guessed
    // from a quiet period was looked at again for longer (Answer::look_again).
    bool believed = false;
};

// What to do at a wait.
struct Answer {
    enum class Kind {
        keys,       // type `keys`
        look_again, // a wait not yet believed: look at it again for longer, then ask again
        end,        // the input has ended: a program still waiting wants more than it was given
        stop,       // end the program, wanting nothing more of it
    };
    Kind kind = Kind::stop;
    std::string keys;

    static Answer type(std::string keys)
    {
        return {Kind::keys, std::move(keys)};
    }
    static Answer look_again()
    {
        return {Kind::look_again, {}};
    }
    static Answer end()
    {
        return {Kind::end, {}};
    }
    static Answer stop()
    {
        return {Kind::stop, {}};
    }
};

// Gives the answer at each wait.
using NextInput = std::function<Answer(const Wait&)>;

// The one terminal loop: runs `command` at a terminal, started as `start`
// says, asking `next_input` at each wait for input what to type, until the
// program ends, meets a limit, or is ended by an answer (Answer::end sets
// wanted_more_input; a look_again at a wait already believed is a stop).
// Sets `typed`; waited_early is left to the answers' owner.
TerminalRun run_at_terminal(const std::vector<std::string>& command, const StartOptions& start,
                            const NextInput& next_input);

// True when this system's terminal can type every key of the case as the
// case means it (TerminalSession::can_type).
bool can_type_at_terminal(const Case& test_case);

// Runs `command` (the program, without the case's arguments) through a pipe
// and, unless `at_terminal` is false or the case's keys cannot be typed at
// this system's terminal, at a terminal (run_at_terminal, typing each of
// the case's lines in turn), each started as `start` says.
CaseRun run_case(const std::vector<std::string>& command, const Case& test_case,
                 const StartOptions& start, bool at_terminal);

// `limits` as the whole of how a case's runs are started.
StartOptions with_limits(const Limits& limits);

// The limits a case is run with unless told otherwise: a case writes a
// screen or two, so far less output than a run in general may.
Limits case_limits();

} // namespace runner

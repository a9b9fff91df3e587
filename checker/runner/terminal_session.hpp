// Runs a program on a pseudo-terminal, the way a user at a console sees it:
// what the program writes and the echo of what is typed both land on one
// screen, and each line is typed only once the program waits for it.
#pragma once

#include "limits.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace runner {

// The time limit is for the whole session, less the time from each wait
// for input told until the next typing (a person may take long to type);
// where waiting is told by a quiet period, the quiet periods that were taken
// as waiting do not count either.
struct TerminalOptions : StartOptions {};

class TerminalSession {
  public:
    // Starts `command`: the program's path, then its arguments. A program
    // that cannot be started is a session that has ended already: see
    // start_error().
    explicit TerminalSession(const std::vector<std::string>& command,
                             const TerminalOptions& options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    enum class State {
        waiting_for_input, // it has read everything typed so far and waits for more
        ended,             // it has exited (or was ended by a signal)
        time_limit,        // still running at the time limit, not waiting for input
        output_limit,      // it wrote more than the output limit
        memory_limit,      // its processes held more memory than the limit for them all
        process_limit,     // it had more processes (on Linux threads too) at once than the limit
    };

    // Waits until the program waits for input or ends. On Linux, "waits for
    // input" is read off /proc: the program is blocked reading its standard
    // input and nothing typed is left unread. Elsewhere it is a quiet
    // period: nothing written for 300 ms and nothing typed left unread (on
    // Windows: nothing written or typed for 300 ms). Where it is a quiet
    // period, `quiet` makes it at least that long.
    State wait_for_input_or_end(std::chrono::milliseconds quiet = {});

    // Types `keys` as they are: "\n" is Enter, "\x04" is Ctrl-D.
    void type(const std::string& keys);

    // Ends the program (and everything it started) now.
    void kill_program();

    // Everything the terminal has shown so far, with line ends as "\n".
    std::string screen() const;

    // How it ended, once wait_for_input_or_end() has returned State::ended.
    int exit_code() const;
    int signal() const; // the signal (Windows: the exception code) that ended it, or 0

    // Empty when the program started; else why it could not, as "cannot
    // start <path>: <reason>". Then wait_for_input_or_end() returns
    // State::ended at once, exit_code() is -1 and nothing is on the screen.
    std::string start_error() const;

    // How many of the bytes typed so far the program has not read (an
    // end of input, Ctrl-D, counts none); -1 where this system cannot tell.
    long long unread_input() const;

    // What the program wrote on descriptor 3 (pipe_on_fd3), once it has ended.
    std::string fd3_output() const;

    // True when waiting for input is read off the system, not guessed from a
    // quiet period.
    static bool waiting_is_detected();

    // False for keys that this system's terminal cannot type as a case
    // means them: a Windows console has no Ctrl-D ("\x04"), ends its input
    // with Ctrl-Z and Enter, which it shows as "^Z", and may echo a tab as
    // "^I".
    static bool can_type(const std::string& keys);

    // Empty when this system can run a program at a terminal; otherwise why
    // it cannot, in one sentence. The constructor then throws.
    static std::string unavailable_reason();

  private:
    struct Platform; // what each system keeps for one session
    std::unique_ptr<Platform> platform_;
};

} // namespace runner

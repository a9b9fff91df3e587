// Runs a built program on a pseudo-terminal, the way a user at a console
// sees it: what the program writes and the echo of what is typed both land on
// one screen.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class TerminalSession {
  public:
    // Starts `command`: the program's path, then its arguments.
    explicit TerminalSession(const std::vector<std::string>& command,
                             std::chrono::milliseconds time_limit = std::chrono::seconds(10));
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Waits until the screen ends with `text`, that is until the program has
    // written it and then nothing more. False when the time limit runs out.
    bool wait_for(const std::string& text);

    // Types `line` and presses Enter.
    void type_line(const std::string& line);

    // Waits for the program to end. False when the time limit runs out; the
    // program is then killed.
    bool wait_for_exit();

    // Everything the terminal has shown so far, with line ends as "\n".
    std::string screen() const;

    // The exit status, once wait_for_exit() has returned true; -1 otherwise.
    int exit_code() const
    {
        return exit_code_;
    }

  private:
    // Reads what arrives before `deadline`; false once the program has
    // closed the terminal.
    bool read_some(std::chrono::steady_clock::time_point deadline);

    std::chrono::milliseconds time_limit_;
    pid_t pid_ = -1;
    int terminal_ = -1;
    bool closed_ = false;
    int exit_code_ = -1;
    std::string raw_;
};

} // namespace testing_support

// TerminalSession on Windows: not there yet. Windows' pseudo console
// (ConPTY) could give one, but it is not wired in: tried under wine 8, a
// program started on one saw the end of its input at its first read, so
// nothing here could check it. Until then every check on Windows is made
// through a pipe, and whoever asks is told why.
#include "terminal_session.hpp"

#include <stdexcept>

namespace runner {

struct TerminalSession::Platform {};

std::string TerminalSession::unavailable_reason()
{
    return "On Windows there is no terminal run yet, so each program is checked through a pipe "
           "only: a prompt that is never shown, or a program that waits for more input than "
           "the case types, is not told apart there.";
}

bool TerminalSession::waiting_is_detected()
{
    return false;
}

TerminalSession::TerminalSession(const std::vector<std::string>&, const TerminalOptions&)
{
    throw std::runtime_error(unavailable_reason());
}

TerminalSession::~TerminalSession() = default;

TerminalSession::State TerminalSession::wait_for_input_or_end()
{
    return State::ended;
}

void TerminalSession::type(const std::string&) {}

void TerminalSession::kill_program() {}

std::string TerminalSession::screen() const
{
    return "";
}

int TerminalSession::exit_code() const
{
    return -1;
}

int TerminalSession::signal() const
{
    return 0;
}

} // namespace runner

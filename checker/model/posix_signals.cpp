// signals.hpp on POSIX systems: a signal by its name.
#include "signals.hpp"

#include <csignal>
#include <string>

namespace runner {

// Matches the platform's own constants, because the numbers differ between systems: SIGBUS is 7 on
// x86 Linux and 10 on macOS.
std::string signal_id(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGKILL:
        return "SIGKILL";
    case SIGPIPE:
        return "SIGPIPE";
    case SIGXFSZ:
        return "SIGXFSZ";
    case SIGXCPU:
        return "SIGXCPU";
    default:
        // A signal with no case above keeps its number: SIGTERM, 15, gives "signal 15".
        return "signal " + std::to_string(signal);
    }
}

bool is_kill(int signal)
{
    return signal == SIGKILL;
}

} // namespace runner

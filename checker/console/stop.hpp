// What lessoncheck does when it is told to stop (Ctrl-C, or SIGTERM from a
// service manager): the signals are caught, and a function of its own runs,
// on a thread of its own, once.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lessoncheck {

class StopSignals {
  public:
    // From now until this is destroyed, the first SIGINT or SIGTERM (on
    // Windows: Ctrl-C, Ctrl-Break or the console closing) calls `on_stop`
    // with the signal's number.
    explicit StopSignals(std::function<void(int)> on_stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

// "SIGINT" or "SIGTERM".
std::string stop_signal_name(int signal);

// The exit status after a stop by `signal`, as a shell gives it: 128 + its
// number (130 for SIGINT, 143 for SIGTERM).
inline int stop_exit_status(int signal)
{
    return 128 + signal;
}

} // namespace lessoncheck

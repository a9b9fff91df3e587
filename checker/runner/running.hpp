// The programs that the runner is running now, so that end_all_runs can end
// them all at once; shared by both sides of the runner, and not part of its
// interface.
#pragma once

#include <functional>

namespace runner {

// Throws when end_all_runs has been called: no program may start then.
// Call it under the start lock.
void refuse_start_once_ended();

// Held for as long as one program runs. Make it under the start lock, right
// after the program has started: `end` must end the program and all that
// it started.
class Running {
  public:
    // `pid`: the program's process id, where the system has one (0: none).
    Running(std::function<void()> end, long pid = 0);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    unsigned long id_;
};

// True when `pid` is a program that some thread is running now.
bool is_running(long pid);

} // namespace runner

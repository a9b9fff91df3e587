/*
 * Runs work that a signal can cut short, and settles how many threads to check on.
 */
#include "stopping.hpp"

#include "check_class.hpp"
#include "run_program.hpp"
#include "stop.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace lessoncheck {

int run_until_stopped(const std::function<void()>& work)
{
    std::atomic<int> stopped_by{0};
    {
        // The inner block destroys `signals` before `stopped_by`, which its handler writes to, is
        // read.
        const StopSignals signals([&stopped_by](int signal) {
            stopped_by = signal;
            runner::end_all_runs();
        });
        work();
    }
    return stopped_by;
}

unsigned job_count(unsigned asked)
{
    return asked > 0 ? asked : available_processors();
}

} // namespace lessoncheck

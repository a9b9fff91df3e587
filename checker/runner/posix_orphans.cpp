#include "posix_orphans.hpp"

#include "posix_processes.hpp"

#include "run_program.hpp"
#include "running.hpp"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace runner {

namespace {

// This process's children, from each of its threads' list in /proc.
std::vector<pid_t> children()
{
    std::vector<pid_t> found;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::istringstream listed(
            file_start(std::string("/proc/self/task/") + entry->d_name + "/children"));
        long child = 0;
        while (listed >> child) {
            found.push_back(static_cast<pid_t>(child));
        }
    }
    closedir(tasks);
    return found;
}

} // namespace

void adopt_orphans()
{
#if defined(__linux__)
    static const bool adopted = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    static_cast<void>(adopted); // where it fails, orphans go to the system as before
#endif
}

void end_orphans()
{
#if defined(__linux__)
    // Under the start lock: every child that is not an orphan is then a
    // registered run, none half started.
    const std::lock_guard<std::mutex> starting(start_mutex());
    // An orphan may start another before it is ended: look again, a few times.
    for (int round = 0; round < 8; ++round) {
        bool ended_one = false;
        for (const pid_t child : children()) {
            if (is_running(child)) {
                continue;
            }
            kill(-child, SIGKILL); // a daemon leads a process group of its own
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            ended_one = true;
        }
        if (!ended_one) {
            return;
        }
    }
#endif
}

} // namespace runner

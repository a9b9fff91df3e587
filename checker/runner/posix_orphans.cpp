#include "posix_orphans.hpp"

#include "posix_processes.hpp"

#include "run_program.hpp"
#include "running.hpp"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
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

namespace {

// The orphans that some thread has ended and is reaping now, outside the
// start lock: no other thread may signal them, since once reaped their
// ids may be another process's.
std::mutex& reaping_mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<pid_t>& being_reaped()
{
    static std::set<pid_t> pids;
    return pids;
}

// True when some child is neither a program being run now nor an orphan
// that another thread is reaping: an orphan, or a program whose start is
// not yet done.
bool unclaimed_child()
{
    for (const pid_t child : children()) {
        const std::lock_guard<std::mutex> lock(reaping_mutex());
        if (!is_running(child) && being_reaped().count(child) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void end_orphans()
{
#if defined(__linux__)
    // An orphan may start another before it is ended: look again, a few times.
    for (int round = 0; round < 8; ++round) {
        // A first look without the start lock, which every start needs: most
        // runs leave no orphan to end.
        if (!unclaimed_child()) {
            return;
        }
        std::vector<pid_t> ended;
        {
            // Under the start lock: every child that is not an orphan is then
            // a registered run, none half started.
            const std::lock_guard<std::mutex> starting(start_mutex());
            for (const pid_t child : children()) {
                const std::lock_guard<std::mutex> lock(reaping_mutex());
                if (is_running(child) || !being_reaped().insert(child).second) {
                    continue;
                }
                kill(-child, SIGKILL); // a daemon leads a process group of its own
                kill(child, SIGKILL);
                ended.push_back(child);
            }
        }
        // Reaped outside the lock: a sandbox's own process can take a few
        // milliseconds to end, and every start would wait for it.
        for (const pid_t child : ended) {
            waitpid(child, nullptr, 0);
            const std::lock_guard<std::mutex> lock(reaping_mutex());
            being_reaped().erase(child);
        }
        if (ended.empty()) {
            return;
        }
    }
#endif
}

} // namespace runner

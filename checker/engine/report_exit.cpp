// report-exit PROCESSES TASKS PROGRAM: runs PROGRAM, inside the sandbox,
// under the filter of program_filter.hpp with PROCESSES processes and at
// most TASKS processes and threads at once (0: no bound), and writes on
// descriptor 3 that it started ("started"), then how PROGRAM ended:
// "exited N", "signal N", or "cannot start: REASON". bubblewrap passes on
// a signal N as exit status 128 + N, so without this a program that
// returns 139 could not be told from one that crashed with SIGSEGV.
// PROGRAM never sees descriptor 3, and cannot take it from report-exit.
#include "program_filter.hpp"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kReport = 3;

void report(const std::string& line)
{
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = write(kReport, text.data() + written, text.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return; // nobody reads the report: the run still ends as it would
        }
        written += static_cast<std::size_t>(now);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Not to be traced, nor its descriptors read through /proc or taken
    // with pidfd_getfd, by the program, which runs as the same user.
    const bool hidden = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    report("started");
    if (!hidden) {
        report(std::string("cannot start: ") + std::strerror(errno));
        return 127;
    }
    char* end = nullptr;
    const unsigned long processes = argc < 4 ? 0 : std::strtoul(argv[1], &end, 10);
    char* tasks_end = nullptr;
    const unsigned long tasks = argc < 4 ? 0 : std::strtoul(argv[2], &tasks_end, 10);
    if (processes == 0 || *end != '\0' || *tasks_end != '\0') {
        report("cannot start: report-exit was given no number of processes, tasks and program");
        return 127;
    }
    const pid_t child = fork();
    if (child < 0) {
        report(std::string("cannot start: ") + std::strerror(errno));
        return 127;
    }
    if (child == 0) {
        // The program must not see the report: it closes as the program starts.
        fcntl(kReport, F_SETFD, FD_CLOEXEC);
        // The box's user namespace counts its own tasks alone (report-exit
        // and the program's), so the system holds the bound for any user.
        const rlimit bound = {tasks + 1, tasks + 1};
        if ((tasks > 0 && setrlimit(RLIMIT_NPROC, &bound) != 0) ||
            !runner::confine_program(processes)) {
            report(std::string("cannot start: ") + std::strerror(errno));
            _exit(127);
        }
        execv(argv[3], argv + 3);
        report(std::string("cannot start: ") + std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended < 0) {
        return 127; // no report: lessoncheck then reads bubblewrap's exit status alone
    }
    if (WIFSIGNALED(status)) {
        report("signal " + std::to_string(WTERMSIG(status)));
        return 128 + WTERMSIG(status);
    }
    report("exited " + std::to_string(WEXITSTATUS(status)));
    return WEXITSTATUS(status);
}

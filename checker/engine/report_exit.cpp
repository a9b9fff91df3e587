// report-exit PROCESSES TASKS PROGRAM: runs PROGRAM, inside the sandbox,
// under the filter of program_filter.hpp with PROCESSES processes and at
// most TASKS processes and threads at once (0: no bound), and writes on
// descriptor 3 that it started ("started"), then how PROGRAM ended:
// "exited N", "signal N", or "cannot start: REASON", after lines "refused
// starts N" where it refused N starts of another process so far (with one
// process, each fork, vfork or clone of one waits for report-exit's
// answer, EAGAIN, where the system has seccomp user notifications). bubblewrap passes on
// a signal N as exit status 128 + N, so without this a program that
// returns 139 could not be told from one that crashed with SIGSEGV.
// PROGRAM never sees descriptor 3, and cannot take it from report-exit.
#include "program_filter.hpp"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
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

// In the child: hands its filter's listener (or none, -1) to report-exit
// over `channel`, then closes it, so that the program never holds it.
void send_listener(int channel, int listener)
{
    char byte = 0;
    iovec data = {&byte, 1};
    alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (listener >= 0) {
        message.msg_control = room;
        message.msg_controllen = sizeof room;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &listener, sizeof(int));
    }
    while (sendmsg(channel, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    if (listener >= 0) {
        close(listener);
    }
    close(channel);
}

// What send_listener sent: the listener, or -1 when there was none (the
// child ended, or started the program, without one).
int receive_listener(int channel)
{
    char byte = 0;
    iovec data = {&byte, 1};
    alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = room;
    message.msg_controllen = sizeof room;
    ssize_t got = 0;
    while ((got = recvmsg(channel, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    close(channel);
    const cmsghdr* header = got > 0 ? CMSG_FIRSTHDR(&message) : nullptr;
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) {
        return -1;
    }
    int listener = -1;
    std::memcpy(&listener, CMSG_DATA(header), sizeof(int));
    return listener;
}

// Whether a user namespace counts RLIMIT_NPROC for its own tasks alone:
// from Linux 5.14 on; before, all of the user's processes count.
bool namespace_counts_own_tasks()
{
    utsname system = {};
    unsigned long major = 0;
    unsigned long minor = 0;
    return uname(&system) == 0 && std::sscanf(system.release, "%lu.%lu", &major, &minor) == 2 &&
           (major > 5 || (major == 5 && minor >= 14));
}

bool has_ended(pid_t child)
{
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child;
}

// Until the program `child` has ended, refuses each start of another
// process that its filter asks `listener` about; how many it refused. The
// listener is closed then: a start asked of it later is refused (ENOSYS)
// by the system, and never waits.
unsigned long answer_until_ended(pid_t child, int listener)
{
    unsigned long refused = 0;
    if (listener < 0) {
        return refused;
    }
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    for (;;) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {process, POLLIN, 0}};
        // Without a pidfd (before Linux 5.3) its end is looked for every 10 ms.
        const int ready = poll(watched, process >= 0 ? 2 : 1, process >= 0 ? -1 : 10);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if ((watched[0].revents & POLLIN) != 0 && runner::answer_refused_start(listener)) {
            ++refused;
            // Told as it grows too (1, 2, 4, ...), for a run that is
            // stopped at a limit before it could be told at the end.
            if ((refused & (refused - 1)) == 0) {
                report("refused starts " + std::to_string(refused));
            }
        }
        if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
            (process >= 0 ? (watched[1].revents & POLLIN) != 0 : has_ended(child))) {
            break;
        }
    }
    close(listener);
    if (process >= 0) {
        close(process);
    }
    return refused;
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
    // The child's filter's listener comes to report-exit on this.
    int channel[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) {
        report(std::string("cannot start: ") + std::strerror(errno));
        return 127;
    }
    const pid_t child = fork();
    if (child < 0) {
        report(std::string("cannot start: ") + std::strerror(errno));
        return 127;
    }
    if (child == 0) {
        close(channel[0]);
        // The program must not see the report: it closes as the program starts.
        fcntl(kReport, F_SETFD, FD_CLOEXEC);
        // The box's user namespace counts its own tasks alone (report-exit
        // and the program's), so the system holds the bound for any user.
        const rlimit bound = {tasks + 1, tasks + 1};
        int listener = -1;
        if ((tasks > 0 && namespace_counts_own_tasks() && setrlimit(RLIMIT_NPROC, &bound) != 0) ||
            !runner::confine_program(processes, &listener)) {
            report(std::string("cannot start: ") + std::strerror(errno));
            _exit(127);
        }
        send_listener(channel[1], listener);
        execv(argv[3], argv + 3);
        report(std::string("cannot start: ") + std::strerror(errno));
        _exit(127);
    }
    close(channel[1]);
    const unsigned long refused = answer_until_ended(child, receive_listener(channel[0]));
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended < 0) {
        return 127; // no report: lessoncheck then reads bubblewrap's exit status alone
    }
    if (refused > 0) {
        report("refused starts " + std::to_string(refused));
    }
    if (WIFSIGNALED(status)) {
        report("signal " + std::to_string(WTERMSIG(status)));
        return 128 + WTERMSIG(status);
    }
    report("exited " + std::to_string(WEXITSTATUS(status)));
    return WEXITSTATUS(status);
}

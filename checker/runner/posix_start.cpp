#include "posix_start.hpp"

#include "program_filter.hpp"
#include "run_program.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace runner {

namespace {

// In a child: sets the limit `which` to `value`, unless `value` is 0.
void set_limit(int which, std::size_t value, const StartReport& report)
{
    if (value > 0) {
        const rlimit limit = {value, value};
        if (setrlimit(which, &limit) != 0) {
            report.failed(StartReport::Step::program);
        }
    }
}

// In a child: every descriptor from `first` on is closed at exec, so that
// the program gets its streams (and descriptor 3, when asked) and nothing
// else of this process's, whatever it inherited.
void close_at_exec_from(int first)
{
#if defined(__linux__) && defined(SYS_close_range)
    constexpr unsigned kCloseRangeCloexec = 1U << 2; // CLOSE_RANGE_CLOEXEC
    if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, kCloseRangeCloexec) == 0) {
        return;
    }
#endif
    // Without close_range: each descriptor that could be open, up to a bound.
    rlimit open_files = {};
    const long most = getrlimit(RLIMIT_NOFILE, &open_files) == 0 &&
                              open_files.rlim_cur < static_cast<rlim_t>(65536)
                          ? static_cast<long>(open_files.rlim_cur)
                          : 65536;
    for (long fd = first; fd < most; ++fd) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC); // not looked at: most are not open
    }
}

} // namespace

void check(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error(what + " failed: " + std::strerror(errno));
    }
}

// A pipe whose ends are closed in the child once it starts the program.
void make_pipe(int ends[2])
{
    check(pipe(ends) == 0, "pipe");
    for (int i = 0; i < 2; ++i) {
        check(fcntl(ends[i], F_SETFD, FD_CLOEXEC) == 0, "fcntl");
    }
}

std::vector<char*> argv_for(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

std::vector<char*> envp_for(const std::optional<std::vector<std::string>>& environment)
{
    std::vector<char*> envp;
    if (environment) {
        envp = argv_for(*environment);
    }
    return envp;
}

StartReport::StartReport()
{
    int ends[2];
    make_pipe(ends);
    read_end_ = ends[0];
    write_end_ = ends[1];
    if (write_end_ == 3) {
        // Never descriptor 3, which the child may need for the program: it
        // cannot move it there, where its memory is the parent's.
        write_end_ = fcntl(3, F_DUPFD_CLOEXEC, 4);
        close(3);
        check(write_end_ >= 0, "fcntl");
    }
}

StartReport::~StartReport()
{
    for (const int fd : {read_end_, write_end_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void StartReport::failed(Step step) const
{
    // Between fork and exec: a plain write, no memory allocated.
    const int report[2] = {static_cast<int>(step), errno};
    const ssize_t ignored = write(write_end_, report, sizeof report);
    static_cast<void>(ignored); // nothing more can be done if even this fails
    _exit(1);                   // its status is not looked at: the report tells
}

void StartReport::become(int fd, int target) const
{
    if (fd < 0) {
        close(target); // it may be closed already: either way it is closed
    }
    else if (dup2(fd, target) != target) {
        failed(Step::program);
    }
}

void StartReport::become_descriptor_3(int fd) const
{
    // A copy made by dup2 stays open across execv; a descriptor that is
    // already 3 must be told so.
    if (fd == 3 ? fcntl(3, F_SETFD, 0) != 0 : dup2(fd, 3) != 3) {
        failed(Step::program);
    }
}

void StartReport::close_child_end()
{
    close(write_end_);
    write_end_ = -1;
}

std::string StartReport::outcome(const std::string& program, const std::string& folder)
{
    int report[2] = {};
    ssize_t n = 0;
    while ((n = read(read_end_, report, sizeof report)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof report)) {
        return ""; // the end of the pipe: execv closed it
    }
    const bool in_folder = report[0] == static_cast<int>(Step::folder);
    return "cannot start " + (in_folder ? folder : program) + ": " + std::strerror(report[1]);
}

void make_descriptor_3_pipe(bool wanted, int ends[2])
{
    ends[0] = ends[1] = -1;
    if (wanted) {
        make_pipe(ends);
    }
}

std::string drain_descriptor_3(int& fd)
{
    std::string kept;
    if (fd < 0) {
        return kept;
    }
    // Whatever wrote to it has ended: what it wrote is all in the pipe.
    check(fcntl(fd, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            kept.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    fd = -1;
    return kept;
}

bool has_ended(pid_t pid, bool wait)
{
    siginfo_t info = {};
    int waited = 0;
    while ((waited = waitid(P_PID, static_cast<id_t>(pid), &info,
                            WEXITED | WNOWAIT | (wait ? 0 : WNOHANG))) < 0 &&
           errno == EINTR) {
    }
    return waited != 0 || info.si_pid == pid; // an error: there is nothing to wait for
}

int end_group_and_reap(pid_t pid, std::unique_ptr<Running>& running)
{
    kill(-pid, SIGKILL); // not looked at: the group may be gone already
    const std::lock_guard<std::mutex> starting(start_mutex());
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    running.reset();
    return status;
}

pid_t start_child(void (*body)(void*), void* context)
{
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const pid_t pid = vfork();
    if (pid == 0) {
        // A handler of the parent's would run on the parent's memory.
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action = {};
            if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_DFL &&
                action.sa_handler != SIG_IGN) {
                action.sa_handler = SIG_DFL;
                sigaction(signal, &action, nullptr);
            }
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        body(context);
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return pid;
}

void start_in_child(char* const argv[], char* const envp[], const StartOptions& options,
                    const StartReport& report)
{
    set_limit(RLIMIT_AS, options.limits.memory_bytes, report);
    set_limit(RLIMIT_FSIZE, options.limits.file_bytes, report);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) {
        report.failed(StartReport::Step::folder);
    }
    if (options.user >= 0) {
        // No group of root's, then the group, then the user: once the user
        // has changed, the groups cannot be.
        const auto id = static_cast<uid_t>(options.user);
#if defined(__linux__)
        // The system calls themselves: the C library's would change the
        // user of every thread of the parent, whose memory this child shares.
        if (syscall(SYS_setgroups, 0, nullptr) != 0 || syscall(SYS_setgid, id) != 0 ||
            syscall(SYS_setuid, id) != 0) {
#else
        if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(id)) != 0 || setuid(id) != 0) {
#endif
            report.failed(StartReport::Step::program);
        }
    }
    // The system counts all of a user's processes: a bound on one run only
    // for a user of the run's own, and counted for the user it now is.
    if (options.user >= 0) {
        set_limit(RLIMIT_NPROC, options.limits.processes, report);
    }
    // No keyring of the caller's: a fresh one, of the user it now is.
    if (!leave_callers_keyring()) {
        report.failed(StartReport::Step::program);
    }
    close_at_exec_from(options.pipe_on_fd3 ? 4 : 3);
    if (options.confined_processes > 0 && !confine_program(options.confined_processes)) {
        report.failed(StartReport::Step::program);
    }
    if (envp != nullptr) {
        execve(argv[0], argv, envp);
    }
    else {
        execv(argv[0], argv);
    }
    report.failed(StartReport::Step::program);
}

} // namespace runner

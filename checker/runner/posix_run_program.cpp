#include "run_program.hpp"

#include "posix_orphans.hpp"
#include "posix_start.hpp"
#include "running.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace runner {

namespace {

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

int open_file(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    check(fd >= 0, "open " + path);
    return fd;
}

int milliseconds_until(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
}

// Appends what `fd` has to `kept` when poll saw it ready; closes it, and
// sets it to -1, once the program has closed its end.
void collect(int& fd, short revents, std::string& kept)
{
    if (fd < 0 || revents == 0) {
        return;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        kept.append(buffer, static_cast<std::size_t>(n));
    }
    else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

} // namespace

std::vector<char*> argv_for(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

void set_memory_limit(std::size_t bytes)
{
    if (bytes > 0) {
        const rlimit memory = {bytes, bytes};
        setrlimit(RLIMIT_AS, &memory); // not looked at: the limit is only ever lowered
    }
}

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
    default:
        return "signal " + std::to_string(signal);
    }
}

bool is_kill(int signal)
{
    return signal == SIGKILL;
}

StartReport::StartReport()
{
    int ends[2];
    make_pipe(ends);
    read_end_ = ends[0];
    write_end_ = ends[1];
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

void StartReport::become_descriptor_3(int fd)
{
    if (write_end_ == 3) {
        const int moved = fcntl(3, F_DUPFD_CLOEXEC, 4);
        if (moved < 0) {
            failed(Step::program);
        }
        write_end_ = moved;
    }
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

namespace {

RunResult run_once(const std::vector<std::string>& command, const RunOptions& options)
{
    // A program that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char*> argv = argv_for(command);

    // No other thread may start a program while this one's pipes are open
    // without FD_CLOEXEC, or that program would keep them open.
    adopt_orphans();
    std::unique_lock<std::mutex> starting(start_mutex());
    refuse_start_once_ended();

    // The child's ends of its three streams (-1: closed), and ours.
    int child_in = -1, child_out = -1, child_err = -1;
    int to_child = -1, from_out = -1, from_err = -1;
    int ends[2];
    if (!options.input_path.empty()) {
        child_in = open_file(options.input_path, O_RDONLY);
    }
    else if (options.input) {
        make_pipe(ends);
        child_in = ends[0];
        to_child = ends[1];
    }
    if (options.output_unwritable) {
        make_pipe(ends); // a pipe that nobody reads
        child_out = ends[1];
        close(ends[0]);
    }
    else if (!options.output_closed) {
        make_pipe(ends);
        from_out = ends[0];
        child_out = ends[1];
    }
    make_pipe(ends);
    from_err = ends[0];
    child_err = ends[1];
    StartReport report;
    int fd3[2];
    make_descriptor_3_pipe(options.pipe_on_fd3, fd3);

    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid > 0) {
        // As the child does, whichever comes first; the later one may fail,
        // and that is as good.
        static_cast<void>(setpgid(pid, pid));
    }
    if (pid == 0) {
        // A process group of its own, which ends with the run (the parent
        // makes it too, so this result is not needed).
        static_cast<void>(setpgid(0, 0));
        set_memory_limit(options.limits.memory_bytes);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) {
            report.failed(StartReport::Step::folder);
        }
        if (!options.output_unwritable) {
            std::signal(SIGPIPE, SIG_DFL);
        }
        report.become(child_in, STDIN_FILENO);
        report.become(child_out, STDOUT_FILENO);
        report.become(child_err, STDERR_FILENO);
        if (fd3[1] >= 0) {
            report.become_descriptor_3(fd3[1]);
        }
        execv(argv[0], argv.data());
        report.failed(StartReport::Step::program);
    }
    // Here, in this process only: between fork and exec the child may take
    // no lock and allocate nothing. Until the run ends, a stop of the whole
    // checker ends it too.
    const Running running(
        [pid]() {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        },
        pid);

    for (const int fd : {child_in, child_out, child_err, fd3[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    report.close_child_end();
    starting.unlock();

    RunResult result;
    result.start_error = report.outcome(command.front(), options.folder);
    if (!result.start_error.empty()) {
        for (const int fd : {to_child, from_out, from_err, fd3[0]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { // it has said why, and ends
        }
        return result;
    }
    if (to_child >= 0) {
        check(fcntl(to_child, F_SETFL, O_NONBLOCK) == 0, "fcntl");
        if (options.input->empty()) {
            close(to_child);
            to_child = -1;
        }
    }

    const std::string no_input;
    const std::string& input = options.input ? *options.input : no_input; // not copied
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.limits.time;
    int status = 0;
    bool exited = false;
    while (from_out >= 0 || from_err >= 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            break;
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            // It has ended: what it started ends too, and with them their
            // hold on its output, which is then read to its end.
            exited = true;
            kill(-pid, SIGKILL); // not looked at: the group may be gone already
        }
        pollfd fds[3] = {{from_out, POLLIN, 0}, {from_err, POLLIN, 0}, {to_child, POLLOUT, 0}};
        const int ready = poll(fds, 3, std::min(milliseconds_until(deadline), 20));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        check(ready >= 0, "poll");

        if (to_child >= 0 && fds[2].revents != 0) {
            const ssize_t n = write(to_child, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            if ((n < 0 && errno != EAGAIN) || written == input.size()) {
                close(to_child); // all written, or the program closed its end
                to_child = -1;
            }
        }

        // Collect what arrived on standard output and standard error.
        collect(from_out, fds[0].revents, result.output);
        collect(from_err, fds[1].revents, result.errors);
        if (result.output.size() > options.limits.output_bytes ||
            result.errors.size() > options.limits.output_bytes) {
            result.output.resize(std::min(result.output.size(), options.limits.output_bytes));
            result.errors.resize(std::min(result.errors.size(), options.limits.output_bytes));
            result.hit_output_limit = true;
            break;
        }
    }

    for (const int fd : {to_child, from_out, from_err}) {
        if (fd >= 0) {
            close(fd);
        }
    }

    // Its output streams are closed; the program should be on its way out.
    bool stopped = result.timed_out || result.hit_output_limit;
    while (!stopped && !exited && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = stopped = true;
        }
        else {
            usleep(1000);
        }
    }
    // Itself when stopped, and anything it started and left behind; its
    // result is not looked at: the group may be gone already.
    kill(-pid, SIGKILL);
    if (stopped && !exited) {
        waitpid(pid, &status, 0); // it cannot outlive SIGKILL
    }
    result.fd3_output = drain_descriptor_3(fd3[0]);
    if (stopped) {
        return result;
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace

RunResult run_program(const std::vector<std::string>& command, const RunOptions& options)
{
    RunResult result = run_once(command, options);
    end_orphans(); // what it left behind outside its process group
    return result;
}

} // namespace runner

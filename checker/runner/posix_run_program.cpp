#include "run_program.hpp"

#include "posix_orphans.hpp"
#include "posix_processes.hpp"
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
        return "signal " + std::to_string(signal);
    }
}

bool is_kill(int signal)
{
    return signal == SIGKILL;
}

namespace {

RunResult run_once(const std::vector<std::string>& command, const RunOptions& options)
{
    // A program that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char*> argv = argv_for(command);
    std::vector<char*> envp = envp_for(options.environment);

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
    if (pid == 0) {
        // A session of its own, and so a process group of its own, which
        // ends with the run, and no terminal: a program that opens /dev/tty
        // cannot stop there waiting for a key. It cannot fail here: a child
        // just forked leads no process group.
        static_cast<void>(setsid());
        if (!options.output_unwritable) {
            std::signal(SIGPIPE, SIG_DFL);
        }
        report.become(child_in, STDIN_FILENO);
        report.become(child_out, STDOUT_FILENO);
        report.become(child_err, STDERR_FILENO);
        if (fd3[1] >= 0) {
            report.become_descriptor_3(fd3[1]);
        }
        start_in_child(argv.data(), envp.empty() ? nullptr : envp.data(), options, report);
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
    MemoryWatch memory(pid, options.limits.total_memory_bytes);
    while (from_out >= 0 || from_err >= 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            break;
        }
        if (!exited && memory.over()) {
            result.hit_memory_limit = true;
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
    bool stopped = result.timed_out || result.hit_output_limit || result.hit_memory_limit;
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

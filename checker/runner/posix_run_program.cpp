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
#include <memory>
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

namespace {

// One run through pipes, in the three steps of its life: start, exchange
// (its input written, its output and errors read), finish.
class PipeRun {
  public:
    explicit PipeRun(const RunOptions& options) : options_(options) {}
    PipeRun(const PipeRun&) = delete;
    PipeRun& operator=(const PipeRun&) = delete;
    ~PipeRun();

    // Starts `command`, which must outlive the run; "" once it runs, else
    // why it could not.
    std::string start(const std::vector<std::string>& command);

    // Writes its input and reads what it writes until both its output
    // streams are closed or a limit ends the run.
    void exchange(RunResult& result);

    // Waits for its end (at most until the time limit), ends what it left
    // behind and takes how it ended.
    void finish(RunResult& result);

  private:
    // The child's ends of its streams: -1 for one that it gets closed.
    struct ChildEnds {
        int in = -1, out = -1, err = -1, fd3 = -1;
    };
    ChildEnds make_streams();
    [[noreturn]] void become_program(const ChildEnds& ends, const StartReport& report) const;
    void write_input(short revents, std::size_t& written);

    const RunOptions& options_;
    std::vector<char*> argv_, envp_;
    pid_t pid_ = -1;
    std::unique_ptr<Running> running_; // while it runs: a stop of the checker ends it
    int to_child_ = -1, from_out_ = -1, from_err_ = -1, fd3_ = -1; // our ends
    std::chrono::steady_clock::time_point deadline_;
    int status_ = 0;
    bool exited_ = false;
};

PipeRun::~PipeRun()
{
    for (const int fd : {to_child_, from_out_, from_err_, fd3_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

PipeRun::ChildEnds PipeRun::make_streams()
{
    ChildEnds child;
    int ends[2];
    if (!options_.input_path.empty()) {
        child.in = open_file(options_.input_path, O_RDONLY);
    }
    else if (options_.input) {
        make_pipe(ends);
        child.in = ends[0];
        to_child_ = ends[1];
    }
    if (options_.output_unwritable) {
        make_pipe(ends); // a pipe that nobody reads
        child.out = ends[1];
        close(ends[0]);
    }
    else if (!options_.output_closed) {
        make_pipe(ends);
        from_out_ = ends[0];
        child.out = ends[1];
    }
    make_pipe(ends);
    from_err_ = ends[0];
    child.err = ends[1];
    make_descriptor_3_pipe(options_.pipe_on_fd3, ends);
    fd3_ = ends[0];
    child.fd3 = ends[1];
    return child;
}

void PipeRun::become_program(const ChildEnds& ends, const StartReport& report) const
{
    // A session of its own, and so a process group of its own, which ends
    // with the run, and no terminal: a program that opens /dev/tty cannot
    // stop there waiting for a key. It cannot fail here: a child just
    // forked leads no process group.
    static_cast<void>(setsid());
    if (!options_.output_unwritable) {
        std::signal(SIGPIPE, SIG_DFL);
    }
    report.become(ends.in, STDIN_FILENO);
    report.become(ends.out, STDOUT_FILENO);
    report.become(ends.err, STDERR_FILENO);
    if (ends.fd3 >= 0) {
        report.become_descriptor_3(ends.fd3);
    }
    start_in_child(argv_.data(), envp_.empty() ? nullptr : envp_.data(), options_, report);
}

std::string PipeRun::start(const std::vector<std::string>& command)
{
    // A program that stops reading must not kill the checker with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    argv_ = argv_for(command);
    envp_ = envp_for(options_.environment);

    // No other thread may start a program while this one's pipes are open
    // without FD_CLOEXEC, or that program would keep them open.
    adopt_orphans();
    std::unique_lock<std::mutex> starting(start_mutex());
    refuse_start_once_ended();
    const ChildEnds child = make_streams();
    StartReport report;
    struct Start {
        PipeRun* run;
        const ChildEnds* child;
        const StartReport* report;
    } start = {this, &child, &report};
    const pid_t pid = start_child(
        [](void* context) {
            const Start& to = *static_cast<const Start*>(context);
            to.run->become_program(*to.child, *to.report);
        },
        &start);
    check(pid >= 0, "vfork");
    pid_ = pid;
    running_ = std::make_unique<Running>(
        [pid]() {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        },
        pid);
    for (const int fd : {child.in, child.out, child.err, child.fd3}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    report.close_child_end();
    starting.unlock();

    const std::string start_error = report.outcome(argv_[0], options_.folder);
    if (!start_error.empty()) {
        has_ended(pid_, true); // it has said why, and ends
        end_group_and_reap(pid_, running_);
        return start_error;
    }
    if (to_child_ >= 0) {
        check(fcntl(to_child_, F_SETFL, O_NONBLOCK) == 0, "fcntl");
        if (options_.input->empty()) {
            close(to_child_);
            to_child_ = -1;
        }
    }
    deadline_ = std::chrono::steady_clock::now() + options_.limits.time;
    return "";
}

// Writes what the pipe to its standard input takes of the rest of its input.
void PipeRun::write_input(short revents, std::size_t& written)
{
    if (to_child_ < 0 || revents == 0) {
        return;
    }
    const std::string& input = *options_.input;
    const ssize_t n = write(to_child_, input.data() + written, input.size() - written);
    if (n > 0) {
        written += static_cast<std::size_t>(n);
    }
    if ((n < 0 && errno != EAGAIN) || written == input.size()) {
        close(to_child_); // all written, or the program closed its end
        to_child_ = -1;
    }
}

void PipeRun::exchange(RunResult& result)
{
    std::size_t written = 0;
    RunWatch watch(pid_, options_.limits.total_memory_bytes, options_.limits.processes);
    while (from_out_ >= 0 || from_err_ >= 0) {
        if (std::chrono::steady_clock::now() >= deadline_) {
            result.timed_out = true;
            return;
        }
        const RunWatch::Over over = exited_ ? RunWatch::Over::nothing : watch.over();
        if (over != RunWatch::Over::nothing) {
            (over == RunWatch::Over::memory ? result.hit_memory_limit : result.hit_process_limit) =
                true;
            return;
        }
        if (!exited_ && has_ended(pid_, false)) {
            // It has ended: what it started ends too, and with them their
            // hold on its output, which is then read to its end.
            exited_ = true;
            status_ = end_group_and_reap(pid_, running_);
        }
        pollfd fds[3] = {{from_out_, POLLIN, 0}, {from_err_, POLLIN, 0}, {to_child_, POLLOUT, 0}};
        const int ready = poll(fds, 3, std::min(milliseconds_until(deadline_), 20));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        check(ready >= 0, "poll");
        write_input(fds[2].revents, written);
        collect(from_out_, fds[0].revents, result.output);
        collect(from_err_, fds[1].revents, result.errors);
        const std::size_t most = options_.limits.output_bytes;
        if (result.output.size() > most || result.errors.size() > most) {
            result.output.resize(std::min(result.output.size(), most));
            result.errors.resize(std::min(result.errors.size(), most));
            result.hit_output_limit = true;
            return;
        }
    }
}

void PipeRun::finish(RunResult& result)
{
    for (int* fd : {&to_child_, &from_out_, &from_err_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    // Its output streams are closed; the program should be on its way out.
    bool stopped = result.timed_out || result.hit_output_limit || result.hit_memory_limit ||
                   result.hit_process_limit;
    while (!stopped && !exited_ && !has_ended(pid_, false)) {
        if (std::chrono::steady_clock::now() >= deadline_) {
            result.timed_out = stopped = true;
        }
        else {
            usleep(1000);
        }
    }
    if (!exited_) {
        // Itself when stopped (it cannot outlive SIGKILL), and anything it
        // started and left behind, before its number is free.
        kill(-pid_, SIGKILL);
        has_ended(pid_, true);
        status_ = end_group_and_reap(pid_, running_);
        exited_ = true;
    }
    result.fd3_output = drain_descriptor_3(fd3_);
    if (stopped) {
        return;
    }
    if (WIFEXITED(status_)) {
        result.exit_code = WEXITSTATUS(status_);
    }
    else if (WIFSIGNALED(status_)) {
        result.signal = WTERMSIG(status_);
    }
}

RunResult run_once(const std::vector<std::string>& command, const RunOptions& options)
{
    RunResult result;
    PipeRun run(options);
    result.start_error = run.start(command);
    if (result.start_error.empty()) {
        run.exchange(result);
        run.finish(result);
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

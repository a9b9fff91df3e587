#include "terminal_session.hpp"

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
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// openpty is declared in <pty.h> on Linux and in <util.h> on macOS and the BSDs.
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif

namespace runner {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietPeriod = std::chrono::milliseconds(300);

// Whether a process is blocked reading its standard input, as its
// /proc/<pid>/syscall says.
bool blocked_reading(const std::string& syscall_file)
{
#if defined(__linux__)
    std::istringstream syscall(syscall_file.substr(0, syscall_file.find('\n')));
    std::string number, first_argument;
    syscall >> number >> first_argument;
    return number == std::to_string(SYS_read) && first_argument == "0x0";
#else
    static_cast<void>(syscall_file);
    return false;
#endif
}

// How many reads a process has finished so far (`syscr` in its
// /proc/<pid>/io), or -1 where /proc does not tell.
long long reads_finished(const std::string& io)
{
    const std::string key = "\nsyscr:";
    const std::size_t at = io.find(key);
    return at == std::string::npos ? -1 : std::atoll(io.c_str() + at + key.size());
}

} // namespace

// One session: the program, our end of its terminal, and what it has shown.
struct TerminalSession::Platform {
    Platform(const std::vector<std::string>& command, const TerminalOptions& options);
    ~Platform();
    State wait_for_input_or_end(std::chrono::milliseconds quiet);
    void type(const std::string& keys);
    void kill_program();
    std::string screen() const;

    void read_available(long microseconds);
    bool reap();
    bool blocked_reading_input();
    std::size_t unread_input() const;

    TerminalOptions options_;
    Clock::time_point deadline_;
    pid_t pid_ = -1;
    int terminal_ = -1;     // our end of the terminal
    int program_side_ = -1; // the program's end, kept open to ask how much it has not read
    int exit_code_ = -1;
    int signal_ = 0;
    std::string start_error_;
    int fd3_ = -1; // our end of its descriptor 3, while it runs
    std::string fd3_output_;
    std::string raw_;
    std::map<pid_t, long long> reads_when_typed_;
    std::vector<pid_t> group_;         // the program's processes, as last seen in /proc
    ProcFiles files_;                  // and their files there
    std::unique_ptr<Running> running_; // while the program runs
    std::unique_ptr<RunWatch> watch_;
    Clock::time_point last_scan_;
    Clock::time_point last_output_;
    std::optional<Clock::time_point> waiting_since_; // told as waiting, and not yet typed at
};

std::string TerminalSession::unavailable_reason()
{
    return "";
}

bool TerminalSession::can_type(const std::string&)
{
    return true;
}

bool TerminalSession::waiting_is_detected()
{
#if defined(__linux__)
    static const bool readable = !first_line("/proc/self/syscall").empty() &&
                                 reads_finished(file_start("/proc/self/io")) >= 0;
    return readable;
#else
    return false;
#endif
}

TerminalSession::Platform::Platform(const std::vector<std::string>& command,
                                    const TerminalOptions& options)
    : options_(options)
{
    std::vector<char*> argv = argv_for(command);
    std::vector<char*> envp = envp_for(options.environment);

    adopt_orphans();
    std::unique_lock<std::mutex> starting(start_mutex());
    refuse_start_once_ended();
    StartReport report;
    int fd3[2];
    make_descriptor_3_pipe(options.pipe_on_fd3, fd3);
    fd3_ = fd3[0];
    int program_side = -1;
    if (openpty(&terminal_, &program_side, nullptr, nullptr, nullptr) != 0) {
        const int error = errno;
        for (const int fd : fd3) {
            if (fd >= 0) {
                close(fd);
            }
        }
        throw std::runtime_error(std::string("openpty failed: ") + std::strerror(error));
    }
    // Neither end is for the programs started after this one. (fcntl does
    // not fail on descriptors that openpty has just made.)
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    fcntl(program_side, F_SETFD, FD_CLOEXEC);
    struct Start {
        char* const* argv;
        char* const* envp;
        const TerminalOptions* options;
        const StartReport* report;
        int program_side;
        int fd3;
    } start = {argv.data(), envp.empty() ? nullptr : envp.data(), &options, &report, program_side,
               fd3[1]};
    pid_ = start_child(
        [](void* context) {
            const Start& to = *static_cast<const Start*>(context);
            // The leader of a session of its own, whose controlling terminal
            // is this one, on its three streams.
            static_cast<void>(setsid());
            if (ioctl(to.program_side, TIOCSCTTY, 0) != 0) {
                to.report->failed(StartReport::Step::program);
            }
            for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                to.report->become(to.program_side, stream);
            }
            std::signal(SIGPIPE, SIG_DFL);
            if (to.fd3 >= 0) {
                to.report->become_descriptor_3(to.fd3);
            }
            start_in_child(to.argv, to.envp, *to.options, *to.report);
        },
        &start);
    if (pid_ < 0) {
        const int error = errno;
        for (const int fd : {fd3[0], fd3[1], terminal_, program_side}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        throw std::runtime_error(std::string("vfork failed: ") + std::strerror(error));
    }
    // Here, in this process only, and under the start lock: until the
    // session ends, a stop of the whole checker ends its program too.
    const pid_t pid = pid_;
    running_ = std::make_unique<Running>(
        [pid]() {
            kill(pid, SIGKILL);
            kill(-pid, SIGKILL);
        },
        pid);
    if (fd3[1] >= 0) {
        close(fd3[1]);
    }
    report.close_child_end();
    // Reads and writes of our end never block: each waits in select, up to
    // a deadline.
    fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
    starting.unlock();
    start_error_ = report.outcome(command.front(), options.folder);
    if (!start_error_.empty()) {
        has_ended(pid_, true); // it has said why, and ends
        end_group_and_reap(pid_, running_);
        pid_ = -1; // a session that has ended
    }
    if (pid_ > 0) {
        watch_ = std::make_unique<RunWatch>(pid_, options.limits.total_memory_bytes,
                                            options.limits.processes);
    }
    // The time limit counts from the start itself, not from the wait for the
    // start lock, which on a busy machine can outlast the whole limit.
    deadline_ = Clock::now() + options.limits.time;
    last_output_ = Clock::now();
    // The program's side, kept to ask how much typed input it has not read yet.
    program_side_ = program_side;
}

TerminalSession::Platform::~Platform()
{
    kill_program();
    for (const int fd : {program_side_, fd3_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    close(terminal_);
}

void TerminalSession::Platform::kill_program()
{
    if (pid_ > 0) {
        // The program itself too: until its setsid in forkpty it has no
        // process group of its own, and the group's kill would miss it.
        // Neither kill's result is looked at: one of them may find nothing.
        kill(pid_, SIGKILL);
        kill(-pid_, SIGKILL);
        has_ended(pid_, true); // it cannot outlive SIGKILL
        end_group_and_reap(pid_, running_);
        pid_ = -1;
        fd3_output_ = drain_descriptor_3(fd3_);
        end_orphans(); // what it left behind outside its process group
    }
}

void TerminalSession::Platform::read_available(long microseconds)
{
    // select, not poll: poll does not work reliably on a macOS pseudo-terminal.
    timeval timeout = {0, static_cast<decltype(timeval::tv_usec)>(microseconds)};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(terminal_, &readable);
    if (select(terminal_ + 1, &readable, nullptr, nullptr, &timeout) <= 0) {
        return;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(terminal_, buffer, sizeof buffer)) > 0) {
        raw_.append(buffer, static_cast<std::size_t>(n));
        last_output_ = Clock::now();
    }
}

bool TerminalSession::Platform::reap()
{
    if (pid_ <= 0) {
        return true;
    }
    if (!has_ended(pid_, false)) {
        return false;
    }
    // Anything it started and left behind, if anything, while its number
    // is still its own.
    const int status = end_group_and_reap(pid_, running_);
    if (WIFEXITED(status)) {
        exit_code_ = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
    }
    pid_ = -1;
    fd3_output_ = drain_descriptor_3(fd3_);
    end_orphans(); // and outside its process group
    return true;
}

std::size_t TerminalSession::Platform::unread_input() const
{
    int count = 0;
    if (program_side_ < 0 || ioctl(program_side_, FIONREAD, &count) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(std::max(count, 0));
}

bool TerminalSession::Platform::blocked_reading_input()
{
    // The program itself, or (in a sandbox) a process that it started: the
    // ones seen last time first, then a new look down its children, at most
    // once a millisecond: a sandbox starts the program some milliseconds
    // after itself, and its first prompt is told as soon as it shows.
    auto waits = [this](pid_t pid) {
        // After a line was typed, the reader must have finished a read since;
        // until then it is still on its way to the line. (Counting its sleeps
        // is not enough: one read can sleep twice, waiting for the terminal
        // to pass the line on, and a busy machine makes that slow.) The count
        // comes first and the look second: the other way round, the read that
        // takes the line could sleep at the look and finish before the count,
        // and pass for the next one.
        const auto typed = reads_when_typed_.find(pid);
        if (typed != reads_when_typed_.end() && typed->second >= 0 &&
            reads_finished(files_.read(pid, "io")) <= typed->second) {
            return false;
        }
        return blocked_reading(files_.read(pid, "syscall"));
    };
    for (const pid_t pid : group_) {
        if (waits(pid)) {
            return true;
        }
    }
    const auto now = Clock::now();
    if (now - last_scan_ < std::chrono::milliseconds(1) && !group_.empty()) {
        return false;
    }
    last_scan_ = now;
    group_ = processes_of(pid_, files_);
    for (const pid_t pid : group_) {
        if (waits(pid)) {
            return true;
        }
    }
    return false;
}

TerminalSession::State
TerminalSession::Platform::wait_for_input_or_end(std::chrono::milliseconds quiet)
{
    // Look often at first, then less and less often while nothing happens:
    // a program that waits goes on waiting, and each look costs the system.
    long pause = 200; // microseconds
    while (true) {
        const std::size_t shown = raw_.size();
        read_available(pause);
        pause = raw_.size() != shown ? 200 : std::min(pause * 2, 1000L);
        if (raw_.size() > options_.limits.output_bytes) {
            kill_program();
            return State::output_limit;
        }
        if (reap()) {
            read_available(0);
            return State::ended;
        }
        const auto now = Clock::now();
        if (now >= deadline_) {
            kill_program();
            return State::time_limit;
        }
        const RunWatch::Over over = watch_ ? watch_->over() : RunWatch::Over::nothing;
        if (over != RunWatch::Over::nothing) {
            kill_program();
            return over == RunWatch::Over::memory ? State::memory_limit : State::process_limit;
        }
        if (unread_input() > 0) {
            continue;
        }
        if (waiting_is_detected()) {
            if (blocked_reading_input()) {
                read_available(0); // a prompt written just before the read
                waiting_since_ = Clock::now();
                return State::waiting_for_input;
            }
        }
        else if (now - last_output_ >= std::max(quiet, kQuietPeriod)) {
            read_available(0);
            deadline_ += now - last_output_; // it waited: that is not running time
            waiting_since_ = now;
            return State::waiting_for_input;
        }
    }
}

void TerminalSession::Platform::type(const std::string& keys)
{
    if (waiting_since_) {
        deadline_ += Clock::now() - *waiting_since_; // it waited to be typed at
        waiting_since_.reset();
    }
    reads_when_typed_.clear();
    if (waiting_is_detected() && pid_ > 0) {
        if (group_.empty()) {
            group_ = processes_of(pid_, files_);
        }
        for (const pid_t pid : group_) {
            reads_when_typed_[pid] = reads_finished(files_.read(pid, "io"));
        }
    }
    last_output_ = Clock::now();
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = write(terminal_, keys.data() + written, keys.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        }
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return; // the program has closed the terminal: the keys go nowhere
        }
        else if (Clock::now() >= deadline_) {
            return;
        }
        else {
            read_available(1000); // the terminal is full: let the program go on
        }
    }
}

std::string TerminalSession::Platform::screen() const
{
    // The terminal turns every "\n" into "\r\n" on the way to the screen.
    return crlf_to_lf(raw_);
}

TerminalSession::TerminalSession(const std::vector<std::string>& command,
                                 const TerminalOptions& options)
    : platform_(std::make_unique<Platform>(command, options))
{
}

TerminalSession::~TerminalSession() = default;

TerminalSession::State TerminalSession::wait_for_input_or_end(std::chrono::milliseconds quiet)
{
    return platform_->wait_for_input_or_end(quiet);
}

void TerminalSession::type(const std::string& keys)
{
    platform_->type(keys);
}

void TerminalSession::kill_program()
{
    platform_->kill_program();
}

std::string TerminalSession::screen() const
{
    return platform_->screen();
}

int TerminalSession::exit_code() const
{
    return platform_->exit_code_;
}

int TerminalSession::signal() const
{
    return platform_->signal_;
}

std::string TerminalSession::start_error() const
{
    return platform_->start_error_;
}

std::string TerminalSession::fd3_output() const
{
    return platform_->fd3_output_;
}

long long TerminalSession::unread_input() const
{
    return platform_->program_side_ < 0 ? -1 : static_cast<long long>(platform_->unread_input());
}

} // namespace runner

#include "terminal_session.hpp"

#include "run_program.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

// forkpty is declared in <pty.h> on Linux and in <util.h> on macOS and the BSDs.
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif

namespace testing_support {

TerminalSession::TerminalSession(const std::vector<std::string>& command,
                                 std::chrono::milliseconds time_limit)
    : time_limit_(time_limit)
{
    std::vector<char*> argv = argv_for(command);

    pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed: errno " + std::to_string(errno));
    }
    if (pid_ == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        execv(argv[0], argv.data());
        report_cannot_start(argv[0]);
        _exit(127);
    }
    // Reads and writes never block: each waits in select, up to a deadline.
    fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
}

TerminalSession::~TerminalSession()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(terminal_);
}

bool TerminalSession::read_some(std::chrono::steady_clock::time_point deadline)
{
    // select, not poll: poll does not work reliably on a macOS pseudo-terminal.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    const long long micros = std::max<long long>(left.count(), 0);
    timeval timeout = {static_cast<decltype(timeval::tv_sec)>(micros / 1000000),
                       static_cast<decltype(timeval::tv_usec)>(micros % 1000000)};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(terminal_, &readable);
    const int ready = select(terminal_ + 1, &readable, nullptr, nullptr, &timeout);
    if (ready <= 0) {
        return true; // nothing yet (or interrupted): the caller checks the deadline
    }
    char buffer[4096];
    const ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n > 0) {
        raw_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
    }
    closed_ = true; // the program has closed its side: Linux says EIO, macOS end of file
    return false;
}

bool TerminalSession::wait_for(const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    while (true) {
        const std::string shown = screen();
        if (shown.size() >= text.size() &&
            shown.compare(shown.size() - text.size(), text.size(), text) == 0) {
            return true;
        }
        if (closed_ || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        read_some(deadline);
    }
}

void TerminalSession::type_line(const std::string& line)
{
    const std::string keys = line + "\n";
    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = write(terminal_, keys.data() + written, keys.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        }
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            throw std::runtime_error("write to terminal failed: errno " + std::to_string(errno));
        }
        else if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("the terminal took no more keys before the time limit");
        }
        else {
            usleep(1000); // the terminal's input is full: wait for the program to read
        }
    }
}

bool TerminalSession::wait_for_exit()
{
    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    while (!closed_ && std::chrono::steady_clock::now() < deadline) {
        read_some(deadline);
    }
    bool reaped = false;
    int status = 0;
    while (closed_ && !reaped && std::chrono::steady_clock::now() < deadline) {
        reaped = waitpid(pid_, &status, WNOHANG) == pid_;
        if (!reaped) {
            usleep(1000);
        }
    }
    if (!reaped) {
        return false; // still running: the destructor kills it
    }
    pid_ = -1;
    if (!WIFEXITED(status)) {
        return false;
    }
    exit_code_ = WEXITSTATUS(status);
    return true;
}

std::string TerminalSession::screen() const
{
    // The terminal turns every "\n" into "\r\n" on the way to the screen.
    return crlf_to_lf(raw_);
}

} // namespace testing_support

#include "terminal_session.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TerminalSession::TerminalSession(const std::string& program, std::chrono::milliseconds time_limit)
    : time_limit_(time_limit)
{
    pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed: errno " + std::to_string(errno));
    }
    if (pid_ == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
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
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd terminal = {terminal_, POLLIN, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready <= 0) {
        return true; // nothing yet (or interrupted): the caller checks the deadline
    }
    char buffer[4096];
    const ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n > 0) {
        raw_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) {
        return true;
    }
    closed_ = true; // Linux reports EIO once the program has closed its side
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
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = write(terminal_, keys.data() + written, keys.size() - written);
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error("write to terminal failed: errno " + std::to_string(errno));
        }
        written += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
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
    std::string shown;
    for (std::size_t i = 0; i < raw_.size(); ++i) {
        if (!(raw_[i] == '\r' && i + 1 < raw_.size() && raw_[i + 1] == '\n')) {
            shown += raw_[i];
        }
    }
    return shown;
}

} // namespace testing_support

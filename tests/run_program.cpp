#include "run_program.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed: errno " + std::to_string(errno));
    }
}

int milliseconds_until(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
}

} // namespace

std::string program_path(const std::string& name)
{
    return std::string(PROGRAM_DIR) + "/" + name;
}

RunResult run_program(const std::string& program, const std::optional<std::string>& input,
                      const std::vector<std::string>& args, RunLimits limits)
{
    // A program that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    int output_pipe[2];
    int input_pipe[2] = {-1, -1};
    check(pipe2(output_pipe, O_CLOEXEC) == 0, "pipe2");
    if (input) {
        check(pipe2(input_pipe, O_CLOEXEC) == 0, "pipe2");
    }

    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        if (input) {
            dup2(input_pipe[0], STDIN_FILENO);
        }
        else {
            close(STDIN_FILENO);
        }
        dup2(output_pipe[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    close(output_pipe[1]);
    int to_child = -1;
    if (input) {
        close(input_pipe[0]);
        to_child = input_pipe[1];
        fcntl(to_child, F_SETFL, O_NONBLOCK);
        if (input->empty()) {
            close(to_child);
            to_child = -1;
        }
    }

    RunResult result;
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    bool output_open = true;
    while (output_open) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            break;
        }
        pollfd fds[2] = {{output_pipe[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
        const int ready = poll(fds, to_child >= 0 ? 2 : 1, milliseconds_until(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        check(ready >= 0, "poll");

        if (to_child >= 0 && fds[1].revents != 0) {
            const ssize_t n = write(to_child, input->data() + written, input->size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            if ((n < 0 && errno != EAGAIN) || written == input->size()) {
                close(to_child); // all written, or the program closed its end
                to_child = -1;
            }
        }

        if (fds[0].revents != 0) {
            char buffer[4096];
            const ssize_t n = read(output_pipe[0], buffer, sizeof buffer);
            if (n > 0) {
                result.output.append(buffer, static_cast<std::size_t>(n));
                if (result.output.size() > limits.output_bytes) {
                    result.output.resize(limits.output_bytes);
                    result.hit_output_limit = true;
                    break;
                }
            }
            else if (n == 0 || errno != EINTR) {
                output_open = false; // the program closed its standard output
            }
        }
    }

    if (to_child >= 0) {
        close(to_child);
    }
    close(output_pipe[0]);

    int status = 0;
    if (result.timed_out || result.hit_output_limit) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }

    // Standard output is closed; the program should be on its way out.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
        usleep(1000);
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    return result;
}

} // namespace testing_support

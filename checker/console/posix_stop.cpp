#include "stop.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace lessoncheck {

namespace {

// The handler's one way out: a byte written to a pipe, which the watching
// thread reads. A handler may do little else safely.
int stop_pipe[2] = {-1, -1};

extern "C" void on_signal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    const ssize_t ignored = write(stop_pipe[1], &number, 1);
    static_cast<void>(ignored); // a full pipe already holds a signal to stop on
}

} // namespace

struct StopSignals::Platform {
    std::thread watcher;
    struct sigaction old_int = {}, old_term = {};
};

StopSignals::StopSignals(std::function<void(int)> on_stop) : platform_(std::make_unique<Platform>())
{
    if (pipe(stop_pipe) != 0) {
        return; // without a pipe nothing is caught: the signals keep their usual effect
    }
    for (const int end : stop_pipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC); // no program that lessoncheck starts may hold it
    }
    platform_->watcher = std::thread([on_stop]() {
        unsigned char number = 0;
        ssize_t n = 0;
        while ((n = read(stop_pipe[0], &number, 1)) < 0 && errno == EINTR) {
        }
        if (n == 1 && number != 0) {
            on_stop(number);
        }
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &platform_->old_int);
    sigaction(SIGTERM, &action, &platform_->old_term);
}

StopSignals::~StopSignals()
{
    if (!platform_->watcher.joinable()) {
        return;
    }
    sigaction(SIGINT, &platform_->old_int, nullptr);
    sigaction(SIGTERM, &platform_->old_term, nullptr);
    const unsigned char done = 0; // wakes the watcher when no signal came
    const ssize_t ignored = write(stop_pipe[1], &done, 1);
    static_cast<void>(ignored); // a full pipe wakes it as well
    platform_->watcher.join();
    close(stop_pipe[0]);
    close(stop_pipe[1]);
}

std::string stop_signal_name(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : std::to_string(signal);
}

} // namespace lessoncheck

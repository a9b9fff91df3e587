/*
 * Waits for typing in short polls rather than in one blocking read, so that a stop asked for by
 * another part of the program is noticed even while nobody types.
 */
#include "terminal.hpp"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace lessoncheck {

bool is_terminal(int descriptor)
{
    return isatty(descriptor) != 0;
}

std::optional<std::string> typed_at_terminal(const std::function<bool()>& stopped)
{
    char buffer[4096];
    while (!stopped()) {
        pollfd in = {0, POLLIN, 0};
        // Wakes after at most 100 ms, so `stopped` is asked about ten times a second; a timeout
        // and an interrupted wait both just go round again.
        const int ready = poll(&in, 1, 100);
        if (ready < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("cannot read standard input: ") +
                                     std::strerror(errno));
        }
        if (ready <= 0) {
            continue;
        }
        if ((in.revents & POLLIN) == 0) {
            throw std::runtime_error("standard input was closed while the model waited");
        }
        const ssize_t count = read(0, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            throw std::runtime_error(std::string("cannot read standard input: ") +
                                     std::strerror(errno));
        }
        std::string keys(buffer, static_cast<std::size_t>(count));
        // "12" and Enter comes back as "12\n", "12" and Ctrl-D as "12\x04"; a read of 0 bytes
        // gives "\x04" alone.
        if (keys.empty() || keys.back() != '\n') {
            keys += '\x04'; // Ctrl-D handed it over, or ended the input
        }
        return keys;
    }
    return std::nullopt;
}

} // namespace lessoncheck

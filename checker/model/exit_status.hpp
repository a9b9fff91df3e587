// lessoncheck's exit statuses, the same for each of its commands (a check,
// selftest, record), as its manual page lists them, and the one error that
// says the command was not used as it is meant.
#pragma once

#include <stdexcept>
#include <string>

namespace lessoncheck {

constexpr int kExitPassed = 0; // every case passed; record: recorded
constexpr int kExitFailed = 1; // some did not; record: not recorded (told why)
constexpr int kExitUsage = 2;  // the command was not used as it is meant: nothing ran
// lessoncheck itself could not go on: a file or its own output could not be written, or
// any other failure of its own. Status 1, as any refused read or write; the message on
// standard error says which it was.
constexpr int kExitOwnFailure = 1;
// A stop by a signal is 128 + its number (stop.hpp).

// The command was not used as it is meant: its message, and whether the
// command's usage follows it. Caught in main, which exits with kExitUsage.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message, bool with_usage = true)
        : std::runtime_error(message), show_usage(with_usage)
    {
    }
    bool show_usage;
};

} // namespace lessoncheck

// lessoncheck's own streams at a terminal: whether they are, and what a
// person types there.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace lessoncheck {

// True when `descriptor` (0, 1 or 2: standard input, output, error) is a
// terminal, not a file or a pipe.
bool is_terminal(int descriptor);

// What the person at the terminal types next on standard input: a line
// with Enter, or what a Ctrl-D hands over (with "\x04" after it; "\x04"
// alone: the end of the input). None once `stopped` says so, and on
// Windows, which reads no console so. Throws, with the cause, when
// standard input cannot be read.
std::optional<std::string> typed_at_terminal(const std::function<bool()>& stopped);

} // namespace lessoncheck

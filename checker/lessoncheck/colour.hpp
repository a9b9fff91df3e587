// All of lessoncheck's colour, in one place: the terminal codes when the
// report goes to a terminal that wants them, else nothing.
#pragma once

#include <string>

namespace lessoncheck {

struct Colour {
    explicit Colour(bool on)
        : red(on ? "\x1b[31m" : ""), green(on ? "\x1b[32m" : ""), bold(on ? "\x1b[1m" : ""),
          plain(on ? "\x1b[0m" : "")
    {
    }
    std::string red, green, bold, plain;
};

} // namespace lessoncheck

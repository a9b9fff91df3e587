/*
 * Tests standard output by its descriptor for colours and by std::cout's state for failure. An
 * empty NO_COLOR counts as unset, and EIO stands in where errno holds no cause.
 */
#include "output.hpp"

#include "terminal.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace lessoncheck {

bool wants_colour()
{
    const char* no_colour = std::getenv("NO_COLOR");
    return is_terminal(1) && (no_colour == nullptr || *no_colour == '\0');
}

bool output_written()
{
    if (std::cout) {
        return true;
    }
    std::cerr << "lessoncheck: cannot write to standard output: "
              << std::strerror(errno != 0 ? errno : EIO) << "\n";
    return false;
}

} // namespace lessoncheck

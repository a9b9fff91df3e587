#include "terminal.hpp"

#include <io.h>

namespace lessoncheck {

bool is_terminal(int descriptor)
{
    return _isatty(descriptor) != 0;
}

std::optional<std::string> typed_at_terminal(const std::function<bool()>&)
{
    return std::nullopt; // record types at a Windows console only from a file or a pipe
}

} // namespace lessoncheck

// The parts of run_program.hpp that are the same on every system.
#include "run_program.hpp"

namespace runner {

std::string crlf_to_lf(const std::string& text)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            converted += text[i];
        }
    }
    return converted;
}

std::mutex& start_mutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace runner

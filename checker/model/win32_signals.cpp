// signals.hpp on Windows: an exception code in hexadecimal.
#include "signals.hpp"

#include <cstdio>
#include <string>

namespace runner {

std::string signal_id(int signal)
{
    char name[16];
    std::snprintf(name, sizeof name, "0x%08X", static_cast<unsigned>(signal));
    return name;
}

bool is_kill(int)
{
    return false; // a job that is ended leaves an exit code, not an exception
}

} // namespace runner

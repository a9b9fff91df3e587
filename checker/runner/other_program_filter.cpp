// program_filter.hpp where the system has no seccomp: nothing is refused.
#include "program_filter.hpp"

namespace runner {

bool confine_program(std::size_t)
{
    return true;
}

bool program_filter_holds()
{
    return false;
}

bool leave_callers_keyring()
{
    return true;
}

} // namespace runner

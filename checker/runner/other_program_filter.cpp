// program_filter.hpp where the system has no seccomp: nothing is refused.
#include "program_filter.hpp"

namespace runner {

bool confine_program(std::size_t, int* listener)
{
    if (listener != nullptr) {
        *listener = -1;
    }
    return true;
}

bool answer_refused_start(int)
{
    return false;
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

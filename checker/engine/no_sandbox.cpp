// What every system without bubblewrap shares: no sandbox to find, no
// user of a check's own, no folders bound in. Its words for the bounds are
// each system's own (other_sandbox.cpp, win32_sandbox.cpp).
#include "sandbox.hpp"

#include <stdexcept>

namespace lessoncheck {

Sandbox find_sandbox()
{
    return Sandbox();
}

CheckUser::CheckUser(const Sandbox&) {}

CheckUser::~CheckUser() = default;

std::vector<std::string> system_folder_binds()
{
    return {};
}

void make_users_folder(const std::string& folder, long)
{
    throw std::runtime_error("cannot make the compiler's folder " + folder +
                             ": a check has no user of its own on this system");
}

std::string memory_bound_words(const runner::Limits& limits, const std::string& each_process)
{
    return limits.processes > 1 ? each_process : " for each of its processes";
}

} // namespace lessoncheck

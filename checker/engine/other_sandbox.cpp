// No sandbox, on a POSIX system other than Linux: a check runs as
// lessoncheck's own user, with the bounds that the runner holds here.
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

std::string process_bound_words(const Sandbox& sandbox, const runner::Limits& limits)
{
    // No filter: the system's bound on the user's processes alone, where root.
    const bool processes_counted = sandbox.as_root;
    return processes_counted && limits.processes > 0
               ? ", " + std::to_string(program_tasks(limits.processes)) + " processes at once"
               : "";
}

std::string without_sandbox_sentence(const Sandbox& sandbox, const std::string& bounds)
{
    return unsandboxed_sentence("there is no sandbox on this system", sandbox, bounds);
}

} // namespace lessoncheck

// No sandbox, on a POSIX system other than Linux: a check runs as
// lessoncheck's own user, with the bounds that the runner holds here.
#include "sandbox.hpp"

namespace lessoncheck {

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

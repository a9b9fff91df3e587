// No sandbox on Windows: a check runs as lessoncheck's own user, in a job
// object, which holds its memory and ends every process it started with it.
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

std::string process_bound_words(const Sandbox&, const runner::Limits&)
{
    return ""; // the job object does not bound how many processes run at once
}

std::string without_sandbox_sentence(const Sandbox&, const std::string&)
{
    return "Each program ran in a scratch folder of its own, without a file-system sandbox: it "
           "could read and change your files, as you can. A job object still held its memory, "
           "and every process that it started ended with it.";
}

} // namespace lessoncheck

// No sandbox on Windows: a check runs as lessoncheck's own user, in a job
// object, which holds its memory and ends every process it started with it.
#include "sandbox.hpp"

namespace lessoncheck {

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

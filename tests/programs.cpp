#include "programs.hpp"

#include <cstdlib>

namespace testing_support {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::chrono::milliseconds program_time_limit()
{
    return std::chrono::seconds(10);
}

RunOptions program_options()
{
    RunOptions options;
    options.limits.time = program_time_limit();
    return options;
}

std::vector<std::string> program_command(const std::string& name)
{
    std::string folder = environment("TEST_PROGRAM_DIR");
    if (folder.empty()) {
        folder = PROGRAM_DIR;
    }
    return {folder + "/" + name + PROGRAM_SUFFIX};
}

std::string start_failure(const CaseRun& ran)
{
    if (!ran.pipe.start_error.empty()) {
        return ran.pipe.start_error;
    }
    return ran.terminal ? ran.terminal->start_error : "";
}

bool programs_are_windows_programs()
{
    return std::string(PROGRAM_SUFFIX) == ".exe";
}

std::string with_unix_line_ends(const std::string& output)
{
    return programs_are_windows_programs() ? crlf_to_lf(output) : output;
}

} // namespace testing_support

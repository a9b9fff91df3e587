#include "programs.hpp"

#include <cstdlib>

namespace testing_support {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// ".exe" for Windows programs, else nothing.
std::string program_suffix()
{
    const char* suffix = std::getenv("TEST_PROGRAM_SUFFIX");
    return suffix != nullptr ? suffix : PROGRAM_SUFFIX;
}

} // namespace

std::chrono::milliseconds program_time_limit()
{
    // A launcher such as wine may take several seconds to start a program.
    return programs_run_through_a_launcher() ? std::chrono::seconds(40) : std::chrono::seconds(10);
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
    std::vector<std::string> command;
    if (programs_run_through_a_launcher()) {
        command.push_back(environment("TEST_PROGRAM_LAUNCHER"));
    }
    command.push_back(folder + "/" + name + program_suffix());
    return command;
}

bool programs_run_through_a_launcher()
{
    return !environment("TEST_PROGRAM_LAUNCHER").empty();
}

bool programs_are_windows_programs()
{
    return program_suffix() == ".exe";
}

std::string with_unix_line_ends(const std::string& output)
{
    return programs_are_windows_programs() ? crlf_to_lf(output) : output;
}

std::string cases_folder()
{
    return CASES_DIR;
}

} // namespace testing_support

#include "programs.hpp"

#include <random>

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

std::string cases_folder()
{
    return CASES_DIR;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::random_device random;
    do {
        folder_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    } while (!std::filesystem::create_directory(folder_));
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

std::string ScratchFolder::folder() const
{
    return folder_.string();
}

} // namespace testing_support

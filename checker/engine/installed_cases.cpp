#include "installed_cases.hpp"

#include "files.hpp"

#include <filesystem>

namespace lessoncheck {

namespace {

// The folder this program was started from.
std::string own_folder(const char* argv0)
{
    // A name without a folder was found on PATH.
    const std::string path = find_on_path(argv0);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? "." : resolved.parent_path().string();
}

} // namespace

// The lessons' cases and the exercises' cases: those installed beside this
// program, else those of the source tree it was built from.
std::string lessons_folder(const char* argv0)
{
    const std::string installed = own_folder(argv0) + "/../share/count-and-repeat/cases";
    return is_folder(installed) ? installed : LESSONCHECK_SOURCE_CASES;
}

std::string exercises_folder(const char* argv0)
{
    const std::string share = own_folder(argv0) + "/../share/count-and-repeat";
    return is_folder(share + "/cases") ? share + "/exercises/cases" : LESSONCHECK_SOURCE_EXERCISES;
}

// The folder that holds `program`'s cases: the lessons', or for an
// exercise the exercises'.
std::string default_cases_folder(const char* argv0, const std::string& program)
{
    const std::string lessons = lessons_folder(argv0);
    const std::string exercises = exercises_folder(argv0);
    if (!is_folder(lessons + "/" + program) && is_folder(exercises + "/" + program)) {
        return exercises;
    }
    return lessons;
}

} // namespace lessoncheck

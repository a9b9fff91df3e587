/*
 * Tests whether a path can be started as a program, and uses that test to pick the first match for
 * a name among the folders of PATH.
 */
#include "files.hpp"

#include "formats.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace lessoncheck {

namespace {

bool is_file(const std::string& path)
{
    // With an error code, a path that is missing or cannot be examined gives false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

bool can_run(const std::string& path)
{
#if defined(_WIN32)
    return is_file(path) && ends_with(path, ".exe");
#else
    // X_OK also succeeds on a folder that may be searched, so the file test is needed too.
    return is_file(path) && access(path.c_str(), X_OK) == 0;
#endif
}

std::string find_on_path(const std::string& name)
{
#if defined(_WIN32)
    const char separator = ';';
    const std::vector<std::string> endings = {"", ".exe"};
    const bool has_folder = name.find_first_of("/\\") != std::string::npos;
#else
    const char separator = ':';
    const std::vector<std::string> endings = {""};
    const bool has_folder = name.find('/') != std::string::npos;
#endif
    std::vector<std::string> folders;
    if (has_folder) {
        // The empty prefix tries the name as given, without PATH.
        folders.push_back("");
    }
    else {
        const char* path = std::getenv("PATH");
        const std::string all = path != nullptr ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= all.size()) {
            // The last folder has no separator after it, so npos becomes the length: in
            // "/usr/bin:/bin" end is 8, then 13, and start 14 ends the loop.
            const std::size_t end = std::min(all.find(separator, start), all.size());
            // An empty entry is skipped, not taken as the current folder.
            if (end > start) {
                folders.push_back(all.substr(start, end - start) + "/");
            }
            start = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        for (const std::string& ending : endings) {
            if (can_run(folder + name + ending)) {
                return folder + name + ending;
            }
        }
    }
    return "";
}

} // namespace lessoncheck

/*
 * Gives tests the case folder's path, a substring counter, and a temporary folder that lasts as
 * long as its object.
 */
#include "support.hpp"

#include <random>

namespace testing_support {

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
    // create_directory returns false when the name is already taken, so a clash draws another
    // number; other failures throw.
    do {
        folder_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    } while (!std::filesystem::create_directory(folder_));
}

ScratchFolder::~ScratchFolder()
{
    // With an error_code, a failed removal doesn't throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

std::string ScratchFolder::folder() const
{
    return folder_.string();
}

} // namespace testing_support

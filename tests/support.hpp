// What every test binary may use, none of which runs a program: the case
// files' folder, counting, and a scratch folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testing_support {

// The folder of the case files: lessons/<program>/<name>.case.
std::string cases_folder();

// How many times `part` stands in `text`, none overlapping.
std::size_t count_of(const std::string& text, const std::string& part);

// A fresh folder in the system's folder for temporary files, named
// `prefix` and a random number, removed with everything in it at the end.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string folder() const;

  private:
    std::filesystem::path folder_;
};

} // namespace testing_support

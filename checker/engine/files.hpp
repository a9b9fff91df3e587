// What is at a path: a folder, a program this system starts, a program
// found on PATH.
#pragma once

#include "case_file.hpp"

#include <string>

namespace lessoncheck {

// True when `path` is a file that this system will start as a program.
bool can_run(const std::string& path);

// True when `path` is a folder: the model's, for every part.
using runner::is_folder;

// The full path of `name` on PATH, or "" when it is not there.
std::string find_on_path(const std::string& name);

} // namespace lessoncheck

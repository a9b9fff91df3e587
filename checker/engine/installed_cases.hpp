// Where the cases are: installed beside lessoncheck
// (share/count-and-repeat/cases, .../exercises/cases), else those of the
// source tree it was built from.
#pragma once

#include <string>

namespace lessoncheck {

// The lessons' cases and the exercises' cases, for the lessoncheck started
// as `argv0`.
std::string lessons_folder(const char* argv0);
std::string exercises_folder(const char* argv0);

// The folder that holds `program`'s cases: the lessons', or for an
// exercise the exercises'.
std::string default_cases_folder(const char* argv0, const std::string& program);

} // namespace lessoncheck

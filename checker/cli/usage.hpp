// lessoncheck's usage, which a usage error shows, and its help (--help):
// the usage and each option's line from the table (options.hpp).
#pragma once

#include <string>

namespace lessoncheck {

// The usage of every command but record.
extern const char* const kUsage;
// The usage of lessoncheck record.
extern const char* const kRecordUsage;

// What --help shows for `command` (a Command of options.hpp).
std::string help_text(unsigned command);

} // namespace lessoncheck

// lessoncheck's commands, each in a file of its own, each taking the
// options that parse_options read for it (options.hpp) and returning the
// exit status (exit_status.hpp); main picks one. Each throws UsageError.
#pragma once

#include "options.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

// lessoncheck PROGRAM SUBMISSION... (check_command.cpp).
int check_command(const Options& options, const char* argv0);
// lessoncheck --list, and record --list (list_command.cpp).
int list_command(const Options& options, const char* argv0);
// lessoncheck selftest PROGRAM (selftest_command.cpp).
int selftest_command(const Options& options, const char* argv0);
// lessoncheck record PROGRAM MODEL [CASE] (record_command.cpp).
int record_command(const Options& options, const char* argv0);
// The options of lessoncheck record --list [--cases DIR], the words after
// "record" (record_command.cpp).
Options record_list_options(const std::vector<std::string>& words);
// lessoncheck merge PART.json... (merge_command.cpp).
int merge_command(const Options& options, const char* argv0);
// lessoncheck variants PROGRAM (variants_command.cpp).
int variants_command(const Options& options, const char* argv0);

} // namespace lessoncheck

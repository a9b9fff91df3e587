// What a check of a class and selftest share: the cases of the level
// asked for, the settings each submission runs with, the variants for the
// hints, and the class checked until told to stop.
#pragma once

#include "accepted_variants.hpp"
#include "options.hpp"
#include "results.hpp"
#include "submission.hpp"
#include "variant_file.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lessoncheck {

// Whether `folder` is the lessons' folder, whose variants are named in the lessons' words.
bool is_lessons_folder(const char* argv0, const std::string& folder);

// Told to stop while the variants were made: every compiler and run has
// ended, and lessoncheck ends with the stop's exit status.
void exit_if_stopped(int stopped_by, const std::string& program);

// `settings` for the variants of one reference answer, which share its
// leading includes: those are compiled once, if a variant is compiled at
// all, and go with the copy.
Settings with_header(const Settings& settings);

// FOLDER/PROGRAM/accepted-variants: the changes to the model answer that
// pass every case and are accepted so, each with its reason.
std::string accepted_path(const std::string& folder, const std::string& program);

// The accepted changes of PROGRAM's cases in FOLDER (none where there is no
// such file); throws std::runtime_error, with the file and the cause, where
// it cannot be read or is not such a file.
std::vector<variants::AcceptedVariant> accepted_variants(const std::string& folder,
                                                         const std::string& program);

// `count` small change(s).
std::string small_changes(std::size_t count);

// The variants of the program for the hints of a check (variant_hints.hpp).
std::optional<variants::VariantFile> check_variants(const char* argv0, const std::string& folder,
                                                    const std::string& program,
                                                    const Settings& settings, unsigned jobs);

// The case hints that the learner's code bears out (keep_hints_the_code_bears_out), the
// hints from what each failed screen shows (observe_screens) and from
// the variant that shows it, where `found` has the variants: each checked
// against the learner's source beside the reference answer in `folder`.
void explain_screens(Class& checked, const std::string& folder, const std::string& program,
                     const std::optional<variants::VariantFile>& found);

// The folder for temporary files, where each submission gets a scratch
// folder: when it is missing, nothing can be checked.
void check_temporary_folder();

// The cases of the level asked for; a usage error when there are none.
std::vector<runner::Case> cases_of_level(const std::vector<runner::Case>& all,
                                         const Options& options, const std::string& folder);

// How the programs were run: in a sandbox or not, and, where it is not the
// usual, how each case ran at a terminal.
void print_how_they_ran(const Class& checked);

// How each submission runs: the sandbox and the limits the options give,
// told in `checked`'s sentences. Throws where the checks' user cannot reach
// the folder for temporary files.
Settings run_settings(const Options& options, Class& checked);

// Checks every submission of the options, then calls `report`, which
// returns the exit status. Told to stop (Ctrl-C, SIGTERM): every running
// program and compiler ends at once, nothing more starts, and what was
// checked whole is reported; the scratch folders go with their submissions.
int check_until_stopped(Class& checked, const Options& options, const Settings& settings,
                        const std::function<int()>& report);

} // namespace lessoncheck

// lessoncheck's options: one table for every command (each option's name,
// its value, the commands that take it and its help line) and the one
// parser that reads it. A usage error is the one UsageError
// (exit_status.hpp), with its reason.
#pragma once

#include "exit_status.hpp"
#include "sandbox.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace lessoncheck {

// A command of lessoncheck, as a bit, so that an option names the commands
// that take it. `list` is `lessoncheck --list`, a check's words read first.
enum Command : unsigned {
    kCheck = 1u << 0,
    kList = 1u << 1,
    kSelftest = 1u << 2,
    kRecord = 1u << 3,
    kMerge = 1u << 4,
    kVariants = 1u << 5,
};

// Every option's value, for whichever command was given, and the words
// that are no option.
struct Options {
    std::vector<std::string> words;       // the program, submissions, parts, model, case
    std::vector<std::string> given;       // each option given, by its name, in order
    std::string program;                  // the command's program, once it has read its words
    std::vector<std::string> submissions; // a check's, once read (--shard: its part)
    bool help = false;                    // --help: the usage and the options, nothing run
    bool list = false;                    // --list
    std::string level = "lesson";
    std::string cases_folder;
    bool every_failure = false; // each failed case in full, not only the first of its kind
    unsigned jobs = 0;
    std::size_t memory_mib = 512;
    std::size_t process_limit = kCheckProcesses;
    long time_limit_seconds = 2;
    bool no_cache = false; // every source compiled, none taken from the cache (compile_cache.hpp)
    std::string csv, html, json;
    std::string gradescope, junit, markdown; // report files
    std::string feedback;                    // the folder of each submission's report
    std::string compare;           // an earlier run's JSON report, to tell what changed since
    std::string gradescope_hidden; // a hidden case's visibility in Gradescope's results
    std::string shard;             // "K/N": the K-th of N parts of the submissions
    std::string model;             // variants: the reference answer, when not beside the cases
    bool check_only = false;       // variants: only whether the data file is current
    bool accepted_only = false;    // variants: only whether the passing ones are accepted
    bool force = false;            // record: write over a case that exists
    int points = -1;               // record: the case's points header; -1: none
    bool hidden = false;           // record: the case is hidden
};

// One option of the table.
struct OptionRow {
    const char* name;  // "--jobs"
    const char* value; // its value in the help ("N"); nullptr: it takes none
    unsigned commands; // the Command bits of those that take it
    const char* help;  // its help line
    void (*take)(Options& options, const std::string& value);
};

// The table: each option once for each meaning it has (--level is
// lesson|all for a check, lesson|edge for record).
const std::vector<OptionRow>& option_rows();

// The option `name` of `command`, or null where that command takes none.
const OptionRow* option_of(unsigned command, const std::string& name);

// Reads `words` (those after the command's own name) for `command`: each
// option the table gives it, with its value; "--" ends the options; "-h"
// is "--help", which ends the reading. An option that `command` does not
// take is a usage error, with the reason where the command has one (merge
// takes no --html: ...); throws UsageError.
Options parse_options(unsigned command, const std::vector<std::string>& words);

// Whether `name` was given.
bool was_given(const Options& options, const std::string& name);

// The whole number in `text`, from `least` to `most`; otherwise a usage
// error that says `expected`.
long long number_in(const std::string& text, long long least, long long most,
                    const std::string& expected);

// The help of `command`'s options, a line each, from the table.
std::string options_help(unsigned command);

} // namespace lessoncheck

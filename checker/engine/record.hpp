// lessoncheck record: a program's case files written by running a model
// answer at a terminal, as a case is run, and typing at it what record
// reads on its own standard input; or every case of a program recorded
// anew from its model, the typing and the headers kept.
#pragma once

#include "case_file.hpp"
#include "exit_status.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lessoncheck {

// What record is told (the command line reads it: record_command.cpp).
struct RecordOptions {
    std::string program;
    std::string model;        // a .cpp file, a program, or a folder holding either
    std::string case_name;    // empty: every case of the program, recorded anew
    std::string cases_folder; // empty: where the program's cases are today
    std::string level = "lesson";
    bool force = false; // write over a case that exists
    int points = -1;    // the case's points header; -1: none (1 point)
    bool hidden = false;
    unsigned jobs = 0; // 0: one a processor
    long time_limit_seconds = 2;
    std::size_t memory_mib = 512;
    bool no_cache = false; // the model compiled, not taken from the cache
};

// Runs record as `options` say; `default_folder` gives the folder of cases
// for a program when none was named. Returns the exit status (exit_status.hpp):
// kExitPassed recorded, kExitFailed not recorded (told on standard error),
// kExitOwnFailure when a case could not be written or its own input read.
// Throws UsageError.
int record(const RecordOptions& options,
           const std::function<std::string(const std::string&)>& default_folder);

} // namespace lessoncheck

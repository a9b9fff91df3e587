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

// What is typed at the model for `input` (record's standard input, whole),
// one item each time it waits: each line and its Enter; a Ctrl-D byte
// (\x04) as Ctrl-D; text that a Ctrl-D byte or the end of the input
// follows as that text and Ctrl-D, which hands it over, then a second
// Ctrl-D, which ends the input (the case form «2»«^D»). "\r\n" is a line end.
std::vector<std::string> keys_of_input(const std::string& input);

// `old_text` (a case file's whole text) with its screen, the part after the
// line "---", made `new_body`, in the file's own line ends; the headers are
// kept byte for byte.
std::string with_new_screen(const std::string& old_text, const std::string& new_body);

// The lines that differ between `expected` and `actual`, as a short line
// diff: "- " a line only in `expected`, "+ " one only in `actual`, each made
// printable, at most `most` of them (the rest counted).
std::string line_diff(const std::string& expected, const std::string& actual, std::size_t most);

// Runs record as `options` say; `default_folder` gives the folder of cases
// for a program when none was named. Returns the exit status (exit_status.hpp):
// kExitPassed recorded, kExitFailed not recorded (told on standard error),
// kExitOwnFailure when a case could not be written or its own input read.
// Throws UsageError.
int record(const RecordOptions& options,
           const std::function<std::string(const std::string&)>& default_folder);

} // namespace lessoncheck

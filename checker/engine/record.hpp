// lessoncheck record: a program's case files written by running a model
// answer at a terminal, as a case is run, and typing at it what record
// reads on its own standard input; or every case of a program recorded
// anew from its model, the typing and the headers kept.
#pragma once

#include "case_file.hpp"
#include "exit_status.hpp"
#include "run_result.hpp"
#include "submission.hpp"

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

// What the model did at a terminal: the screen before each input and the
// keys typed, and how it ended, with its last screen.
struct TerminalRecording {
    std::vector<runner::Keystrokes> typing;
    runner::TerminalRun run;
    std::string problem; // why typing stopped before the model ended; "": it did not
};

// The keys to type next once the model waits; none: nothing more is given.
using NextKeys = std::function<std::optional<std::string>()>;
// Shown the whole screen at each wait and at the end.
using ShowScreen = std::function<void(const std::string&)>;

// The steps of record that start processes or read its own standard input:
// a test stands in for them to check what record writes and refuses without
// a compiler or a program.
class RecordSteps {
  public:
    virtual ~RecordSteps() = default;
    // As check_settings (submission.hpp), with the sandbox found and tried.
    virtual Settings settings(long time_limit_seconds, std::size_t memory_mib) const = 0;
    // As prepare (submission.hpp): the model compiled or found.
    virtual void prepare(Prepared& prepared, const std::string& model, const std::string& program,
                         const Settings& settings) const = 0;
    // Runs the prepared model with `arguments` at a terminal, as a case is
    // run, typing what `next_keys` gives each time it waits for input
    // (none: it is ended, wanting more input unless lessoncheck was told to
    // stop); `show`, where given, sees the screen at each wait and at the end.
    virtual TerminalRecording at_terminal(const Prepared& prepared, const Settings& settings,
                                          const std::vector<std::string>& arguments,
                                          const NextKeys& next_keys,
                                          const ShowScreen& show) const = 0;
    // Runs the prepared model through a pipe with the case's arguments and
    // standard input, as a case's pipe run.
    virtual runner::RunResult through_pipe(const Prepared& prepared, const Settings& settings,
                                           const runner::Case& recorded) const = 0;
    // The whole of record's standard input; none where it is a terminal,
    // at which a person types.
    virtual std::optional<std::string> given_input() const = 0;
};

// The steps themselves: the runner's run_at_terminal and run_case, and
// the console's standard input.
const RecordSteps& real_record_steps();

// Runs record as `options` say; `default_folder` gives the folder of cases
// for a program when none was named. Returns the exit status (exit_status.hpp):
// kExitPassed recorded, kExitFailed not recorded (told on standard error),
// kExitOwnFailure when a case could not be written or its own input read.
// Throws UsageError.
int record(const RecordOptions& options,
           const std::function<std::string(const std::string&)>& default_folder,
           const RecordSteps& steps = real_record_steps());

} // namespace lessoncheck

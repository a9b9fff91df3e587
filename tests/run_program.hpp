// Runs a built program as a separate process, the way a user does.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    std::string output;            // every byte written to standard output
    std::string errors;            // every byte written to standard error
    int exit_code = -1;            // -1 when the program did not exit by itself
    bool timed_out = false;        // killed: the time limit ran out
    bool hit_output_limit = false; // killed: it wrote more than the output limit
};

// The time limit for one run of a program: longer through a launcher.
std::chrono::milliseconds program_time_limit();

struct RunLimits {
    std::chrono::milliseconds time = program_time_limit();
    std::size_t output_bytes = 1 << 20;
    std::size_t memory_bytes = 0; // the child's address space; 0: no limit
};

// What the program is started with.
struct RunOptions {
    std::optional<std::string> input; // written to standard input, which is then
                                      // closed; std::nullopt: standard input closed
    std::string input_path;           // when set: standard input is this file instead
    bool output_closed = false;       // start with standard output closed
    bool output_unwritable = false;   // standard output refuses every write: "Broken pipe"
    RunLimits limits;
};

// Runs `command` (the program's path, then its arguments) and collects what
// it writes until it exits. A program that runs past the time limit or
// writes more than the output limit is killed; the output kept is then at
// most `limits.output_bytes` long. A command that cannot be started writes
// "cannot start <path>: <reason>" on its standard error and exits with 127.
RunResult run_program(const std::vector<std::string>& command, const RunOptions& options = {});

// `text` with every "\r\n" made "\n".
std::string crlf_to_lf(const std::string& text);

// The argument vector that execv takes for `command`: pointers into its
// strings, ended by a null pointer. It lives as long as `command` does.
std::vector<char*> argv_for(const std::vector<std::string>& command);

// In a child whose execv of `path` has just failed: writes
// "cannot start <path>: <reason>" on its standard error.
void report_cannot_start(const char* path);

// The command that starts one of this project's programs, by its name.
//
// The programs are the ones built beside the tests, unless these variables
// name others: TEST_PROGRAM_DIR (their folder), TEST_PROGRAM_SUFFIX (".exe")
// and TEST_PROGRAM_LAUNCHER (a program that starts them, such as wine).
std::vector<std::string> program_command(const std::string& name);

// True when the programs run through a launcher: they are then not
// processes of this system, and the pseudo-terminal tests are skipped.
bool programs_run_through_a_launcher();

// True when the programs are Windows programs (TEST_PROGRAM_SUFFIX is ".exe").
bool programs_are_windows_programs();

// What a program wrote, with Windows' "\r\n" line ends made "\n" when the
// programs are Windows programs; unchanged otherwise.
std::string with_unix_line_ends(const std::string& output);

} // namespace testing_support

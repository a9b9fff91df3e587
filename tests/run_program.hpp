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
    int exit_code = -1;            // -1 when the program did not exit by itself
    bool timed_out = false;        // killed: the time limit ran out
    bool hit_output_limit = false; // killed: it wrote more than the output limit
};

struct RunLimits {
    std::chrono::milliseconds time{10000};
    std::size_t output_bytes = 1 << 20;
};

// Starts `program` with `args`, writes `input` to its standard input and
// closes it (std::nullopt: the program starts with standard input closed),
// and collects its standard output until it exits. A program that runs past
// the time limit or writes more than the output limit is killed; the output
// kept is then at most `limits.output_bytes` long.
RunResult run_program(const std::string& program, const std::optional<std::string>& input,
                      const std::vector<std::string>& args = {}, RunLimits limits = {});

// Path of a program built by this project, by its name.
std::string program_path(const std::string& name);

} // namespace testing_support

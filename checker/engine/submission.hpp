// A learner's submission: found, compiled if it is a source file, and run
// against cases in a scratch folder of its own, in a sandbox where there
// is one.
#pragma once

#include "case_file.hpp"
#include "limits.hpp"
#include "results.hpp"
#include "run_case.hpp"
#include "sandbox.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace lessoncheck {

class PrecompiledHeader;

struct Settings {
    runner::Limits limits = runner::case_limits();
    Sandbox sandbox;
    std::string compile_cache; // the folder of programs compiled before (compile_cache.hpp);
                               // "": every source is compiled
    // The leading includes of the sources compiled, compiled once (precompiled_header.hpp):
    // set for a reference answer's variants, which share them; none for learners.
    std::shared_ptr<PrecompiledHeader> header;
};

// The settings of a check as its command gives them: the sandbox, found;
// the time limit; the memory limit in MiB (0: none), for each process and
// (on Linux) for all of a check's processes together; the processes at once;
// the user's cache of compiled programs.
Settings check_settings(long time_limit_seconds, std::size_t memory_mib, std::size_t processes);

// A submission made ready to run: compiled or copied into a scratch folder
// of its own, which goes when this does.
class Prepared {
  public:
    Submission submission;
    std::vector<std::string> command; // empty: it cannot run
    std::string executable;           // the program itself, in the scratch folder
    std::string folder;

    Prepared() = default;
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

// The memory that a compile may take, its compiler's and their children's
// each: a small program compiles well within it.
constexpr std::size_t kCompileMemory = std::size_t(2) << 30;

// Finds `given` (an executable, a .cpp file, or a folder holding
// PROGRAM.cpp or an executable named PROGRAM) and compiles it if needed.
void prepare(Prepared& prepared, const std::string& given, const std::string& program,
             const Settings& settings);

// Tried before any submission is made ready: "" when a scratch folder can
// be made in the folder for temporary files and a program copied into it
// starts there as a check starts it; else one line that names the folder,
// says why not and what to do.
std::string scratch_folder_problem(const Settings& settings);

// Runs a prepared submission against one case and judges it.
CaseResult check_case(const Prepared& prepared, const runner::Case& test_case,
                      const Settings& settings);

// The compiler that a .cpp file is compiled with: $CXX, else c++ (on
// Windows: cl where a Developer Command Prompt has put it on PATH, else g++,
// else clang++).
std::string compiler();

// Its flags: C++17 with its usual warnings, and (not for cl) -O1, without
// which GCC cannot tell a variable used before it has a value.
std::vector<std::string> compiler_flags(const std::string& compiler_name);

// The flags of compiler_flags that the compiler at `compiler_path` takes
// (tried once each, on an empty program): -fno-finite-loops, so that a loop
// that never ends stays in the program as written (the optimiser may
// otherwise take it out), and -ftrivial-auto-var-init=pattern, so that a
// variable read before it is given a value holds a telling wrong value
// (an int -16843010, a double a huge negative number), never a lucky 0.
std::vector<std::string> optional_compiler_flags(const std::string& compiler_path);

} // namespace lessoncheck

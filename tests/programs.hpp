// Where the tests find the programs they run, and their cases.
#pragma once

#include "case_file.hpp"
#include "judge.hpp"
#include "kinds.hpp"
#include "run_case.hpp"
#include "run_program.hpp"
#include "support.hpp"
#include "terminal_session.hpp"
#include "text_report.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

using namespace runner;
using lessoncheck::explain;
using lessoncheck::kind_name;

// The time limit for one run of a program.
std::chrono::milliseconds program_time_limit();

// Options with that time limit, for one run of a program.
RunOptions program_options();

// The command that starts one of this project's programs, by its name.
//
// The programs are the ones built beside the tests, unless TEST_PROGRAM_DIR
// names another folder of them (built with libc++, say).
std::vector<std::string> program_command(const std::string& name);

// Why a case's program could not start, through the pipe or at the
// terminal ("cannot start PATH: REASON"); "" when it started both ways.
std::string start_failure(const CaseRun& ran);

// True when the programs are Windows programs.
bool programs_are_windows_programs();

// What a program wrote, with Windows' "\r\n" line ends made "\n" when the
// programs are Windows programs; unchanged otherwise.
std::string with_unix_line_ends(const std::string& output);

} // namespace testing_support

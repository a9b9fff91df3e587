// Checks every submission of a class against the cases, many at once.
#pragma once

#include "results.hpp"
#include "submission.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lessoncheck {

// How many submissions may be made ready (compiled) at once on `jobs`
// threads, where `available_bytes` of memory are free (0: not known): as
// many as the memory holds at the compiler's limit each, at least one,
// at most `jobs`.
unsigned compiles_at_once(std::size_t available_bytes, unsigned jobs);

// The memory that is free for new programs now: MemAvailable of
// /proc/meminfo on Linux, the physical memory free on Windows; 0 where the
// system does not say.
std::size_t available_memory();

// How many processors this process may run on: those Linux allows it (a
// machine's share, or what taskset gave), else every processor the system
// has; at least 1.
unsigned available_processors();

// How many processors `allowed` (a list as Linux writes it: "0-3,8,10-11")
// names; 0 where it is not such a list.
unsigned processors_in_list(const std::string& allowed);

// The steps of a check that start processes, as check_class reaches them:
// a test stands in for them to check the class's threads, order and
// failures without a compiler or a program.
class CheckSteps {
  public:
    virtual ~CheckSteps() = default;
    // As prepare (submission.hpp).
    virtual void prepare(Prepared& prepared, const std::string& given, const std::string& program,
                         const Settings& settings) const = 0;
    // As check_case (submission.hpp).
    virtual CaseResult check_case(const Prepared& prepared, const runner::Case& test_case,
                                  const Settings& settings) const = 0;
    // True once lessoncheck was told to stop (runner::runs_ended).
    virtual bool stopped() const = 0;
};

// The steps themselves: submission.hpp's, and the runner's stop.
const CheckSteps& real_steps();

// Makes each of `given` ready and checks every case in `checked.cases`, up to `jobs` cases
// and compiles_at_once compiles at once, each on a thread of its own (at `jobs` 1, one thing at
// a time), and fills in
// `checked.submissions` in the order given, and `checked.date` with the time it began. A
// submission's cases are checked as soon as it is ready, while others are still being compiled;
// a case that met its time limit beside compiles is checked again once they have all ended (with
// more jobs than processors, alone), and that verdict counts.
// `case_done` is called after each case, one call at a time. A failure inside one submission's
// check makes that submission cannot-start, with the reason; it never stops the others. Once
// runner::end_all_runs() has been called (lessoncheck was told to stop), nothing more starts, and
// only the submissions that were checked whole before it are in `checked.submissions`; returns how
// many were not.
std::size_t check_class(Class& checked, const std::vector<std::string>& given,
                        const Settings& settings, unsigned jobs,
                        const std::function<void()>& case_done,
                        const CheckSteps& steps = real_steps());

} // namespace lessoncheck

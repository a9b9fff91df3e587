/*
 * Describes the verdict kinds in one constant table: the name a report prints, a rank, a default
 * hint, a family and a short mark. Lookups by kind search that table row by row, and the choice
 * between two kinds compares their ranks, where the smaller number wins. Families have no table:
 * two switches turn them into a title for people and a key without spaces. Nothing here changes
 * once it is built, so callers may keep the references they get.
 */
#include "kinds.hpp"

#include <iterator>

namespace lessoncheck {

namespace {

using runner::Kind;

// In the order of how telling each is.
const KindInfo kKinds[] = {
    {Kind::crashed, "crashed", 0,
     "Your program was stopped by the system before it finished: look for a division by zero "
     "or an array used past its end.",
     Family::limits, "crash"},
    {Kind::process_limit, "process-limit", 1,
     "Your program started more processes or threads than the limit: does a loop start a "
     "program (fork, system) or a thread on each pass?",
     Family::limits, "procs"},
    {Kind::memory_limit, "memory-limit", 2,
     "Your program kept asking for memory: does a loop add to a vector or a string without "
     "end? Check that the loop's test becomes false, and that each pass reads something new.",
     Family::limits, "mem"},
    {Kind::time_limit, "time-limit", 3,
     "Your program was still running, not waiting for input, when the time was up: a loop "
     "whose test never becomes false? Check that the loop's step changes the variable that its "
     "test looks at.",
     Family::limits, "time"},
    {Kind::output_limit, "output-limit", 4,
     "Your program wrote far more than the case expects: a loop that never ends?", Family::limits,
     "flood"},
    {Kind::waits_for_input, "waits-for-input", 5,
     "Your program waited for more input after the last line that the case types: it asks for "
     "more than the case gives. Check your loop's test and how many times your program reads.",
     Family::prompts, "wait"},
    {Kind::prompt_not_shown, "prompt-not-shown", 6,
     "Your program waited for input before its question was on the screen. std::cin shows what "
     "std::cout has written only while the two are tied: remove std::cin.tie(nullptr), or "
     "write std::flush after the question.",
     Family::prompts, "prmpt"},
    {Kind::wrong_output, "wrong-output", 7,
     "Compare your line with the expected one at the first difference: the text, the numbers "
     "and their order must be exactly the same.",
     Family::wrong_output, "out"},
    {Kind::missing_line_end, "missing-line-end", 8,
     "A line does not end: end it with std::endl (or \"\\n\"), as the expected screen does.",
     Family::whitespace, "eol"},
    {Kind::whitespace, "whitespace", 9,
     "Only spaces or tabs differ: count the spaces inside your quoted texts (the dots above are "
     "spaces).",
     Family::whitespace, "space"},
    {Kind::exit_status, "exit-status", 10,
     "The screen is right, but main returned another value: end main with return 0.",
     Family::wrong_output, "exit"},
    {Kind::passed, "passed", 11, "", Family::passed, "\xE2\x9C\x93"},
};

} // namespace

const std::vector<KindInfo>& all_kinds()
{
    // Copied from the table on the first call and kept until the program ends. Its elements are
    // other objects than those kind_info returns, so compare entries by kind, not by address.
    static const std::vector<KindInfo> all(std::begin(kKinds), std::end(kKinds));
    return all;
}

const KindInfo& kind_info(Kind kind)
{
    // A kind added to the enum needs a row in the table: without one the search ends at the first
    // row, and the kind is reported as a crash of rank 0.
    for (const KindInfo& info : kKinds) {
        if (info.kind == kind) {
            return info;
        }
    }
    return kKinds[0]; // every kind is in the table
}

std::string kind_name(Kind kind)
{
    return kind_info(kind).name;
}

std::vector<std::string> kind_names()
{
    std::vector<std::string> names;
    // Follows the order of the rows, not the rank field; the two agree because the rows carry the
    // ranks 0 to 11 in turn.
    for (const KindInfo& info : kKinds) {
        names.push_back(info.name);
    }
    return names;
}

Kind more_telling(Kind a, Kind b)
{
    // Time-limit (3) against wrong-output (7) gives time-limit. Passed has the largest rank, 11,
    // so it gives way to the other kinds and can start a search for the most telling one.
    return kind_info(a).rank <= kind_info(b).rank ? a : b;
}

std::string family_name(Family family)
{
    // With no default label, a compiler can warn when a new family has no case here; not_run
    // breaks out to the last return.
    switch (family) {
    case Family::passed:
        return "passed";
    case Family::wrong_output:
        return "wrong output";
    case Family::whitespace:
        return "whitespace and line ends";
    case Family::prompts:
        return "prompts and waits";
    case Family::limits:
        return "limits and crashes";
    case Family::not_run:
        break;
    }
    return "compile error or cannot start";
}

std::string family_key(Family family)
{
    // The key is the family's, not the kind's: an exit-status verdict has the key wrong-output.
    switch (family) {
    case Family::passed:
        return "passed";
    case Family::wrong_output:
        return "wrong-output";
    case Family::whitespace:
        return "whitespace";
    case Family::prompts:
        return "prompts";
    case Family::limits:
        return "limits";
    case Family::not_run:
        break;
    }
    return "not-run";
}

} // namespace lessoncheck

/*
 * Holds the usage texts as constants and builds the --help text by joining one of them to the
 * option lines that options_help gives for a set of commands. Including usage.hpp matters here:
 * its extern declarations give the two constants external linkage, which a const at namespace
 * scope would otherwise lack, and other files could not link to them.
 */
#include "usage.hpp"

#include "options.hpp"

namespace lessoncheck {

// The literals join into one string, so each line of the text needs its own "\n"; the
// --gradescope-hidden line is split over two literals and has only one. Columns are aligned by
// hand with spaces.
const char* const kUsage =
    "usage: lessoncheck PROGRAM SUBMISSION... [--level lesson|all] [--cases DIR]\n"
    "                   [--every-failure] [--jobs N] [--time-limit SECONDS] [--memory-limit MIB]\n"
    "                   [--process-limit N] [--no-cache]\n"
    "                   [--csv FILE] [--html FILE] [--json FILE] [--compare OLD.json]\n"
    "                   [--gradescope FILE [--gradescope-hidden "
    "after_due_date|after_published|hidden]]\n"
    "                   [--junit FILE] [--markdown FILE] [--feedback DIR] [--]\n"
    "       lessoncheck --list [--cases DIR]\n"
    "       lessoncheck record PROGRAM MODEL [CASE] ...   (lessoncheck record --help)\n"
    "       lessoncheck PROGRAM SUBMISSION... --shard K/N ...   (the K-th of N parts)\n"
    "       lessoncheck merge PART.json... [--csv FILE] [--html FILE] [--json FILE]\n"
    "                   [--junit FILE] [--markdown FILE] [--gradescope FILE\n"
    "                   [--gradescope-hidden after_due_date|after_published|hidden]]\n"
    "                   [--feedback DIR [--every-failure]]\n"
    "       lessoncheck selftest PROGRAM [--cases DIR] [--jobs N] [--time-limit SECONDS]\n"
    "                   [--memory-limit MIB] [--process-limit N] [--no-cache]\n"
    "                   [--csv FILE] [--html FILE] [--json FILE] [--junit FILE]\n"
    "                   [--markdown FILE] [--feedback DIR]\n"
    "       lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N]\n"
    "                            [--check | --accepted]\n"
    "A SUBMISSION is a program, a .cpp file, or a folder holding PROGRAM.cpp or a\n"
    "program named PROGRAM. With --process-limit N, each process may use the\n"
    "memory limit over N (--memory-limit 256 --process-limit 8: 32 MiB each).\n"
    "See lessoncheck(1).\n";

const char* const kRecordUsage =
    "usage: lessoncheck record PROGRAM MODEL CASE [--cases DIR] [--level lesson|edge]\n"
    "                          [--points N] [--hidden] [--force]\n"
    "       lessoncheck record PROGRAM MODEL [--cases DIR] [--jobs N]\n"
    "       either with [--time-limit SECONDS] [--memory-limit MIB] [--no-cache]\n"
    "       lessoncheck record --list [--cases DIR]   (each case, its level, points and hidden)\n"
    "With CASE, the model answer MODEL (a .cpp file, a program, or a folder holding\n"
    "PROGRAM.cpp) is run at a terminal and typed at with the lines on standard input\n"
    "(live, when standard input is a terminal), and DIR/PROGRAM/CASE.case is written.\n"
    "Without CASE, every case of PROGRAM is recorded anew, its typing and headers kept.\n"
    "See lessoncheck(1).\n";

// Only kRecord has a help of its own; any other command, such as kMerge, gets the shared usage
// with the options of all five commands in `all`.
std::string help_text(unsigned command)
{
    // The commands are bits, joined here into one mask. A new command that shares kUsage has to be
    // added, or options that belong to it alone would be missing from the help.
    const unsigned all = kCheck | kList | kSelftest | kMerge | kVariants;
    // Both usages end in a newline, so the "\n" before "options:" makes an empty line between the
    // two parts.
    return std::string(command == kRecord ? kRecordUsage : kUsage) + "\noptions:\n" +
           options_help(command == kRecord ? kRecord : all);
}

} // namespace lessoncheck

// lessoncheck: runs a learner's own version of one of the seven programs
// against the lessons' cases, at a terminal and through a pipe, and says in
// plain words where and why it differs. Its options are in options.hpp,
// each command in its own file (commands.hpp).
#include "commands.hpp"

#include "exit_status.hpp"
#include "options.hpp"
#include "text.hpp"
#include "usage.hpp"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace lessoncheck;

// The command that the first word names; a check where it names none.
unsigned command_named(int argc, char* argv[])
{
    const std::string first = argc > 1 ? argv[1] : "";
    return first == "record"     ? kRecord
           : first == "merge"    ? kMerge
           : first == "variants" ? kVariants
           : first == "selftest" ? kSelftest
                                 : kCheck;
}

int run(unsigned command, const std::vector<std::string>& words, const char* argv0)
{
    if (command == kRecord) {
        if (std::find(words.begin(), words.end(), "--help") != words.end() ||
            std::find(words.begin(), words.end(), "-h") != words.end()) {
            std::cout << help_text(kRecord);
            return kExitPassed;
        }
        if (!words.empty() && words[0] == "--list") {
            // The cases that record writes, as lessoncheck --list shows them.
            return list_command(record_list_options(words), argv0);
        }
    }
    // A check's words are read with --list's: --list makes it the list.
    const Options options = parse_options(command == kCheck ? kCheck | kList : command, words);
    if (options.help) {
        std::cout << help_text(command);
        return kExitPassed;
    }
    switch (command) {
    case kRecord:
        return record_command(options, argv0);
    case kMerge:
        return merge_command(options, argv0);
    case kVariants:
        return variants_command(options, argv0);
    case kSelftest:
        return selftest_command(options, argv0);
    default:
        return options.list ? list_command(options, argv0) : check_command(options, argv0);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const unsigned command = command_named(argc, argv);
    const std::vector<std::string> words(argv + (command == kCheck ? 1 : 2), argv + argc);
    try {
        return run(command, words, argv[0]);
    }
    catch (const UsageError& error) {
        std::cerr << "lessoncheck: " << printable_name(error.what()) << "\n";
        if (error.show_usage) {
            std::cerr << (command == kRecord ? kRecordUsage : kUsage);
        }
        return kExitUsage;
    }
    catch (const std::exception& error) {
        std::cerr << "lessoncheck: " << printable_name(error.what()) << "\n";
        return kExitOwnFailure;
    }
}

// lessoncheck --list [--cases DIR]: every case, program by program.
#include "commands.hpp"

#include "installed_cases.hpp"
#include "text.hpp"

#include <iostream>
#include <stdexcept>

namespace lessoncheck {

namespace {

// Prints a heading each time the program differs from the previous case's, so cases of one program
// must sit next to each other in the list, or its heading is repeated.
void list_cases(const std::vector<runner::Case>& all)
{
    std::string program;
    for (const runner::Case& test_case : all) {
        if (test_case.program != program) {
            program = test_case.program;
            std::cout << printable_name(program) << "\n";
        }
        // A hidden one-point case with order 2 ends in "1 point, hidden, order 2)"; a negative
        // order is left out, while 0 is shown.
        std::cout << "  " << printable_name(test_case.name) << " ("
                  << printable_name(test_case.level) << ", " << test_case.points
                  << (test_case.points == 1 ? " point" : " points")
                  << (test_case.hidden ? ", hidden" : "")
                  << (test_case.order >= 0 ? ", order " + std::to_string(test_case.order) : "")
                  << ")\n";
    }
}

} // namespace

int list_command(const Options& options, const char* argv0)
{
    if (!options.words.empty()) {
        throw UsageError("--list takes no program or submission");
    }
    // Options that --list does not accept are refused here rather than silently ignored.
    for (const std::string& name : options.given) {
        if (option_of(kList, name) == nullptr) {
            throw UsageError("--list takes --cases DIR alone: it lists the cases, and checks "
                             "nothing");
        }
    }
    const std::string folder =
        options.cases_folder.empty() ? default_cases_folder(argv0, "") : options.cases_folder;
    if (!runner::is_folder(folder)) {
        throw UsageError("there is no folder of cases " + folder);
    }
    std::vector<runner::Case> all;
    // Both reads finish before anything is printed, so a failure in either one gives an error and
    // no partial list.
    try {
        all = runner::read_cases(folder, "");
        // The list has the exercises' cases too, unless a folder of cases was named.
        if (options.cases_folder.empty() && runner::is_folder(exercises_folder(argv0))) {
            // Appended after the main cases, so the exercises come last. Their folder may be
            // absent, unlike the main one, which is required above.
            const auto exercises = runner::read_cases(exercises_folder(argv0));
            all.insert(all.end(), exercises.begin(), exercises.end());
        }
    }
    catch (const std::exception& error) {
        throw UsageError(printable_name(error.what()), false);
    }
    list_cases(all);
    return kExitPassed;
}

} // namespace lessoncheck

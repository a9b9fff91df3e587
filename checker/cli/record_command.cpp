// lessoncheck record: its words read into the engine's RecordOptions
// (record.hpp), which records the case or every case anew.
#include "commands.hpp"

#include "installed_cases.hpp"
#include "record.hpp"
#include "text.hpp"

#include <algorithm>

namespace lessoncheck {

namespace {

// A name that can stand as a file's name on every system, and as a test's.
bool plain_name(const std::string& name)
{
    // A leading dot would make a hidden file or a path such as "..", and a leading dash would read
    // as an option. Slashes fail the test below, so a name cannot lead out of its folder.
    if (name.empty() || name[0] == '.' || name[0] == '-') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Copies the options over and sorts the words by position: program, model, then at most one case.
// Two words mean every case of the program, three mean one case.
RecordOptions record_options(const Options& given)
{
    RecordOptions options;
    options.cases_folder = given.cases_folder;
    options.level = given.level;
    options.force = given.force;
    options.points = given.points;
    options.hidden = given.hidden;
    options.jobs = given.jobs;
    options.time_limit_seconds = given.time_limit_seconds;
    options.memory_mib = given.memory_mib;
    options.no_cache = given.no_cache;
    const std::vector<std::string>& names = given.words;
    if (names.empty()) {
        throw UsageError("name the program whose cases are recorded");
    }
    if (names.size() < 2) {
        throw UsageError("name the model answer that is run: a .cpp file or a program");
    }
    // names[3] is the first word too many, and exists because the size is above 3.
    if (names.size() > 3) {
        throw UsageError("record takes a program, a model and at most one case, not " + names[3] +
                         " as well");
    }
    options.program = names[0];
    options.model = names[1];
    if (!plain_name(options.program)) {
        throw UsageError("a program's name is a plain file name, not " + options.program);
    }
    if (names.size() == 3) {
        options.case_name = names[2];
        // The name may be typed with its ending: "sum.case" has 8 characters and is cut to the 3
        // of "sum". The check comes after the cut, so ".case" alone becomes empty and is refused.
        if (ends_with(options.case_name, ".case")) {
            options.case_name.resize(options.case_name.size() - 5);
        }
        if (!plain_name(options.case_name)) {
            throw UsageError("a case's name is a plain file name (letters, digits, -, _ "
                             "and ., not first a . or a -), not " +
                             names[2]);
        }
    }
    else if (was_given(given, "--level") || options.force || options.points >= 0 ||
             options.hidden) {
        // Names the first one given in this fixed order, not in the order typed.
        const char* first = was_given(given, "--level") ? "--level"
                            : options.force             ? "--force"
                            : options.points >= 0       ? "--points"
                                                        : "--hidden";
        throw UsageError(std::string(first) + " is for recording one case: name it");
    }
    return options;
}

} // namespace

// Reads the words of a listing without parse_options. The loop starts at 1, so the caller must
// pass a first word that is not looked at here. Pairs of --cases and a folder may follow, and the
// last folder stays; --cases without a folder is refused.
Options record_list_options(const std::vector<std::string>& words)
{
    Options listing;
    listing.list = true;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] != "--cases" || i + 1 == words.size()) {
            throw UsageError("record --list takes --cases DIR alone, not " + words[i]);
        }
        listing.cases_folder = words[++i];
        listing.given.push_back("--cases");
    }
    return listing;
}

int record_command(const Options& given, const char* argv0)
{
    // The engine gets the search for the default folder as a function, because it depends on
    // argv0, which only the command line knows.
    return record(record_options(given), [argv0](const std::string& program) {
        return default_cases_folder(argv0, program);
    });
}

} // namespace lessoncheck

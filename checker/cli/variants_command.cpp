// lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N] [--check | --accepted]:
// makes the variants of PROGRAM's reference answer (beside its cases, or --model) and writes
// their data file beside the cases; with --check, only says whether that file is current (exit 1
// if not); with --accepted, whether each variant that passes every case is accepted in
// accepted-variants beside it, and each one listed there still passes (exit 1 where not).
#include "commands.hpp"

#include "checking.hpp"
#include "installed_cases.hpp"
#include "output.hpp"
#include "stopping.hpp"
#include "text.hpp"
#include "variant_hints.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace lessoncheck {

namespace {

// Judges the variants file as it is stored: it makes and runs no variant, but sorts the stored
// ones against the list of accepted ones. `lesson` tells whether the folder is the lessons' own.
int accepted_command(const std::string& folder, const std::string& program, bool lesson)
{
    const std::string path = variants_file_path(folder, program);
    variants::VariantFile file;
    std::vector<variants::AcceptedVariant> accepted;
    try {
        // Cleared first because a stream that fails to open need not set errno, and an older error
        // would be told as the cause; where it is still 0, EIO stands in.
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + path + ": " +
                                     std::strerror(errno != 0 ? errno : EIO) +
                                     " (lessoncheck variants " + program + " makes it)");
        }
        // The braces matter: with parentheses this line would declare a function. The file is
        // opened as binary, so the text holds its bytes unchanged.
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // The inner try adds the path only to errors of parsing. The message above already names
        // the file, and would name it twice if it were thrown in here.
        try {
            file = variants::read_file_text(text);
        }
        catch (const std::runtime_error& error) {
            throw std::runtime_error(path + ": " + error.what());
        }
        accepted = accepted_variants(folder, program);
    }
    catch (const std::runtime_error& error) {
        std::cerr << "lessoncheck: " << printable_name(error.what()) << "\n";
        return kExitFailed;
    }
    // Either source is enough: the file's own mark or the folder it lies in. It has to be settled
    // before change_text words the changes below.
    file.lesson = file.lesson || lesson;
    const variants::PassingVariants passing = variants::sort_passing(file, accepted);
    // Stale entries are not counted, as they no longer pass: with 3 accepted, 2 not accepted and 1
    // stale, the line says 5 pass and 3 are accepted.
    const std::size_t passing_count = passing.accepted.size() + passing.not_accepted.size();
    const std::string list = printable(accepted_path(folder, program));
    std::cout << program << ": " << small_changes(passing_count)
              << (passing_count == 1 ? " passes" : " pass") << " every case, "
              << passing.accepted.size() << " accepted in " << list << std::endl;
    for (const variants::StoredVariant* variant : passing.not_accepted) {
        std::cout << "not accepted: " << printable(variants::change_text(*variant, file.lesson))
                  << " (add a case that shows it, or list it with why it may pass)" << std::endl;
    }
    for (const variants::AcceptedVariant* entry : passing.stale) {
        std::cout << "no longer passes: " << printable(entry->change) << " (line " << entry->line
                  << " of " << list << ": take it out)" << std::endl;
    }
    if (!output_written()) {
        return kExitOwnFailure;
    }
    // Accepted variants never fail the command; one variant without acceptance, or one stale
    // entry, is enough to.
    return passing.not_accepted.empty() && passing.stale.empty() ? kExitPassed : kExitFailed;
}

} // namespace

// One of three courses is taken once the arguments hold: --accepted judges the stored file,
// --check compares it with the model, and with neither the file is made anew. Only the last writes
// anything.
int variants_command(const Options& options, const char* argv0)
{
    if (options.words.size() > 1) {
        throw UsageError("variants takes one program");
    }
    // No word at all becomes "", which is refused below with a message of its own, before it can
    // be joined into a path.
    const std::string program = options.words.empty() ? "" : options.words[0];
    std::string folder = options.cases_folder;
    std::string model = options.model;
    const unsigned jobs = options.jobs;
    const bool check_only = options.check_only;
    if (program.empty()) {
        throw UsageError("variants: name the program whose variants to make");
    }
    folder = folder.empty() ? default_cases_folder(argv0, program) : folder;
    // Asks for the program's own folder and not just the folder of cases, since the variants file
    // is kept for one program.
    if (!runner::is_folder(folder + "/" + program)) {
        throw UsageError("there is no folder of cases " + folder + "/" + program);
    }
    model = model.empty() ? reference_path(folder, program) : model;
    const std::string path = variants_file_path(folder, program);
    // Has to come before both branches, or --accepted would win and --check would be dropped
    // without a word.
    if (check_only && options.accepted_only) {
        throw UsageError("variants takes --check or --accepted, not both");
    }
    if (options.accepted_only) {
        return accepted_command(folder, program, is_lessons_folder(argv0, folder));
    }
    if (check_only) {
        std::ifstream in(path, std::ios::binary);
        // Stands only if the file cannot be opened. Otherwise is_current is given `why` to fill,
        // or the catch replaces it with the parsing error, so the one message below serves all
        // three.
        std::string why = "there is none";
        if (in) {
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            try {
                if (is_current(variants::read_file_text(text), folder, program, model, why)) {
                    std::cout << printable(path) << " is current" << std::endl;
                    return kExitPassed;
                }
            }
            catch (const std::runtime_error& error) {
                why = std::string("it cannot be read: ") + error.what();
            }
        }
        std::cout << printable(path) << " is not current: " << why << " (lessoncheck variants "
                  << program << " makes it anew)" << std::endl;
        return kExitFailed;
    }
    Class checked;
    // Made from default options, with an empty class: of what the user gave, only the folder, the
    // model and the number of jobs reach the making.
    const Settings settings = run_settings(Options{}, checked);
    MadeVariants made;
    // `made` is filled from inside the function, so it may be incomplete after a stop; that is why
    // exit_if_stopped comes before the file is written.
    const int stopped_by = run_until_stopped([&]() {
        made = make_variant_file(program, model, folder, with_header(settings), job_count(jobs),
                                 is_lessons_folder(argv0, folder));
    });
    exit_if_stopped(stopped_by, program);
    std::string why;
    if (!write_variant_file(path, made.file, why)) {
        std::cerr << "lessoncheck: " << printable(why) << "\n";
        return kExitOwnFailure;
    }
    // The other count is what remains: of 40 variants in the file with 6 that pass, 34 change a
    // screen. Made and compiled are counted apart from these.
    const std::size_t passing = variants::passing_variants(made.file).size();
    std::cout << program << ": " << made.made << " variants, " << made.compiled << " compiled, "
              << made.file.variants.size() - passing << " change a screen, " << passing
              << " pass every case; " << made.seconds << " s; " << printable(path) << std::endl;
    return output_written() ? kExitPassed : kExitOwnFailure;
}

} // namespace lessoncheck

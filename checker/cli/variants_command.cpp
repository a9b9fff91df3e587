// lessoncheck variants PROGRAM [--cases DIR] [--model FILE] [--jobs N] [--check]: makes the
// variants of PROGRAM's reference answer (beside its cases, or --model) and writes their data
// file beside the cases; with --check, only says whether that file is current (exit 1 if not).
#include "commands.hpp"

#include "checking.hpp"
#include "installed_cases.hpp"
#include "output.hpp"
#include "stopping.hpp"
#include "text.hpp"
#include "variant_hints.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace lessoncheck {

int variants_command(const Options& options, const char* argv0)
{
    if (options.words.size() > 1) {
        throw UsageError("variants takes one program");
    }
    const std::string program = options.words.empty() ? "" : options.words[0];
    std::string folder = options.cases_folder;
    std::string model = options.model;
    const unsigned jobs = options.jobs;
    const bool check_only = options.check_only;
    if (program.empty()) {
        throw UsageError("variants: name the program whose variants to make");
    }
    folder = folder.empty() ? default_cases_folder(argv0, program) : folder;
    if (!runner::is_folder(folder + "/" + program)) {
        throw UsageError("there is no folder of cases " + folder + "/" + program);
    }
    model = model.empty() ? reference_path(folder, program) : model;
    const std::string path = variants_file_path(folder, program);
    if (check_only) {
        std::ifstream in(path, std::ios::binary);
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
    const Settings settings = run_settings(Options{}, checked);
    MadeVariants made;
    const int stopped_by = run_until_stopped([&]() {
        made = make_variant_file(program, model, folder, settings, job_count(jobs),
                                 is_lessons_folder(argv0, folder));
    });
    exit_if_stopped(stopped_by, program);
    std::string why;
    if (!write_variant_file(path, made.file, why)) {
        std::cerr << "lessoncheck: " << printable(why) << "\n";
        return kExitOwnFailure;
    }
    const std::size_t passing = variants::passing_variants(made.file).size();
    std::cout << program << ": " << made.made << " variants, " << made.compiled << " compiled, "
              << made.file.variants.size() - passing << " change a screen, " << passing
              << " pass every case; " << made.seconds << " s; " << printable(path) << std::endl;
    return output_written() ? kExitPassed : kExitOwnFailure;
}

} // namespace lessoncheck

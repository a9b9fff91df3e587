// lessoncheck selftest PROGRAM [OPTION...]: every known version of PROGRAM
// (selftest.hpp) against all of its cases, as a class.
#include "commands.hpp"

#include "checking.hpp"
#include "installed_cases.hpp"
#include "output.hpp"
#include "report_files.hpp"
#include "selftest.hpp"
#include "shown.hpp"
#include "text.hpp"
#include "variant_hints.hpp"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace lessoncheck {

namespace {

// The small changes to the model answer that pass every case: those not
// accepted, for the teacher to catch with a case of their own, then the
// accepted ones with their reasons, then the accepted ones that no longer
// pass; "" where there are none.
std::string passing_variants_text(const variants::VariantFile& file, std::size_t cases,
                                  const std::vector<variants::AcceptedVariant>& accepted)
{
    // Every variant named below comes from one of the three lists sorted here, and a list that is
    // empty adds nothing, so the text stays "" when all three are.
    const variants::PassingVariants passing = variants::sort_passing(file, accepted);
    // The leading space is part of the phrase, which follows "passes" or "pass" directly: one case
    // gives "passes its one case", twelve give "pass all 12 cases".
    const std::string every_case =
        cases == 1 ? " its one case" : " all " + std::to_string(cases) + " cases";
    auto change = [&file](const variants::StoredVariant* variant) {
        return "  " + printable(variants::change_text(*variant, file.lesson)) + "\n";
    };
    std::string text;
    if (!passing.not_accepted.empty()) {
        const std::size_t count = passing.not_accepted.size();
        text += "\n" + small_changes(count) + " to the model answer " +
                (count == 1 ? "passes" : "pass") + every_case + " and " +
                (count == 1 ? "is" : "are") +
                " not accepted (a case that shows a difference catches a learner who makes it; a "
                "change that no program can show goes in accepted-variants beside the cases, with "
                "why):\n";
        for (const variants::StoredVariant* variant : passing.not_accepted) {
            text += change(variant);
        }
    }
    if (!passing.accepted.empty()) {
        const std::size_t count = passing.accepted.size();
        text += "\n" + small_changes(count) + " to the model answer " +
                (count == 1 ? "passes" : "pass") + every_case +
                ", accepted in accepted-variants:\n";
        for (const auto& [variant, entry] : passing.accepted) {
            text += change(variant) + "      " + printable(entry->reason) + "\n";
        }
    }
    // These entries come from the teacher's list, not from the variants file, so each is shown
    // with its line there, for finding it to delete.
    if (!passing.stale.empty()) {
        text += "\naccepted-variants lists " + small_changes(passing.stale.size()) + " that " +
                (passing.stale.size() == 1 ? "no longer passes" : "no longer pass") +
                " every case (a case catches it now, or the model changed): take " +
                (passing.stale.size() == 1 ? "it" : "them") + " out\n";
        for (const variants::AcceptedVariant* entry : passing.stale) {
            text += "  " + printable(entry->change) + " (line " + std::to_string(entry->line) +
                    " of accepted-variants)\n";
        }
    }
    return text;
}

} // namespace

// Turns the known versions into the submissions of a class and checks them as any class is
// checked. Wrong arguments, a missing folder and unreadable cases throw UsageError before a
// program runs; later troubles come back as an exit status.
int selftest_command(const Options& given, const char* argv0)
{
    // A copy, since the level, the program and the submissions are filled in below for the helpers
    // that read them from the options.
    Options options = given;
    options.level = "all"; // selftest takes no --level
    const std::vector<std::string>& words = options.words;
    if (words.size() != 1) {
        throw UsageError("selftest takes one program, whose known versions it checks");
    }
    options.program = words[0];
    const std::string folder = options.cases_folder.empty()
                                   ? default_cases_folder(argv0, options.program)
                                   : options.cases_folder;
    if (!runner::is_folder(folder)) {
        throw UsageError("there is no folder of cases " + folder);
    }
    Class checked;
    checked.program = options.program;
    checked.level = options.level;
    // Whatever read_cases throws is told as a usage error, its text made printable first.
    try {
        checked.cases = runner::read_cases(folder, options.program);
    }
    catch (const std::exception& error) {
        throw UsageError(printable_name(error.what()), false);
    }
    checked.cases = cases_of_level(checked.cases, options, folder);
    // Normalised because the path is shown to the user: "cases/" and "stopmean" join to
    // "cases//stopmean/known", which becomes "cases/stopmean/known", with forward slashes on
    // Windows too.
    const std::string known_folder =
        std::filesystem::path(folder + "/" + options.program + "/known")
            .lexically_normal()
            .generic_string();
    const std::vector<KnownVersion> known = known_versions(known_folder);
    // Having nothing to check counts as a failure, so that a mistyped --cases or a missing folder
    // does not look like a selftest that passed.
    if (known.empty()) {
        std::cout << "no known versions of " << options.program << ": there is nothing in "
                  << printable_name(known_folder)
                  << " (each is a file or folder named after the kind it must get, such as "
                     "passed-model.cpp or wrong-output-sentinel-added.cpp)"
                  << std::endl;
        return output_written() ? kExitFailed : kExitOwnFailure;
    }
    // A version whose kind is empty is not run, but it stays in `known`: it is in the count
    // printed below, and selftest_report gets it too.
    for (const KnownVersion& version : known) {
        if (!version.kind.empty()) {
            options.submissions.push_back(version.path);
        }
    }

    // Needs the submissions added above, or a report path that names a known version would go
    // unnoticed, and must come before open_report_files, which opens the paths it has judged.
    refuse_clashing_reports(options, checked.cases);
    check_temporary_folder();
    std::vector<ReportFile> files = open_report_files(options);
    const Settings settings = run_settings(options, checked);
    const auto found = check_variants(argv0, folder, options.program, settings, options.jobs);
    // Read before the class is checked, so that a list that cannot be read ends the command at
    // once and not after all the runs.
    std::vector<variants::AcceptedVariant> accepted;
    try {
        accepted = accepted_variants(folder, options.program);
    }
    catch (const std::runtime_error& error) {
        std::cerr << "lessoncheck: " << printable_name(error.what()) << "\n";
        return kExitFailed;
    }
    // The closing steps are passed as a function that captures by reference: it reads `checked` as
    // it stands when called, and its result is the exit status.
    return check_until_stopped(checked, options, settings, [&]() {
        explain_screens(checked, folder, options.program, found);
        // Only the report files need the shown cases kept; without one this is skipped.
        if (!files.empty()) {
            keep_shown_cases(checked);
        }
        print_how_they_ran(checked);
        // `found` may hold nothing, and then the passing variants are left out without a word.
        if (found) {
            std::cout << passing_variants_text(*found, checked.cases.size(), accepted);
        }
        std::cout << "\n"
                  << known.size() << " known versions of " << options.program << " in "
                  << printable_name(known_folder) << ", each against all " << checked.cases.size()
                  << " cases:\n";
        const SelftestReport report = selftest_report(known, checked, wants_colour());
        std::cout << report.text << std::flush;
        // Written before standard output is asked about, so that a closed pipe or a full disk
        // there does not cost the user the report files.
        const bool files_written = write_report_files(files, checked);
        // Output that was lost outranks the result: even when every version got its kind, the
        // status is then kExitOwnFailure.
        if (!output_written() || !files_written) {
            return kExitOwnFailure;
        }
        // Only the known versions decide between passed and failed. Variants that are not
        // accepted, or listed but stale, are printed above and leave the status alone, unlike in
        // variants --accepted.
        return report.all_got ? kExitPassed : kExitFailed;
    });
}

} // namespace lessoncheck

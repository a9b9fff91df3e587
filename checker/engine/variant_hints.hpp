// The variants of a program's reference answer (checker/variants/): their
// screens made by compiling and running each as a submission, kept in a data
// file beside the cases, and named in the hint of a learner whose screens
// are one variant's.
#pragma once

#include "reports.hpp"
#include "screen_words.hpp"
#include "source_check.hpp"
#include "submission.hpp"
#include "variant_file.hpp"

#include <optional>
#include <ostream>
#include <string>

namespace lessoncheck {

// FOLDER/PROGRAM/PROGRAM.variants and FOLDER/PROGRAM/PROGRAM.cpp.
std::string variants_file_path(const std::string& folder, const std::string& program);
std::string reference_path(const std::string& folder, const std::string& program);

// The key of PROGRAM's case files in FOLDER (every one, at every level).
std::string cases_key(const std::string& folder, const std::string& program);

// What a case's runs showed, as the variants' file keeps it.
variants::Shown shown_of(const runner::CaseRun& ran);

struct MadeVariants {
    variants::VariantFile file;
    std::size_t made = 0;     // variants made from the reference
    std::size_t compiled = 0; // of those, how many compiled
    double seconds = 0;       // how long it took
    bool stopped = false;     // runner::end_all_runs() cut it short: `file` is not whole
};

// Every variant of the reference answer at `reference`, compiled and run
// as a submission (at a time limit of 1 s) against every case of
// `program` in `folder`, on `jobs` threads; those that did not compile are
// left out, and so are those that show what the reference shows but fail
// a case all the same (by their exit status); those that pass every case
// are kept with no case of their own, as changes that the cases do not
// catch (passing_variants), which no learner's screens match. `lesson`: its
// hints name the change in the lesson's words, else in an exercise's.
// Once runner::end_all_runs() has been called, nothing more starts.
MadeVariants make_variant_file(const std::string& program, const std::string& reference,
                               const std::string& folder, const Settings& settings, unsigned jobs,
                               bool lesson);

// Writes `file` at `path` whole or not at all (a file beside it, then renamed), so that a
// check that reads it meanwhile never reads half of it; false, with the reason in `why`,
// where it cannot.
bool write_variant_file(const std::string& path, const variants::VariantFile& file,
                        std::string& why);

// Whether `file` was made from these cases and, where `reference` is
// given, from this reference; else says why on `why`.
bool is_current(const variants::VariantFile& file, const std::string& folder,
                const std::string& program, const std::string& reference, std::string& why);

// PROGRAM's variants for a check: its data file where it is current;
// made anew and written beside the cases where it is not (or there is
// none) and there is a reference answer, which `told` says: beside the
// cases, else the model that the file names (lessoncheck record leaves
// such a file, remember_model); nothing where there is none. A file that
// cannot be written is told on `told` and the variants are used all the same.
std::optional<variants::VariantFile> variants_for_check(const std::string& folder,
                                                        const std::string& program,
                                                        const Settings& settings, unsigned jobs,
                                                        bool lesson, std::ostream& notices);

// After `lessoncheck record PROGRAM MODEL` into `folder`: where MODEL is a
// .cpp file other than the reference beside the cases, a data file that
// names it and holds no variants yet, for the first check to make them;
// false, with the reason in `why`, where it cannot be written.
bool remember_model(const std::string& folder, const std::string& program, const std::string& model,
                    std::string& why);

// Sets each failed case's `variant` in every submission whose cases are all
// what one variant shows: in the lesson's words or in the exercise's, as
// the file says.
void name_variants(Class& checked, const variants::VariantFile& file);
// The same, each variant named only where the submission's own source bears it out
// (variants::fits_source, with `reference` the answer, "" where there is none).
void name_variants(Class& checked, const variants::VariantFile& file, const std::string& reference);

// Whether the learner's code (`source`, "" where a program was handed in, which bears out no
// claim about code) bears out each of `hint`'s needs of the code.
bool code_needs_hold(const runner::Hint& hint, const std::string& source);

// Sets each failed case's `hint` in every submission to the first of its `hints` whose needs
// of the learner's code hold (-1 where none does), so that a case hint that claims what the
// code does not have is left out and the next hint, or the other words, take its place.
void keep_hints_the_code_bears_out(Class& checked);

// What `source` (a learner's, "" where none was handed in) has, for the hints' claims.
SourceFacts source_facts(const std::string& source);

// Sets each failed case's `observed` in every submission handed in as a source where its
// screen and its source bear out one of observed_hint's hints (or, for a prompt not shown, where
// its source writes the prompt with printf after sync_with_stdio(false) and has no tie to remove).
// For a lesson (`lesson_program` the program that its learners edit, else ""), a wrong
// screen with none of those hints whose source differs from it at one place alone (two lines
// next to each other at most) is told that place, both ways.
void observe_screens(Class& checked, const std::string& lesson_program);

// "Your program differs from the lesson's PROGRAM.cpp at line N alone: ...", "" for no change.
std::string only_change_words(const std::string& program, const variants::OnlyChange& change);

// The reference answer of FOLDER/PROGRAM (or the model that `file` names), for
// name_variants: the program that a lesson's learner edits, or an exercise's answer where
// the teacher keeps it beside the cases; "" where there is none to read.
std::string reference_answer(const std::string& folder, const std::string& program,
                             const variants::VariantFile& file);

} // namespace lessoncheck

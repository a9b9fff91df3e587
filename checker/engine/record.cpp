/*
 * Runs a model program at a terminal and turns what was typed and shown into the text of a case,
 * for one new case or for a program's existing cases again. record chooses between record_one and
 * record_again, and both reach the model through RecordSteps. Each run becomes case text, which is
 * read back to prove that it says the same, and the model is then run through a pipe to see
 * whether it agrees. Case files are written only once the part that can be stopped is over, so a
 * stop leaves them as they were.
 */
#include "record.hpp"

#include "line_diff.hpp"
#include "typed_input.hpp"
#include "variant_hints.hpp"
#include "whole_file.hpp"

#include "formats.hpp"
#include "judge.hpp"
#include "run_case.hpp"
#include "run_program.hpp"
#include "sandbox.hpp"
#include "selftest.hpp"
#include "stop.hpp"
#include "stopping.hpp"
#include "submission.hpp"
#include "terminal.hpp"
#include "terminal_session.hpp"
#include "text_report.hpp"
#include "words.hpp"
#include "work_queue.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace lessoncheck {

namespace {

namespace fs = std::filesystem;

// What the model did at the terminal: what was typed, and the screen
// before each, and how it ended.
struct Recording {
    std::vector<runner::Keystrokes> typing;
    runner::CaseRun ran; // its terminal run alone
    std::string problem; // why it cannot be a case; "" when it can
};

std::string megabytes(std::size_t bytes)
{
    // Whole MiB, rounded down: 1572864 bytes are told as 1 MiB.
    return std::to_string(bytes >> 20) + " MiB";
}

// Why the terminal run cannot be a case, or "".
std::string problem_of(const runner::TerminalRun& run, const runner::Limits& limits)
{
    // The first reason that holds is the one told, so where a limit and a signal are both set, the
    // limit is named and not a crash. An exit status above zero is no problem here: it becomes
    // part of the case.
    if (!run.start_error.empty()) {
        return "the model could not start: " + run.start_error;
    }
    if (run.time_limit) {
        return "the model was still running at the time limit of " +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::seconds>(limits.time).count()) +
               " s (--time-limit), not waiting for input";
    }
    if (run.output_limit) {
        return "the model wrote more than the output limit of " +
               std::to_string(limits.output_bytes >> 10) + " KiB";
    }
    if (run.memory_limit) {
        return "the model's processes held more memory than the limit of " +
               megabytes(limits.total_memory_bytes) + " (--memory-limit)";
    }
    if (run.process_limit) {
        // With one process allowed, the bound that a model can meet is the one on its threads, so
        // that number is told instead.
        return limits.processes == 1
                   ? "the model had more than " + std::to_string(kCheckThreads) +
                         " threads at once in its one process (--process-limit)"
                   : "the model had more processes (or threads) at once than the limit of " +
                         std::to_string(limits.processes);
    }
    if (run.signal != 0) {
        return "the model crashed: it was ended by " + signal_words(run.signal);
    }
    if (run.wanted_more_input) {
        return "the model waits for more input than it was given";
    }
    if (run.exit_code < 0) {
        return "the model did not end by itself";
    }
    return "";
}

// Runs the prepared model at a terminal through `steps`, and tells why
// the run cannot be a case.
Recording record_at_terminal(const RecordSteps& steps, const Prepared& prepared,
                             const Settings& settings, const std::vector<std::string>& arguments,
                             const NextKeys& next_keys, const ShowScreen& show)
{
    // The keys come from `next_keys` while the run goes on; `show` may be empty when nobody
    // watches.
    TerminalRecording at_terminal =
        steps.at_terminal(prepared, settings, arguments, next_keys, show);
    Recording recording;
    recording.typing = std::move(at_terminal.typing);
    recording.ran.terminal = std::move(at_terminal.run);
    // A problem met while typing comes first; otherwise the run itself is judged. The run must
    // have been moved into `recording` by now, as problem_of reads it there.
    recording.problem = at_terminal.problem.empty()
                            ? problem_of(*recording.ran.terminal, settings.limits)
                            : at_terminal.problem;
    return recording;
}

// True when `text` read back is the case that was recorded.
bool reads_back(const runner::Case& back, const Recording& recording)
{
    // The sizes are compared first, so the loop below can use one index for both lists.
    if (back.screen != recording.ran.terminal->screen ||
        back.typing.size() != recording.typing.size()) {
        return false;
    }
    for (std::size_t i = 0; i < back.typing.size(); ++i) {
        if (back.typing[i].keys != recording.typing[i].keys ||
            back.typing[i].screen_before != recording.typing[i].screen_before) {
            return false;
        }
    }
    return true;
}

// How the model's run through a pipe, with the case's standard input,
// differs from what the case expects there; "" when it does not.
std::string pipe_disagreement(const RecordSteps& steps, const Prepared& prepared,
                              const Settings& settings, const runner::Case& recorded)
{
    // `recorded` must be the case as read back from its text, since the output expected in a pipe
    // comes from there. The checks go from start to output to exit, and the first difference is
    // the one told. Callers treat the answer as a warning and keep the case.
    const runner::RunResult pipe = steps.through_pipe(prepared, settings, recorded);
    const std::string lead =
        "through a pipe, given the case's input, the model does not do what the case expects "
        "there (its screen without the typed input): ";
    const std::string after =
        "and a learner's program that does as the model does fails the case too\n";
    if (!pipe.start_error.empty()) {
        return lead + "it could not start: " + pipe.start_error + "\n";
    }
    if (pipe.output != recorded.pipe_output) {
        return lead + "its output differs from the case's, " + after +
               difference_text(recorded.pipe_output, pipe.output,
                               runner::first_difference(recorded.pipe_output, pipe.output), "pipe",
                               false) +
               "  (output written but never flushed, or written to standard error, is on the "
               "terminal's screen and not in the pipe's output, or the other way round)\n";
    }
    // A signal is a difference even where the exit status would match.
    if (pipe.signal != 0 || pipe.exit_code != recorded.exit_status) {
        return lead +
               (pipe.signal != 0 ? "it was ended by " + signal_words(pipe.signal)
                                 : "it ends with exit status " + std::to_string(pipe.exit_code)) +
               ", where the case says exit status " + std::to_string(recorded.exit_status) + ", " +
               after;
    }
    return "";
}

// The last lines of a screen, for a refusal.
std::string screen_told(const std::string& screen)
{
    if (screen.empty()) {
        return "  (its screen was empty)\n";
    }
    std::string out = "  its screen:\n";
    std::istringstream lines(shown(screen));
    std::string line;
    while (std::getline(lines, line)) {
        out += "    " + line + "\n";
    }
    return out;
}

Settings settings_for(const RecordSteps& steps, const RecordOptions& options)
{
    Settings settings = steps.settings(options.time_limit_seconds, options.memory_mib);
    if (options.no_cache) {
        settings.compile_cache.clear();
    }
    return settings;
}

// Makes the model ready; false, once told why on standard error, when it
// did not compile or cannot start.
bool prepare_model(const RecordSteps& steps, Prepared& prepared, const RecordOptions& options,
                   const Settings& settings)
{
    steps.prepare(prepared, options.model, options.program, settings);
    // An empty command is how a model that cannot be run shows itself; the submission then holds
    // the reason.
    if (!prepared.command.empty()) {
        return true;
    }
    const Submission& model = prepared.submission;
    std::cerr << "lessoncheck: the model " << printable_name(options.model)
              << (model.status == Status::compile_error ? " did not compile: " : " cannot start: ")
              << printable(model.problem) << "\n";
    if (!model.compiler_messages.empty()) {
        std::cerr << "compiled with " << printable(model.compiled_with) << "\n"
                  << shown(model.compiler_messages);
        if (model.compiler_messages.back() != '\n') {
            std::cerr << "\n";
        }
    }
    return false;
}

// Shows the model's screen to the person typing at it as it comes, but
// not the echo of what they typed, which their own terminal showed.
class LiveScreen {
  public:
    // `screen` is the whole screen so far, not just what is new. shown_ remembers how much of it
    // was dealt with before, and the min keeps substr within bounds if a screen is shorter than
    // the last one.
    void show(const std::string& screen)
    {
        std::string fresh = screen.substr(std::min(shown_, screen.size()));
        // Counts how much of the new text is the awaited echo. After "5\n" was typed, new text
        // "5\nSum: " prints only "Sum: ". If just "5" has come, nothing is printed and "\n" stays
        // awaited for the next call.
        std::size_t same = 0;
        while (same < echo_.size() && same < fresh.size() && fresh[same] == echo_[same]) {
            ++same;
        }
        // The rest of the echo may come later, unless the screen went another way.
        echo_ = same < fresh.size() ? "" : echo_.substr(same);
        std::cout << printable(fresh.substr(same)) << std::flush;
        shown_ = screen.size();
    }

    void typed(const std::string& keys)
    {
        // Ctrl-D leaves no echo to skip: typing "abc" and then Ctrl-D awaits "abc", and Ctrl-D
        // alone awaits nothing.
        echo_ = keys.empty() || keys == "\x04" ? ""
                : keys.back() == '\x04'        ? keys.substr(0, keys.size() - 1)
                                               : keys;
    }

  private:
    std::size_t shown_ = 0;
    std::string echo_;
};

// For use only with a signal that run_until_stopped gave back; the exit status is made from it.
int stopped(int signal, const std::string& what)
{
    std::cerr << "lessoncheck: stopped by " << stop_signal_name(signal) << ": " << what << "\n";
    return stop_exit_status(signal);
}

// The case text, shown as record shows what it wrote.
std::string shown_case(const std::string& text)
{
    std::string out = printable(text);
    // The note is for the person reading, and is not in the file written.
    if (!out.empty() && out.back() != '\n') {
        out += "\n(the screen ends without a line end)\n";
    }
    return out;
}

// Cheap refusals come first: an existing case or unusable input ends this before the model is
// compiled. Then the model is run, its case text is checked by reading it back, and only then is
// the file written.
int record_one(const RecordSteps& steps, const RecordOptions& options, const std::string& folder)
{
    const std::string program_folder = folder + "/" + options.program;
    const std::string path = program_folder + "/" + options.case_name + ".case";
    std::error_code error;
    // symlink_status looks at a link itself, so a link that points nowhere counts as existing too.
    // A path that cannot be examined is also refused, as its type is then not not_found.
    if (!options.force && fs::symlink_status(path, error).type() != fs::file_type::not_found) {
        std::cerr << "lessoncheck: " << printable_name(path)
                  << " exists already: --force writes over it\n";
        return kExitFailed;
    }
    const std::optional<std::string> input = steps.given_input();
    // No input given means that a person types. Empty input still counts as given, and the model
    // is then typed nothing.
    const bool live = !input;
#if defined(_WIN32)
    if (live) {
        throw UsageError("on Windows record types what is on its standard input, from a file or "
                         "a pipe, not from the console",
                         false);
    }
#endif
    // Stays empty when a person types, so the loop that adds "then typed" headers has nothing to
    // do then.
    std::vector<std::string> given;
    if (!live) {
        given = keys_of_input(*input);
    }
    const Settings settings = settings_for(steps, options);
    Prepared prepared;
    if (!prepare_model(steps, prepared, options, settings)) {
        return kExitFailed;
    }

    Recording recording;
    // Counts the inputs handed over. It lives outside the lambdas because what is left after the
    // run goes into the headers.
    std::size_t next = 0;
    LiveScreen screen;
    const int stopped_by = run_until_stopped([&]() {
        if (live) {
            std::cerr << "Type at " << printable_name(options.model)
                      << " as a learner would. Ctrl-D at the start of a line ends its input "
                         "(after text, press it twice: the first hands the text over); the "
                         "recording ends when it ends.\n";
            recording = record_at_terminal(
                steps, prepared, settings, {},
                [&screen]() {
                    // An empty answer can mean a stop as well as the end of typing;
                    // real_at_terminal asks runs_ended to tell them apart.
                    std::optional<std::string> keys = typed_at_terminal(runner::runs_ended);
                    if (keys) {
                        // Told before the keys reach the model, so the next screen shown can have
                        // their echo taken off.
                        screen.typed(*keys);
                    }
                    return keys;
                },
                [&screen](const std::string& shown) { screen.show(shown); });
        }
        else {
            recording = record_at_terminal(
                steps, prepared, settings, {},
                [&]() -> std::optional<std::string> {
                    // Nothing more to give: the model's input is ended, not left waiting.
                    if (next == given.size()) {
                        return std::nullopt;
                    }
                    return given[next++];
                },
                nullptr);
        }
    });
    // Asked before the recording is looked at: after a stop it may be unfinished, with no terminal
    // run to read.
    if (stopped_by != 0) {
        return stopped(stopped_by, "nothing was written");
    }
    const runner::TerminalRun& run = *recording.ran.terminal;
    if (!recording.problem.empty()) {
        std::cerr << "lessoncheck: not recorded: " << recording.problem << "\n"
                  << screen_told(run.screen);
        return kExitFailed;
    }

    std::string headers = "level: " + options.level + "\n";
    // Negative points mean that none were given, so the header is left out, as it is for an exit
    // status of 0 below.
    if (options.points >= 0) {
        headers += "points: " + std::to_string(options.points) + "\n";
    }
    if (options.hidden) {
        headers += "hidden: yes\n";
    }
    if (run.exit_code != 0) {
        headers += "exit: " + std::to_string(run.exit_code) + "\n";
    }
    // Lines given that the model never read go on the pipe's input alone.
    for (std::size_t i = next; i < given.size(); ++i) {
        // With five inputs given and a model that ended after three, `next` is 3 and the last two
        // come here. The final character is cut off, so "7\n" becomes "then typed: 7". A lone
        // Ctrl-D holds no text and gets no header.
        if (given[i] != "\x04") {
            headers += "then typed: " + given[i].substr(0, given[i].size() - 1) + "\n";
        }
    }
    std::string text;
    runner::Case recorded;
    // Writing and reading back can both throw, and a case that reads back differently is thrown
    // from here too, so one catch tells them all.
    try {
        text = runner::case_text(headers, recording.typing, run.screen);
        // Needed for more than the check: the parsed case is what the pipe run below is compared
        // with.
        recorded = runner::read_case_text(text, path, options.program);
        if (!reads_back(recorded, recording)) {
            throw std::runtime_error("it would read back as another case");
        }
    }
    catch (const std::exception& failure) {
        std::cerr << "lessoncheck: not recorded: the run cannot be written as a case: "
                  << printable_name(failure.what()) << "\n"
                  << screen_told(run.screen);
        return kExitFailed;
    }
    // Found before the file is written but told afterwards: a model that acts differently in a
    // pipe still gets its case, with a warning.
    const std::string disagreement = pipe_disagreement(steps, prepared, settings, recorded);

    // Makes the missing folders above it as well, so a program's first case needs nothing
    // prepared.
    fs::create_directories(program_folder, error);
    if (error) {
        std::cerr << "lessoncheck: cannot make the folder " << printable_name(program_folder)
                  << ": " << error.message() << "\n";
        return kExitOwnFailure;
    }
    write_whole_file(path, text);
    if (!disagreement.empty()) {
        std::cerr << "lessoncheck: warning: " << printable(disagreement);
    }
    std::cout << "wrote " << printable_name(path) << ":\n" << shown_case(text) << std::flush;
    return kExitPassed;
}

// One case recorded anew.
struct RecordedAnew {
    // The order matters: record_again uses these values as indexes into its four counts. `failed`
    // is the default, so a result that is returned early or never filled in counts as not
    // recorded.
    enum class Outcome { unchanged, changed, left_alone, failed } outcome = Outcome::failed;
    std::string old_text;
    std::string new_text;
    std::string reason; // why it failed, or whose screen it has
    std::string warning;
};

// Types the old case's inputs at the model again and puts the new screen into the old text. It
// writes no file and prints nothing, as it runs in a queue's job beside others; record_again does
// both later. A return before the last lines leaves the outcome `failed`, with the reason told,
// except for a case that borrows its screen.
RecordedAnew record_case_again(const RecordSteps& steps, const Prepared& prepared,
                               const Settings& settings, const runner::Case& old,
                               const RecordOptions& options)
{
    RecordedAnew again;
    again.old_text = read_whole_file(old.path);
    // The case takes its screen from another, so it has none of its own to record. The model is
    // not run, and `reason` carries the other's name.
    if (!old.same_screen_as.empty()) {
        again.outcome = RecordedAnew::Outcome::left_alone;
        again.reason = old.same_screen_as;
        return again;
    }
    std::size_t next = 0;
    const Recording recording = record_at_terminal(
        steps, prepared, settings, old.arguments,
        [&]() -> std::optional<std::string> {
            if (next == old.typing.size()) {
                return std::nullopt;
            }
            // Only the keys are taken over; the screens before them are recorded anew.
            return old.typing[next++].keys;
        },
        nullptr);
    const runner::TerminalRun& run = *recording.ran.terminal;
    const std::string screen_shown = screen_told(run.screen);
    if (!recording.problem.empty()) {
        // Here the waiting model was given the old case's inputs, which the added words point out.
        again.reason = recording.problem + (run.wanted_more_input ? " (the case's typing)" : "") +
                       "\n" + screen_shown;
        return again;
    }
    // The model ended early, for instance after 2 of 3 inputs. The new screen would then not go
    // with the typing in the case, so a person has to record it again.
    if (next < old.typing.size()) {
        again.reason = "the model ended when " + std::to_string(next) + " of the case's " +
                       std::to_string(old.typing.size()) +
                       " typed inputs were typed: record it anew, with lessoncheck record " +
                       options.program + " MODEL " + old.name + " --force\n" + screen_shown;
        return again;
    }
    // Only the screen part is made anew, so a changed exit status would leave the old header
    // contradicting the run.
    if (run.exit_code != old.exit_status) {
        again.reason = "the model ends with exit status " + std::to_string(run.exit_code) +
                       ", where the case says " + std::to_string(old.exit_status) +
                       ": change its exit header, or record it anew with --force\n";
        return again;
    }
    try {
        // The cut of four rests on how case_text opens a text without headers, so a change there
        // must be made here too. A text shorter than that throws, and the catch below tells it.
        const std::string body = runner::case_text("", recording.typing, run.screen).substr(4);
        again.new_text = runner::with_new_screen(again.old_text, body);
        const runner::Case back = runner::read_case_text(again.new_text, old.path, old.program);
        if (!reads_back(back, recording)) {
            throw std::runtime_error("it would read back as another case");
        }
        // A warning does not change the outcome: the case still counts as changed or unchanged.
        again.warning = pipe_disagreement(steps, prepared, settings, back);
    }
    catch (const std::exception& failure) {
        again.reason = std::string("the run cannot be written as a case: ") + failure.what() +
                       "\n" + screen_shown;
        return again;
    }
    // The whole texts are compared, so any difference in the new text makes the case count as
    // changed.
    again.outcome = again.new_text == again.old_text ? RecordedAnew::Outcome::unchanged
                                                     : RecordedAnew::Outcome::changed;
    return again;
}

// Prepares the model once, runs the cases side by side, and then reports and writes them one after
// another in their own order, however the jobs finished.
int record_again(const RecordSteps& steps, const RecordOptions& options, const std::string& folder)
{
    std::vector<runner::Case> cases;
    try {
        cases = runner::read_cases(folder, options.program);
    }
    catch (const std::exception& error) {
        throw UsageError(printable_name(error.what()), false);
    }
    if (cases.empty()) {
        throw UsageError("there are no cases for " + printable_name(options.program) + " in " +
                             printable_name(folder) + " to record anew: name a CASE to record one",
                         false);
    }
    const Settings settings = settings_for(steps, options);
    Prepared prepared;
    if (!prepare_model(steps, prepared, options, settings)) {
        return kExitFailed;
    }
    // Made at full size beforehand: each job writes only its own place, so the jobs need no lock
    // and the order of the cases is kept.
    std::vector<RecordedAnew> results(cases.size());
    const int stopped_by = run_until_stopped([&]() {
        WorkQueue queue;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            queue.add([&, i]() {
                // After a stop, jobs that have not begun leave at once without starting the model.
                if (runner::runs_ended()) {
                    return;
                }
                try {
                    results[i] = record_case_again(steps, prepared, settings, cases[i], options);
                }
                catch (const std::exception& failure) {
                    // Kept with the case it belongs to, so one failure does not end the others.
                    // The outcome is still `failed`, since the assignment did not happen.
                    results[i].reason = std::string(failure.what()) + "\n";
                }
            });
        }
        queue.run(
            static_cast<unsigned>(std::min<std::size_t>(job_count(options.jobs), cases.size())));
    });
    // The results are incomplete after a stop, so none of them is reported or written.
    if (stopped_by != 0) {
        return stopped(stopped_by, "no case was written");
    }
    std::size_t counts[4] = {0, 0, 0, 0};
    int status = kExitPassed;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RecordedAnew& again = results[i];
        const std::string name = printable_name(cases[i].name);
        // The outcome's number is the index: unchanged 0, changed 1, left alone 2, failed 3.
        ++counts[static_cast<int>(again.outcome)];
        switch (again.outcome) {
        case RecordedAnew::Outcome::unchanged:
            std::cout << name << ": unchanged\n";
            break;
        case RecordedAnew::Outcome::changed:
            std::cout << name << ": changed\n"
                      << difference_text(again.old_text, again.new_text,
                                         runner::first_difference(again.old_text, again.new_text),
                                         "new", false)
                      << "  the lines that differ (- in the case, + new):\n";
            {
                std::istringstream lines(line_diff(again.old_text, again.new_text, 40));
                std::string line;
                while (std::getline(lines, line)) {
                    std::cout << "    " << line << "\n";
                }
            }
            break;
        case RecordedAnew::Outcome::left_alone:
            std::cout << name << ": left alone: it has the screen of " << printable(again.reason)
                      << " (same screen as)\n";
            break;
        case RecordedAnew::Outcome::failed:
            // Flushed before writing to standard error, so that messages keep their order where
            // both streams go to one place.
            std::cout << std::flush;
            std::cerr << "lessoncheck: " << name << ": not recorded: " << printable(again.reason);
            status = std::max(status, kExitFailed);
            break;
        }
        if (!again.warning.empty()) {
            std::cout << std::flush;
            std::cerr << "lessoncheck: warning: " << name << ": " << printable(again.warning);
        }
        // Only changed cases are written, after their differences were shown. A file that cannot
        // be written is told and the loop goes on to the next case.
        if (again.outcome == RecordedAnew::Outcome::changed) {
            try {
                write_whole_file(cases[i].path, again.new_text);
            }
            catch (const std::exception& failure) {
                std::cout << std::flush;
                std::cerr << "lessoncheck: " << printable_name(failure.what()) << "\n";
                status = kExitOwnFailure;
            }
        }
        std::cout << std::flush;
    }
    std::cout << counts[0] << " unchanged, " << counts[1] << " changed, " << counts[2]
              << " left alone";
    if (counts[3] > 0) {
        std::cout << ", " << counts[3] << " not recorded";
    }
    std::cout << "\n";
    // A screen that changed may change what each known version gets.
    const std::string known_folder = folder + "/" + options.program + "/known";
    const std::vector<KnownVersion> known = known_versions(known_folder);
    // Told only when some screen changed, since otherwise the known versions meet the same cases
    // as before.
    if (counts[1] > 0 && !known.empty()) {
        std::cout << "check the known versions in " << printable(known_folder)
                  << " again against the new screens (lessoncheck selftest "
                  << printable(options.program)
                  << (options.cases_folder.empty() ? "" : " --cases " + printable(folder))
                  << " checks them):";
        for (const KnownVersion& version : known) {
            std::cout << " " << printable(version.name);
        }
        std::cout << "\n";
    }
    std::cout << std::flush;
    return status;
}

// Runs the prepared model at a terminal in the runner's one terminal loop,
// as a case is run, typing what `next_keys` gives each time it waits for
// input, once the wait is believed.
TerminalRecording real_at_terminal(const Prepared& prepared, const Settings& settings,
                                   const std::vector<std::string>& arguments,
                                   const NextKeys& next_keys, const ShowScreen& show)
{
    std::vector<std::string> command = prepared.command;
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Made for this one run and kept until the function returns, past the end of the program.
    const CheckUser user(settings.sandbox);
    TerminalRecording recording;
    runner::CaseRun ran;
    ran.terminal = runner::run_at_terminal(
        command, start_options(settings.sandbox, settings.limits, prepared.folder, user),
        [&](const runner::Wait& wait) {
            // A wait that is not yet believed takes no keys: next_keys moves on with each call, so
            // asking too early would use up an input.
            if (!wait.believed) {
                return runner::Answer::look_again();
            }
            if (show) {
                // Shown before the keys are asked for, so a person sees the prompt that they
                // answer.
                show(wait.screen);
            }
            const std::optional<std::string> keys = next_keys();
            if (!keys) {
                // No keys has two meanings: after a stop the run is broken off, otherwise the
                // model's input is ended and it may finish.
                return runner::runs_ended() ? runner::Answer::stop() : runner::Answer::end();
            }
            // Checked before the keys are recorded, so `typing` holds only what this terminal
            // could type. The problem set here is told in place of one found in the run.
            if (!runner::TerminalSession::can_type(*keys)) {
                recording.problem = "this system's terminal cannot type " + printable(*keys) +
                                    " as a case means it (Ctrl-D or a tab at a Windows console)";
                return runner::Answer::stop();
            }
            // Keeps the screen as it stood before these keys: for the prompt "Number: " answered
            // with 5, the pair is "Number: " and "5\n".
            recording.typing.push_back({wait.screen, *keys});
            return runner::Answer::type(*keys);
        });
    // Must come before the run is copied out below, so that the copy holds what this call makes of
    // it.
    unwrap_sandbox(ran, prepared.executable, settings.sandbox);
    recording.run = *ran.terminal;
    if (show) {
        // One last time, for what the model wrote after its last input.
        show(recording.run.screen);
    }
    return recording;
}

class RealRecordSteps : public RecordSteps {
  public:
    Settings settings(long time_limit_seconds, std::size_t memory_mib) const override
    {
        return check_settings(time_limit_seconds, memory_mib, kCheckProcesses);
    }
    void prepare(Prepared& prepared, const std::string& model, const std::string& program,
                 const Settings& settings) const override
    {
        // The namespace is needed: a plain `prepare` would find this member, which takes the same
        // arguments, and call itself without end.
        lessoncheck::prepare(prepared, model, program, settings);
    }
    TerminalRecording at_terminal(const Prepared& prepared, const Settings& settings,
                                  const std::vector<std::string>& arguments,
                                  const NextKeys& next_keys, const ShowScreen& show) const override
    {
        return real_at_terminal(prepared, settings, arguments, next_keys, show);
    }
    runner::RunResult through_pipe(const Prepared& prepared, const Settings& settings,
                                   const runner::Case& recorded) const override
    {
        // The pipe run has a user object of its own, separate from that of the terminal run before
        // it.
        const CheckUser user(settings.sandbox);
        runner::CaseRun ran = runner::run_case(
            prepared.command, recorded,
            start_options(settings.sandbox, settings.limits, prepared.folder, user), false);
        unwrap_sandbox(ran, prepared.executable, settings.sandbox);
        return ran.pipe;
    }
    std::optional<std::string> given_input() const override
    {
        // Descriptor 0 is standard input: at a terminal nothing is read here, and the empty answer
        // makes record_one type live.
        if (is_terminal(0)) {
            return std::nullopt;
        }
        return whole_standard_input();
    }
};

} // namespace

const RecordSteps& real_record_steps()
{
    // Made at the first call and shared from then on; it holds no data, so threads can use it
    // together.
    static const RealRecordSteps steps;
    return steps;
}

// Without a case name, the program's cases are recorded again; with one, that case alone is. A
// folder named in the options goes before the default.
int record(const RecordOptions& options,
           const std::function<std::string(const std::string&)>& default_folder,
           const RecordSteps& steps)
{
    const std::string folder =
        options.cases_folder.empty() ? default_folder(options.program) : options.cases_folder;
    try {
        const int status = options.case_name.empty() ? record_again(steps, options, folder)
                                                     : record_one(steps, options, folder);
        std::string why;
        // The model is remembered only when the recording passed. If that fails it is told, but
        // the status stays as it was, since the cases are already written.
        if (status == kExitPassed && !remember_model(folder, options.program, options.model, why)) {
            std::cerr << "lessoncheck: " << printable(why)
                      << ": the first check cannot make the variants for its hints\n";
        }
        return status;
    }
    catch (const UsageError&) {
        // This catch stands first so that a UsageError reaches the caller as it is, and is not
        // turned into the status for lessoncheck's own failures.
        throw;
    }
    catch (const std::exception& failure) {
        std::cerr << "lessoncheck: " << printable_name(failure.what()) << "\n";
        return kExitOwnFailure;
    }
}

} // namespace lessoncheck

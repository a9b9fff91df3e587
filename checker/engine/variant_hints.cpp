/*
 * Turns the results of a check into words for the learner, from three sources: the case's own
 * hints, the learner's code beside the screen shown, and stored variants of a reference answer. A
 * variant is the answer with a change made to it, kept with what it showed on the cases it failed;
 * a learner whose runs match it gets its words. The variants are read from a file beside the
 * cases, and made anew by compiling and running them on several threads when that file is absent
 * or out of date. keep_hints_the_code_bears_out sets the hint that observe_screens may clear, so
 * it has to run first.
 */
#include "variant_hints.hpp"

#include "formats.hpp"
#include "make_variants.hpp"
#include "run_program.hpp"
#include "screen_words.hpp"
#include "source_check.hpp"
#include "tokens.hpp"
#include "whole_file.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace lessoncheck {

namespace {

namespace fs = std::filesystem;

// The whole of a file; false where it cannot be read.
bool read_bytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    bytes = read.str();
    // Reading through the buffer leaves the stream's state as opening left it, so an empty file
    // counts as read, while one that did not open has its fail bit set without the end bit and
    // gives false. `bytes` is overwritten either way, and is empty after a failed open.
    return static_cast<bool>(in) || (in.eof() && !in.bad());
}

bool is_file(const std::string& path)
{
    // The overload with an error code gives false for a path that is missing or cannot be looked
    // at, where the other would throw.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A folder of its own for the variants' sources, open for every check's user to read.
std::string make_sources_folder()
{
    static std::mt19937 random(std::random_device{}());
    const fs::path temporary = fs::temp_directory_path();
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path folder =
            temporary / ("lessoncheck-variants-" + std::to_string(random() % 1000000000u));
        std::error_code error;
        // create_directory gives false for a name that is already taken, so a folder left by
        // another run is not shared: the loop draws a new number, up to 100 times.
        if (fs::create_directory(folder, error)) {
            // Set outright, since the process's umask may have removed the read and enter rights
            // that another user's compile or run needs. Writing stays with the owner.
            fs::permissions(folder,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                            error);
            return folder.string();
        }
    }
    throw std::runtime_error("cannot make a folder for the variants in " + temporary.string());
}

// The cases a case's runs showed differently from what it expects.
bool screens_differ(const runner::Case& test_case, const runner::CaseRun& ran)
{
    // Compares the bytes shown, apart from the verdict: a run may fail its case with both screens
    // as expected. A run without a terminal part is compared by its pipe output alone.
    return ran.pipe.output != test_case.pipe_output ||
           (ran.terminal && ran.terminal->screen != test_case.screen);
}

// The prompt's hint where the learner's source has no std::cin.tie(nullptr) to remove:
// printf's prompts after sync_with_stdio(false) stay in C's own buffer.
constexpr const char* kPrintfPrompt =
    "Your program waited for input before its question was on the screen: after "
    "sync_with_stdio(false), what printf writes waits in C's own buffer, which "
    "std::cin does not flush. Write the question with std::cout, or call fflush(stdout) after "
    "the printf, or leave out sync_with_stdio(false).";

// The prompt's hint where the learner's source has neither std::cin.tie(nullptr) nor
// printf: std::cin shows what std::cout has written, so the question came after the read.
constexpr const char* kPromptAfterRead =
    "Your program waited for input before its question was on the screen. std::cin shows "
    "what std::cout has written before it waits, and your program does not stop that (it has "
    "no std::cin.tie(nullptr)): so the question was not written yet. Write it before the read "
    "(std::cin >> ...) that waits for its answer.";

} // namespace

// Gathers the facts in one pass over the code tokens. Braces are followed with a stack, so that a
// string can be told to stand inside a loop's body or outside it. An empty source gives facts with
// `known` false, which observe_screens takes as nothing to go by.
SourceFacts source_facts(const std::string& source)
{
    SourceFacts facts;
    facts.known = !source.empty();
    const std::vector<variants::Token> tokens = variants::code_tokens(variants::tokenize(source));
    std::vector<bool> open_loops; // for each { open: whether it is a loop's body
    // The number of true entries in open_loops, kept in step with each push and pop, so that a
    // string within an if inside a loop still counts as in the loop.
    std::size_t loops_open = 0;
    bool next_is_loop = false;
    int depth = 0; // of the parentheses of a while's or for's header
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& text = tokens[i].text;
        if (text == "int" || text == "long" || text == "short" || text == "unsigned") {
            facts.has_int = true;
        }
        facts.has_double = facts.has_double || text == "double" || text == "float";
        facts.has_fixed = facts.has_fixed || text == "fixed";
        facts.steps += text == "++" || text == "--" || text == "+=" ? 1u : 0u;
        if ((text == "+" || text == "-" || text == "*" || text == "/") &&
            std::find(facts.operators.begin(), facts.operators.end(), text) ==
                facts.operators.end()) {
            facts.operators.push_back(text);
        }
        if (text == "while" || text == "for" || text == "do") {
            facts.has_loop = true;
            next_is_loop = true;
            depth = 0;
        }
        else if (text == "(") {
            ++depth;
        }
        else if (text == ")") {
            --depth;
        }
        else if (text == "{") {
            // In `for (int i = 0; i < 3; ++i) {` depth is back at 0 when the brace comes, and the
            // header's semicolons, met at depth 1, have not cleared next_is_loop: the brace opens
            // a loop's body. The brace of an if that is the loop's whole statement counts as well.
            const bool loop = next_is_loop && depth == 0;
            open_loops.push_back(loop);
            loops_open += loop ? 1u : 0u;
            next_is_loop = false;
        }
        else if (text == "}") {
            // A closing brace with none open is passed over; without this test back() would be
            // called on an empty stack.
            if (!open_loops.empty()) {
                loops_open -= open_loops.back() ? 1u : 0u;
                open_loops.pop_back();
            }
        }
        else if (text == ";" && depth == 0) {
            next_is_loop = false; // a loop's body of one statement has ended, or do's while
        }
        if (tokens[i].kind == variants::TokenKind::string && text.size() >= 2) {
            const std::size_t quote = text.find('"');
            // The token still has its quotes, and may have a prefix. For u8"Hi" the size is 6 and
            // the quote at 2, so 6 - 2 - 2 = 2 characters are taken from 3: Hi.
            const std::string inside = text.substr(quote + 1, text.size() - quote - 2);
            facts.texts.push_back(inside);
            if (loops_open > 0) {
                facts.loop_texts.push_back(inside);
            }
        }
    }
    return facts;
}

std::string only_change_words(const std::string& program, const variants::OnlyChange& change)
{
    if (change.first_line == 0) {
        return "";
    }
    const auto code = [](const std::string& text) {
        // Cut to 80 characters, with an ellipsis in UTF-8 where more followed, so that a long line
        // of code does not swamp the sentence.
        const Kept kept = first_characters(text, 80);
        return "`" + printable_name(kept.text) + (kept.more > 0 ? "\xE2\x80\xA6" : "") + "`";
    };
    const std::string where = change.last_line > change.first_line
                                  ? "lines " + std::to_string(change.first_line) + " and " +
                                        std::to_string(change.last_line)
                                  : "line " + std::to_string(change.first_line);
    return "Your program differs from the lesson's " + program + ".cpp at " + where +
           " alone: " + code(change.before) + " is " +
           (change.after.empty() ? "left out" : code(change.after)) +
           " in yours, and the lesson's program shows the expected screen: that change is what "
           "makes yours differ. Look at what it does to the line that differs.";
}

// Says whether the learner's source meets what a hint asks of it. A hint without needs holds for
// any source. An unknown source fails the needs about code, code_lacks included: not having the
// source is no proof that something is absent from it.
bool code_needs_hold(const runner::Hint& hint, const std::string& source)
{
    using What = runner::HintNeed::What;
    return std::all_of(hint.needs.begin(), hint.needs.end(),
                       [&source](const runner::HintNeed& need) {
                           switch (need.what) {
                           case What::asked:
                               return true; // the judge has checked it against the run
                           case What::code_has:
                               return !source.empty() && variants::code_has(source, need.text);
                           case What::code_lacks:
                               return !source.empty() && !variants::code_has(source, need.text);
                           case What::test_has:
                               return !source.empty() && variants::test_has(source, need.text);
                           }
                           return false;
                       });
}

void keep_hints_the_code_bears_out(Class& checked)
{
    for (Submission& submission : checked.submissions) {
        for (CaseResult& result : submission.cases) {
            runner::Verdict& verdict = result.verdict;
            // -1 means no hint. It stays so when none of the candidates in verdict.hints is borne
            // out; otherwise the first that is wins, so their order is their priority.
            verdict.hint = -1;
            for (const int index : verdict.hints) {
                if (code_needs_hold(result.test_case->hints[static_cast<std::size_t>(index)],
                                    submission.source)) {
                    verdict.hint = index;
                    break;
                }
            }
        }
    }
}

// Fills verdict.observed from the learner's source and the screen. For a wrong screen the
// explanations are tried in a fixed order, and the first with words is used: a line written in a
// loop, the facts seen in the output, the single change from the lesson's program, then an average
// gone wrong.
void observe_screens(Class& checked, const std::string& lesson_program)
{
    for (Submission& submission : checked.submissions) {
        const SourceFacts facts = source_facts(submission.source);
        if (!facts.known) {
            // Without the source there are no facts to reason from, so the hint chosen earlier and
            // `observed` stay as they were.
            continue;
        }
        // The same for all of a submission's cases, so it is worked out once here. It is empty
        // where no lesson program was given.
        const std::string only =
            lesson_program.empty()
                ? ""
                : only_change_words(submission.program,
                                    variants::only_change(lesson_program, submission.source));
        const std::vector<variants::Token> tokens =
            variants::code_tokens(variants::tokenize(submission.source));
        for (CaseResult& result : submission.cases) {
            runner::Verdict& verdict = result.verdict;
            // A case's own hint speaks of a screen with its line once: where the learner's
            // program writes that line on every pass, that is what the screen shows.
            const std::string in_loop =
                verdict.kind == runner::Kind::wrong_output
                    ? line_in_loop_hint(verdict.expected, verdict.actual, facts)
                    : "";
            if (!in_loop.empty()) {
                verdict.hint = -1;
                verdict.observed = in_loop;
            }
            else if (verdict.kind == runner::Kind::wrong_output ||
                     verdict.kind == runner::Kind::missing_line_end) {
                // Lines that stop too soon beside reads that went on: only where the
                // case types several lines, one read for each.
                const bool reads_went_on =
                    verdict.read_all_that_was_typed && result.test_case->typing.size() >= 2;
                verdict.observed = observed_hint(verdict.expected, verdict.actual, facts,
                                                 reads_went_on, result.test_case->pipe_input, only);
                // `only` has also been passed to observed_hint; here it is the fallback for when
                // that finds nothing to say.
                verdict.observed = verdict.observed.empty() ? only : verdict.observed;
                verdict.observed = verdict.observed.empty()
                                       ? average_hint(verdict.expected, verdict.actual,
                                                      result.test_case->pipe_input)
                                       : verdict.observed;
            }
            // A program stopped for writing too much is not among the kinds handled above, so this
            // overwrites none of their words.
            if (verdict.kind == runner::Kind::output_limit) {
                verdict.observed = flood_hint(verdict.expected, verdict.actual, facts);
            }
            // Compares whole tokens of code, so a name that merely contains "tie", or the word in
            // a comment, does not count.
            const auto has = [&tokens](const char* text) {
                return std::any_of(
                    tokens.begin(), tokens.end(),
                    [text](const variants::Token& token) { return token.text == text; });
            };
            if (verdict.kind == runner::Kind::prompt_not_shown && !has("tie") && has("printf") &&
                has("sync_with_stdio")) {
                verdict.observed = kPrintfPrompt;
            }
            else if (verdict.kind == runner::Kind::prompt_not_shown && !has("tie") &&
                     !has("printf")) {
                // A program with printf but no sync_with_stdio gets neither text, since neither
                // explanation fits it. One with `tie` is left to the hints that speak of removing
                // it.
                verdict.observed = kPromptAfterRead;
            }
        }
    }
}

// For folder "lessons" and program "sum" this is lessons/sum/sum.variants, in the same folder as
// the .case files.
std::string variants_file_path(const std::string& folder, const std::string& program)
{
    return (fs::path(folder) / program / (program + ".variants")).string();
}

std::string reference_path(const std::string& folder, const std::string& program)
{
    return (fs::path(folder) / program / (program + ".cpp")).string();
}

std::string cases_key(const std::string& folder, const std::string& program)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty loop instead of an exception, and the key is
    // then that of no cases. File names go into the list along with the bytes.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(folder) / program, error)) {
        const fs::path path = entry.path();
        if (path.extension() == ".case") {
            std::string bytes;
            read_bytes(path.string(), bytes);
            files.emplace_back(path.filename().string(), bytes);
        }
    }
    return variants::key_of_cases(files);
}

// Reduces a run to what variants are compared by. The learner's runs and the variants' runs both
// pass through here, so the two sides are described alike. `stopped` covers a limit that was hit
// as well as a signal; output cut short in this way may not be the whole of what the program would
// have written.
variants::Shown shown_of(const runner::CaseRun& ran)
{
    variants::Shown shown;
    shown.pipe = ran.pipe.output;
    shown.pipe_stopped = ran.pipe.timed_out || ran.pipe.hit_output_limit ||
                         ran.pipe.hit_memory_limit || ran.pipe.hit_process_limit ||
                         ran.pipe.signal != 0;
    if (ran.terminal) {
        shown.at_terminal = true;
        shown.terminal = ran.terminal->screen;
        shown.terminal_stopped = ran.terminal->time_limit || ran.terminal->output_limit ||
                                 ran.terminal->memory_limit || ran.terminal->process_limit ||
                                 ran.terminal->signal != 0;
    }
    return shown;
}

// Makes the variants of a reference answer, compiles them and runs them against the cases on
// `jobs` threads. The reference and the cases are read before the scratch folder is made, so an
// error in either leaves no folder behind.
MadeVariants make_variant_file(const std::string& program, const std::string& reference,
                               const std::string& folder, const Settings& settings, unsigned jobs,
                               bool lesson)
{
    const auto started = std::chrono::steady_clock::now();
    std::string source;
    if (!read_bytes(reference, source)) {
        throw std::runtime_error("cannot read " + reference);
    }
    const std::vector<runner::Case> cases = runner::read_cases(folder, program);
    const std::vector<variants::Variant> made = variants::make_variants(source, program + ".cpp");
    Settings quick = settings;
    quick.limits.time = std::chrono::seconds(1); // a variant that loops is cut short sooner

    const std::string sources = make_sources_folder();
    // One slot for each variant made. A worker writes only the slot of the index it drew, so no
    // lock is needed, and the order in the file is that of make_variants, whichever thread
    // finishes first.
    std::vector<std::optional<variants::StoredVariant>> kept(made.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> compiled{0};
    std::mutex failure_mutex;
    std::string failure;
    auto work = [&]() {
        // next++ is atomic, so no two workers draw the same index. A stop is looked for before
        // each variant, not in the middle of one.
        for (std::size_t i = next++; i < made.size() && !runner::runs_ended(); i = next++) {
            try {
                // A numbered folder for each variant, because the sources all have the same file
                // name and the workers write them at the same time.
                const fs::path own = fs::path(sources) / std::to_string(i);
                fs::create_directory(own);
                fs::permissions(own, fs::perms::owner_all | fs::perms::others_read |
                                         fs::perms::others_exec | fs::perms::group_read |
                                         fs::perms::group_exec);
                const std::string path = (own / (program + ".cpp")).string();
                {
                    // The inner block closes the stream, so that the whole source is on disk
                    // before prepare reads it.
                    std::ofstream out(path, std::ios::binary);
                    out << made[i].source;
                }
                Prepared prepared;
                prepare(prepared, path, program, quick);
                // A change that does not compile leaves its slot empty and is dropped without
                // counting as a failure.
                if (prepared.command.empty()) {
                    continue;
                }
                ++compiled;
                variants::StoredVariant variant;
                variant.kind = made[i].kind;
                variant.line = made[i].line;
                variant.exercise_words = made[i].exercise_words;
                if (lesson) { // an exercise's file keeps no code of its answer
                    variant.before = made[i].before;
                    variant.after = made[i].after;
                    variant.lesson_words = made[i].lesson_words;
                }
                bool differs = false;
                // The runs go on after the first difference: matching needs what the variant shows
                // on each case that it fails.
                for (const runner::Case& test_case : cases) {
                    const CaseResult result = check_case(prepared, test_case, quick);
                    differs = differs || screens_differ(test_case, result.ran);
                    if (result.verdict.kind != runner::Kind::passed) {
                        variant.cases[test_case.name] = variants::kept(shown_of(result.ran));
                    }
                }
                // One that passes every case is kept too, with no case of
                // its own: a change that the cases do not catch, for selftest.
                if (differs || variant.cases.empty()) {
                    // What is dropped is a variant that fails a case though its screens are the
                    // expected ones.
                    kept[i] = std::move(variant);
                }
            }
            catch (const std::exception& error) {
                // An exception that left a thread's function would end the whole process. The
                // message is kept under the lock, the last one replacing those before it, and the
                // worker goes on with the next variant.
                const std::lock_guard<std::mutex> lock(failure_mutex);
                failure = error.what();
            }
        }
    };
    std::vector<std::thread> workers;
    // At least one worker, so that jobs of 0 still does the work.
    for (unsigned j = 0; j < std::max(1U, jobs); ++j) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        // All workers have to be done before the folder is removed and `kept` is read without a
        // lock.
        worker.join();
    }
    std::error_code error;
    fs::remove_all(sources, error);
    if (!failure.empty() && !runner::runs_ended()) { // a stop fails what it cuts short
        throw std::runtime_error("the variants of " + program + " could not be made: " + failure);
    }

    MadeVariants result;
    result.file.program = program;
    result.file.lesson = lesson;
    result.file.reference_key = variants::key_of_bytes(source);
    result.file.cases_key = cases_key(folder, program);
    for (std::optional<variants::StoredVariant>& variant : kept) {
        if (variant) {
            result.file.variants.push_back(std::move(*variant));
        }
    }
    // After a stop the list may be partial. variants_for_check looks at this flag and neither
    // writes nor uses such a result.
    result.stopped = runner::runs_ended();
    result.made = made.size();
    result.compiled = compiled;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Turns a failed write into false and its cause in `why`, so that a caller can carry on without
// the file. `why` is untouched on success.
bool write_variant_file(const std::string& path, const variants::VariantFile& file,
                        std::string& why)
{
    try {
        write_whole_file(path, variants::file_text(file));
    }
    catch (const std::exception& failure) {
        why = failure.what();
        return false;
    }
    return true;
}

bool is_current(const variants::VariantFile& file, const std::string& folder,
                const std::string& program, const std::string& reference, std::string& why)
{
    if (file.program != program) {
        why = "it holds the variants of " + file.program + ", not of " + program;
        return false;
    }
    // "-" is the mark that remember_model writes. It is looked at before the keys are compared, so
    // that `why` says none are made yet and not that the cases have changed.
    if (file.cases_key == "-") {
        why = "none are made yet";
        return false;
    }
    if (file.cases_key != cases_key(folder, program)) {
        why = "the cases have changed since it was made";
        return false;
    }
    std::string source;
    // Where there is no reference, or it cannot be read, this test is passed over and the cases
    // alone decide. A file of variants thus stays usable where the answer itself is not at hand.
    if (!reference.empty() && read_bytes(reference, source) &&
        file.reference_key != variants::key_of_bytes(source)) {
        why = "the reference answer " + reference + " has changed since it was made";
        return false;
    }
    return true;
}

// Gives the variants from the file when it is current, else makes them and writes them. Without a
// reference answer to make them from it gives nothing, even if an outdated file was found. `why`
// starts as "there is none" and is replaced by the reason that the file was refused, for the
// notice.
std::optional<variants::VariantFile> variants_for_check(const std::string& folder,
                                                        const std::string& program,
                                                        const Settings& settings, unsigned jobs,
                                                        bool lesson, std::ostream& notices)
{
    const std::string path = variants_file_path(folder, program);
    std::string reference =
        is_file(reference_path(folder, program)) ? reference_path(folder, program) : std::string();
    std::string text;
    std::string why = "there is none";
    std::string model;
    if (is_file(path) && read_bytes(path, text)) {
        try {
            variants::VariantFile file = variants::read_file_text(text);
            model = file.model;
            // The answer beside the cases comes first; the model that the file names stands in
            // when there is none and the model still exists.
            if (reference.empty() && is_file(model)) {
                reference = model;
            }
            if (is_current(file, folder, program, reference, why)) {
                return file;
            }
        }
        catch (const std::runtime_error& error) {
            // A file that cannot be parsed is treated like an outdated one: it is made again if
            // there is a reference.
            why = std::string("it cannot be read: ") + error.what();
        }
    }
    if (reference.empty()) {
        return std::nullopt;
    }
    notices << "lessoncheck: making the variants of " << program << " from " << reference
            << " for the hints, once (" << why << "): " << path << "\n";
    MadeVariants made = make_variant_file(program, reference, folder, settings, jobs, lesson);
    // Returns before the write, so that an unfinished list does not replace the file and pass for
    // current at the next check.
    if (made.stopped) {
        return std::nullopt;
    }
    // The model's path is carried into the new file when the variants came from it; otherwise a
    // later check would not know where to find the answer. It is left empty when the answer beside
    // the cases was used.
    made.file.model = reference == model ? model : std::string();
    if (!write_variant_file(path, made.file, why)) {
        notices << "lessoncheck: " << why << ": the variants are used for this check only\n";
    }
    return std::move(made.file);
}

bool remember_model(const std::string& folder, const std::string& program, const std::string& model,
                    std::string& why)
{
    std::error_code error;
    const fs::path full = fs::absolute(model, error);
    // True here means that there is nothing to remember: the model is not a .cpp file that exists,
    // or it is the very file at reference_path, which is found without being noted.
    if (error || fs::path(model).extension() != ".cpp" || !is_file(model) ||
        fs::equivalent(full, reference_path(folder, program), error)) {
        return true;
    }
    variants::VariantFile file;
    file.program = program;
    file.reference_key = "-"; // none made yet: never current
    file.cases_key = "-";
    // An absolute path, so that a later check started in another folder still finds the model. The
    // file written holds no variants; its "-" keys make variants_for_check build them.
    file.model = full.lexically_normal().string();
    return write_variant_file(variants_file_path(folder, program), file, why);
}

std::string reference_answer(const std::string& folder, const std::string& program,
                             const variants::VariantFile& file)
{
    std::string source;
    // The answer beside the cases is preferred to the model. A failure of both gives "", which
    // name_variants takes as no reference to measure by.
    if (read_bytes(reference_path(folder, program), source) ||
        (!file.model.empty() && read_bytes(file.model, source))) {
        return source;
    }
    return "";
}

void name_variants(Class& checked, const variants::VariantFile& file)
{
    name_variants(checked, file, "");
}

// Looks for the variant whose runs match the learner's and puts its words on the failed cases. At
// most two passes are made for a submission, and the second is reached only when the first names
// nothing.
void name_variants(Class& checked, const variants::VariantFile& file, const std::string& reference)
{
    for (Submission& submission : checked.submissions) {
        // First every case checked; where no variant shows them all (at
        // --level all a learner's own program may fail an edge case that
        // the variant passes), the lesson's cases alone, named on those.
        for (const bool lesson_only : {false, true}) {
            std::vector<variants::Seen> seen;
            for (const CaseResult& result : submission.cases) {
                if (!lesson_only || result.test_case->level == "lesson") {
                    seen.push_back({result.test_case->name,
                                    result.verdict.kind == runner::Kind::passed,
                                    shown_of(result.ran)});
                }
            }
            if (lesson_only && seen.size() == submission.cases.size()) {
                break; // the same cases as before
            }
            // Of those that show it and that the learner's own source bears out, the one
            // nearest the learner's code (the simplest of those as near).
            const variants::StoredVariant* found = nullptr;
            std::size_t nearest = 0;
            for (const variants::StoredVariant* one : variants::matching_variants(file, seen)) {
                if (!variants::fits_source(*one, reference, submission.source, file.lesson)) {
                    continue;
                }
                // A distance needs both texts. Without one of them the first variant that fits is
                // taken, in the order that matching_variants gives.
                if (reference.empty() || submission.source.empty()) {
                    found = one;
                    break;
                }
                const std::size_t distance =
                    variants::distance_from(*one, reference, submission.source, file.lesson);
                // The strict comparison keeps the earlier of two that are equally near: distances
                // 5, 3, 3 choose the second variant.
                if (found == nullptr || distance < nearest) {
                    found = one;
                    nearest = distance;
                }
            }
            if (found == nullptr) {
                // Goes on to the pass with the lesson's cases alone; after that pass the
                // submission is left without a variant's words.
                continue;
            }
            for (CaseResult& result : submission.cases) {
                // Passed cases get no words. After the second pass neither do failed cases of
                // other levels, since the variant was not matched on them.
                if (result.verdict.kind != runner::Kind::passed &&
                    (!lesson_only || result.test_case->level == "lesson")) {
                    // An exercise gets the words meant for exercises, as its file is made without
                    // the answer's code or the lesson's words.
                    result.verdict.variant =
                        file.lesson ? found->lesson_words : found->exercise_words;
                }
            }
            break;
        }
    }
}

} // namespace lessoncheck

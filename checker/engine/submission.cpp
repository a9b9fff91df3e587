#include "submission.hpp"

#include "compile_cache.hpp"
#include "compile_words.hpp"
#include "file_copy.hpp"
#include "files.hpp"
#include "formats.hpp"
#include "precompiled_header.hpp"

#include "run_program.hpp"
#include "terminal_session.hpp"
#include "words.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace lessoncheck {

namespace {

std::string absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

// Gives `path` (a program or a folder) to everyone to read and run, or to
// go into, and to its owner alone to change, whatever the umask: each check
// may run as a user of its own. False when that could not be done.
bool open_to_all(const std::string& path)
{
    std::error_code error;
    std::filesystem::permissions(
        path,
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
            std::filesystem::perms::others_exec,
        error);
    return !error;
}

// A new folder of its own for one submission.
std::string make_scratch_folder()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        throw std::runtime_error("cannot find a folder for temporary files: " + error.message());
    }
    static std::mt19937 random(std::random_device{}());
    static std::mutex random_mutex;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = "lessoncheck-";
        {
            const std::lock_guard<std::mutex> lock(random_mutex);
            name += std::to_string(random() % 1000000000u);
        }
        const std::filesystem::path folder = temporary / name;
        if (std::filesystem::create_directory(folder, error)) {
            // Readable by the user each check runs as, whatever the umask;
            // written by lessoncheck alone.
            open_to_all(folder.string());
            return folder.string();
        }
    }
    throw std::runtime_error("cannot make a scratch folder in " + temporary.string() + ": " +
                             error.message());
}

// Writes the program `bytes` to `to`, for every check's user to run. No
// program may start while it is open for writing: one that inherited it
// would keep it open, and starting it would then fail with "Text file busy".
bool write_program(const std::string& to, const std::string& bytes)
{
    {
        const std::lock_guard<std::mutex> no_program_starts(runner::start_mutex());
        std::ofstream out(to, std::ios::binary);
        out << bytes;
        out.close();
        if (!out) {
            return false;
        }
    }
    return open_to_all(to);
}

// Copies the program at `from` to `to` as copy_regular_file does, within
// the bound of a program. No program may start while the copy is open for
// writing: one that inherited it would keep it open, and starting the copy
// would then fail with "Text file busy". "" once copied, else why not.
std::string copy_program_file(const std::string& from, const std::string& to)
{
    const std::lock_guard<std::mutex> no_program_starts(runner::start_mutex());
    return copy_regular_file(from, to, kLargestProgram);
}

// The whole of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        return std::nullopt;
    }
    return bytes.str();
}

// Copies the program `from` to `to`.
bool copy_file(const std::string& from, const std::string& to)
{
    const std::optional<std::string> bytes = file_bytes(from);
    return bytes && write_program(to, *bytes);
}

} // namespace

std::string compiler()
{
    const char* cxx = std::getenv("CXX");
    if (cxx != nullptr && *cxx != '\0') {
        return cxx;
    }
#if defined(_WIN32)
    // Visual Studio's compiler where a Developer Command Prompt put it on
    // PATH, else GCC's or Clang's.
    for (const char* name : {"cl", "g++", "clang++"}) {
        if (!find_on_path(name).empty()) {
            return name;
        }
    }
    return "g++";
#else
    return "c++";
#endif
}

std::vector<std::string> compiler_flags(const std::string& compiler_name)
{
    std::string name = std::filesystem::path(compiler_name).stem().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "cl" || name == "clang-cl") {
        return {"/nologo", "/std:c++17", "/EHsc", "/W4"};
    }
    return {"-std=c++17", "-Wall", "-Wextra", "-O1"};
}

std::vector<std::string> optional_compiler_flags(const std::string& compiler_path)
{
    static std::mutex tried_mutex;
    static std::map<std::string, std::vector<std::string>> tried;
    const std::lock_guard<std::mutex> one_at_a_time(tried_mutex);
    const auto known = tried.find(compiler_path);
    if (known != tried.end()) {
        return known->second;
    }
    std::vector<std::string> taken;
    if (compiler_flags(compiler_path).front() != "/nologo") {
        // Tried at once: every compile of the class waits for them.
        const std::vector<std::string> flags = {"-fno-finite-loops",
                                                "-ftrivial-auto-var-init=pattern"};
        std::vector<std::future<bool>> takes;
        for (const std::string& flag : flags) {
            takes.push_back(std::async(std::launch::async, [&compiler_path, flag]() {
                runner::RunOptions options;
                options.input = ""; // the empty program, on standard input
                options.limits.time = std::chrono::seconds(30);
                const runner::RunResult run = runner::run_program(
                    {compiler_path, flag, "-fsyntax-only", "-x", "c++", "-"}, options);
                return run.exit_code == 0 && run.errors.empty();
            }));
        }
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (takes[i].get()) {
                taken.push_back(flags[i]);
            }
        }
    }
    tried[compiler_path] = taken;
    return taken;
}

Prepared::~Prepared()
{
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder, error); // what is left stays in the temporary folder
    }
}

namespace {

// `text` with every `from` in it made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// True when anything is at `path`, a link included, which is not followed.
bool anything_at(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// What was handed in: a source file to compile, or a program to copy; for
// a folder, the one inside it. False, with the status and the problem set,
// when a folder holds neither. What is inside is taken by its name alone,
// a link too, which the copy then refuses.
bool find_submission(Submission& submission, const std::string& given, std::string& source,
                     std::string& built)
{
    if (is_folder(given)) {
        const std::string inside = given + "/" + submission.program;
        if (anything_at(inside + ".cpp")) {
            source = inside + ".cpp";
        }
        else if (anything_at(inside) && !is_folder(inside)) {
            built = inside;
        }
        else if (anything_at(inside + ".exe")) {
            built = inside + ".exe";
        }
        else {
            submission.status = Status::cannot_start;
            submission.problem = "the folder holds neither " + submission.program +
                                 ".cpp nor a program named " + submission.program;
            return false;
        }
    }
    else if (ends_with(given, ".cpp")) {
        source = given;
    }
    else {
        built = given;
    }
    return true;
}

// Compiles `source` into `executable`, in `folder`. False, with the status
// and the problem set, when it did not compile.
// The compiler's own bounds: a small program compiles well within them, and
// a source that includes /dev/zero or loops in its templates does not.
constexpr auto kCompileTime = std::chrono::seconds(120);

constexpr const char* kDidNotCompile = "it did not compile";

// Why a compile that failed did, where a bound of its own stopped it.
std::string compile_problem(const runner::RunResult& compiled)
{
    if (compiled.timed_out) {
        return "the compiler was still running at its time limit of " +
               std::to_string(kCompileTime.count()) + " s, and was stopped";
    }
    if (compiled.hit_output_limit) {
        return "the compiler wrote more messages than its output limit, and was stopped";
    }
    const std::string compiler_output = compiled.output + compiled.errors;
    if (compiler_output.find("out of memory") != std::string::npos ||
        compiler_output.find("memory exhausted") != std::string::npos || compiled.signal != 0) {
        return "the compiler ran out of memory at its limit of " +
               std::to_string(kCompileMemory >> 30) + " GiB, or was ended";
    }
    return kDidNotCompile;
}

// What the compiler at `path` is: its own path, size and time, and what
// it says of its version; asked once a run for each compiler.
std::string compiler_identity(const std::string& path, bool is_cl)
{
    static std::mutex known_mutex;
    static std::map<std::string, std::string> known;
    const std::lock_guard<std::mutex> one_at_a_time(known_mutex);
    const auto found = known.find(path);
    if (found != known.end()) {
        return found->second;
    }
    std::error_code error;
    const std::filesystem::path itself = std::filesystem::canonical(path, error);
    std::string identity = (error ? std::filesystem::path(path) : itself).string() + "\n";
    identity += std::to_string(std::filesystem::file_size(itself, error)) + " bytes\n";
    // In nanoseconds since its epoch: libc++ counts a file's time in a type
    // of 128 bits, which to_string does not take.
    const auto changed = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::filesystem::last_write_time(itself, error).time_since_epoch());
    identity += std::to_string(static_cast<long long>(changed.count())) + " changed\n";
    runner::RunOptions options;
    options.input = "";
    options.limits.time = std::chrono::seconds(30);
    // cl names its version on every start; the others when asked.
    const runner::RunResult version = runner::run_program(
        is_cl ? std::vector<std::string>{path} : std::vector<std::string>{path, "--version"},
        options);
    identity +=
        version.output + version.errors + "exit " + std::to_string(version.exit_code) + "\n";
    known[path] = identity;
    return identity;
}

// What a compile gives besides its source: the compiler itself, its whole
// command (the sandbox's with it) and its environment, but for the names
// of the scratch folder and the files in it, and of the precompiled
// header's folder (its header is the source's own includes, compiled with
// this compiler and these flags).
std::string compile_key(const std::string& compiler_path, const std::vector<std::string>& command,
                        const std::vector<std::string>& environment, const Compiled& names,
                        const std::string& header_folder)
{
    const bool is_cl = std::find(command.begin(), command.end(), "/nologo") != command.end();
    std::string key = "compiler " + compiler_identity(compiler_path, is_cl);
    auto add = [&key, &names, &header_folder](const std::string& what, const std::string& value) {
        std::string named =
            replaced(replaced(value, names.copy, "{source}"), names.folder, "{folder}");
        if (!header_folder.empty()) {
            named = replaced(named, header_folder, "{header}");
        }
        key += what + " " + std::to_string(named.size()) + ":" + named + "\n";
    };
    for (const std::string& word : command) {
        add("word", word);
    }
    for (const std::string& variable : environment) {
        add("environment", variable);
    }
    return key;
}

// Runs `command`, the compiler's in its box, on `copy` in `folder`;
// `problem` is set where it did not compile.
Compiled run_compiler(const std::vector<std::string>& command, const std::string& copy,
                      const std::string& folder, const runner::RunOptions& options,
                      std::string& problem)
{
    const runner::RunResult ran = runner::run_program(command, options);
    Compiled compiled;
    compiled.messages = ran.output + ran.errors;
    compiled.copy = copy;
    compiled.folder = folder;
    compiled.compiled = ran.start_error.empty() && ran.exit_code == 0;
    if (!ran.start_error.empty()) {
        problem = ran.start_error;
    }
    else if (ran.exit_code != 0) {
        problem = compile_problem(ran);
    }
    return compiled;
}

bool compile(Submission& submission, const std::string& source, const std::string& executable,
             const std::string& folder, const Settings& settings)
{
    const Sandbox& sandbox = settings.sandbox;
    if (!anything_at(source)) {
        submission.status = Status::compile_error;
        submission.problem = "there is no file " + printable_name(source);
        return false;
    }
    // The compiler reads a copy, taken once: never a link, a device or a
    // file that changes while it compiles; and one that the check's user
    // may read.
    const std::string copy =
        (std::filesystem::path(folder) / std::filesystem::path(source).filename()).string();
    const std::string refused = copy_regular_file(source, copy, kLargestSource);
    if (!refused.empty()) {
        submission.status = Status::cannot_start;
        submission.problem = printable_name(source) + ": " + refused;
        return false;
    }
    open_to_all(copy);
    {
        std::ifstream copied(copy, std::ios::binary);
        std::ostringstream bytes;
        bytes << copied.rdbuf();
        submission.source = bytes.str();
    }
    std::vector<std::string> flags = compiler_flags(compiler());
    const std::string compiler_path = find_on_path(compiler());
    if (!compiler_path.empty()) {
        const std::vector<std::string> optional = optional_compiler_flags(compiler_path);
        flags.insert(flags.end(), optional.begin(), optional.end());
    }
    submission.compiled_with = compiler();
    for (const std::string& flag : flags) {
        submission.compiled_with += " " + flag;
    }
    if (compiler_path.empty()) {
        submission.status = Status::compile_error;
        submission.problem = "there is no compiler " + compiler() + " (set CXX to one)";
        return false;
    }
    // The compiler runs as a check does, and writes only in a folder of its
    // own inside the scratch folder, which goes once its program is copied.
    const CheckUser user(sandbox);
    const std::string output_folder = compile_folder(folder, user);
    const std::string output =
        output_folder + "/" + std::filesystem::path(executable).filename().string();
    runner::RunOptions options;
    options.input = "";
    options.limits.time = kCompileTime;
    options.limits.memory_bytes = kCompileMemory;
    options.environment = compiler_environment(output_folder, sandbox);
    std::vector<std::string> command = {compiler_path};
    command.insert(command.end(), flags.begin(), flags.end());
    const std::optional<std::string> source_bytes =
        settings.header ? file_bytes(copy) : std::optional<std::string>();
    const std::string header =
        source_bytes ? settings.header->for_source(*source_bytes, compiler_path, flags) : "";
    const std::string header_folder = header.empty() ? "" : settings.header->folder();
    if (!header.empty()) {
        command.insert(command.end(), {"-include", header});
    }
    if (flags.front() == "/nologo") { // cl: its objects go in the compile's folder too
        command.insert(command.end(), {"/Fe:" + output, "/Fo:" + output_folder + "/", copy});
    }
    else {
        command.insert(command.end(), {"-o", output, copy});
    }
    options.folder = output_folder;
    options.user = user.id();
    const std::vector<std::string> boxed =
        boxed_compile(command, copy, output_folder, sandbox, header_folder);

    // The copy's bytes, not the learner's file, which may have changed since.
    const CompileCache cache(settings.compile_cache, cache_bound());
    const std::optional<std::string> bytes =
        cache.usable() ? file_bytes(copy) : std::optional<std::string>();
    Compiled names;
    names.copy = copy;
    names.folder = folder;
    const std::string key =
        bytes ? compile_key(compiler_path, boxed, *options.environment, names, header_folder) : "";
    std::optional<Compiled> found = bytes ? cache.find(key, *bytes) : std::nullopt;
    if (found && found->compiled && !write_program(executable, found->program)) {
        found.reset(); // compiled again, as without the cache
    }
    std::string problem = found && !found->compiled ? kDidNotCompile : "";
    bool copied = true;
    Compiled compiled;
    if (found) {
        compiled = *found;
    }
    else {
        compiled = run_compiler(boxed, copy, folder, options, problem);
        // Only the program it wrote, never a file that a link leads to.
        copied = !compiled.compiled || output == executable ||
                 copy_program_file(output, executable).empty();
        if (bytes && copied && (compiled.compiled || problem == kDidNotCompile)) {
            Compiled kept = compiled;
            const std::optional<std::string> program =
                compiled.compiled ? file_bytes(executable) : std::string();
            if (program && program->size() <= kLargestProgram) {
                kept.program = *program;
                cache.keep(key, *bytes, kept);
            }
        }
    }
    if (output != executable) {
        std::error_code error;
        std::filesystem::remove_all(output_folder, error); // no file of its user stays
    }
    // The messages name the learner's file, not the copy, nor the folder,
    // that they were written for.
    submission.compiler_messages = replaced(
        replaced(compiled.messages, compiled.copy, absolute(source)), compiled.folder, folder);
    if (!problem.empty()) {
        submission.status = Status::compile_error;
        submission.problem = problem;
        submission.error_words = compiler_error(submission.compiler_messages);
        return false;
    }
    if (!copied) {
        submission.status = Status::cannot_start;
        submission.problem = "cannot copy the compiled program into the scratch folder";
        return false;
    }
    open_to_all(executable); // every check's user may run it, whatever the umask
    submission.first_warning = compiler_warning(submission.compiler_messages);
    return true;
}

// Copies the program `built` into `executable`. False, with the status and
// the problem set, when it is not a program that can run here.
bool copy_program(Submission& submission, const std::string& built, const std::string& executable)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(built, error);
    if (!std::filesystem::exists(status)) {
        submission.status = Status::cannot_start;
        submission.problem = printable_name(built) + ": there is no such file";
        return false;
    }
    if (std::filesystem::is_regular_file(status) && !can_run(built)) {
        submission.status = Status::cannot_start;
        submission.problem = printable_name(built) + ": not a program it can run";
        return false;
    }
    const std::string refused = copy_program_file(built, executable);
    if (!refused.empty() || !open_to_all(executable)) {
        submission.status = Status::cannot_start;
        submission.problem =
            printable_name(built) + ": " +
            (!refused.empty() ? refused : std::string("cannot be copied into the scratch folder"));
        return false;
    }
    return true;
}

} // namespace

void prepare(Prepared& prepared, const std::string& given, const std::string& program,
             const Settings& settings)
{
    Submission& submission = prepared.submission;
    submission.given = given;
    submission.program = program;
    prepared.folder = make_scratch_folder();
#if defined(_WIN32)
    const std::string executable = prepared.folder + "\\" + program + ".exe";
#else
    const std::string executable = prepared.folder + "/" + program;
#endif
    std::string source;
    std::string built;
    if (!find_submission(submission, given, source, built)) {
        return;
    }
    const bool ready = !source.empty()
                           ? compile(submission, source, executable, prepared.folder, settings)
                           : copy_program(submission, built, executable);
    // report-exit goes beside the program, where every check can reach it.
    const std::string report_exit = report_exit_in(prepared.folder, settings.sandbox);
    if (ready && !report_exit.empty() && !copy_file(settings.sandbox.report_exit, report_exit)) {
        submission.status = Status::cannot_start;
        submission.problem =
            "cannot copy " + settings.sandbox.report_exit + " into the scratch folder";
        return;
    }
    if (ready) {
        prepared.executable = executable;
        prepared.command =
            sandboxed(executable, prepared.folder, settings.sandbox, settings.limits.processes);
    }
}

std::string scratch_folder_problem(const Settings& settings)
{
    std::error_code error;
    const std::string temporary = std::filesystem::temp_directory_path(error).string();
    const std::string cannot = "the folder for temporary files " + printable_name(temporary) +
                               " cannot hold the programs that lessoncheck runs (";
    Prepared tried;
    try {
        tried.folder = make_scratch_folder();
    }
    catch (const std::exception& failure) {
        return cannot + printable_name(failure.what()) +
               "): set TMPDIR to a folder that you can write to, such as /var/tmp";
    }
#if !defined(_WIN32)
    // A program copied there, started as a check starts one: a file system
    // mounted noexec (often /tmp on a hardened machine) refuses it.
    std::string program;
    for (const char* candidate : {"/bin/true", "/usr/bin/true"}) {
        if (can_run(candidate)) {
            program = candidate;
            break;
        }
    }
    if (program.empty()) {
        return "";
    }
    const std::string copy = tried.folder + "/true";
    const std::string report_exit = report_exit_in(tried.folder, settings.sandbox);
    if (!copy_file(program, copy) ||
        (!report_exit.empty() && !copy_file(settings.sandbox.report_exit, report_exit))) {
        return cannot + "cannot copy a program into " + printable_name(tried.folder) +
               "): set TMPDIR to a folder that you can write to, such as /var/tmp";
    }
    const CheckUser user(settings.sandbox);
    runner::RunOptions options;
    static_cast<runner::StartOptions&>(options) =
        start_options(settings.sandbox, runner::Limits(), tried.folder, user);
    options.input = "";
    runner::CaseRun ran;
    ran.pipe = runner::run_program(
        sandboxed(copy, tried.folder, settings.sandbox, settings.limits.processes), options);
    unwrap_sandbox(ran, copy, settings.sandbox);
    if (!ran.pipe.start_error.empty() || ran.pipe.exit_code != 0) {
        const std::string why = !ran.pipe.start_error.empty()
                                    ? ran.pipe.start_error
                                    : "a copy of " + program + " ended with exit status " +
                                          std::to_string(ran.pipe.exit_code);
        return cannot + printable_name(why) +
               "): set TMPDIR to a folder on a file system that allows programs to run (not "
               "mounted noexec), such as /var/tmp";
    }
#else
    static_cast<void>(settings); // no file system of Windows' refuses to run a program
#endif
    return "";
}

CaseResult check_case(const Prepared& prepared, const runner::Case& test_case,
                      const Settings& settings)
{
    CaseResult result;
    result.test_case = &test_case;
    const bool at_terminal = runner::TerminalSession::unavailable_reason().empty();
    const CheckUser user(settings.sandbox);
    const auto started = std::chrono::steady_clock::now();
    result.ran = runner::run_case(
        prepared.command, test_case,
        start_options(settings.sandbox, settings.limits, prepared.folder, user), at_terminal);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    unwrap_sandbox(result.ran, prepared.executable, settings.sandbox);
    result.verdict = runner::judge(test_case, result.ran);
    result.verdict.memory_limit_bytes = settings.limits.total_memory_bytes;
    return result;
}

Settings check_settings(long time_limit_seconds, std::size_t memory_mib, std::size_t processes)
{
    Settings settings;
    settings.sandbox = find_sandbox();
    settings.compile_cache = default_cache_folder();
    settings.limits.time = std::chrono::seconds(time_limit_seconds);
    settings.limits.memory_bytes = memory_mib << 20;
    settings.limits.total_memory_bytes = settings.limits.memory_bytes;
    settings.limits.processes = processes;
    return settings;
}

} // namespace lessoncheck

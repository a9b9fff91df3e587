#include "submission.hpp"

#include "run_program.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace lessoncheck {

namespace {

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char* here = getcwd(nullptr, 0);
    const std::string full = std::string(here != nullptr ? here : ".") + "/" + path;
    std::free(here);
    return full;
}

// A new folder of its own for one submission.
std::string make_scratch_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lessoncheck-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder: " +
                                 std::string(std::strerror(errno)));
    }
    return pattern;
}

// Copies the program `from` to `to`. No program may start while the copy
// is open for writing: one that inherited it would keep it open, and
// starting the copy would then fail with "Text file busy".
bool copy_file(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string program = bytes.str();
    if (!in) {
        return false;
    }
    const std::lock_guard<std::mutex> no_program_starts(runner::start_mutex());
    const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < program.size()) {
        const ssize_t n = write(fd, program.data() + written, program.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && written == program.size();
}

// The command that runs `program` in `folder`: inside bubblewrap when asked,
// where it sees the system's programs and libraries read-only, that folder,
// a private /tmp, /dev/null and its own /proc (which programs built with
// AddressSanitizer read), and nothing else, with no network. Only what a program
// needs to start is bound in: each bind costs time, and a class runs
// hundreds of programs.
std::vector<std::string> sandboxed(const std::string& program, const std::string& folder,
                                   const Settings& settings)
{
    if (!settings.sandbox) {
        return {program};
    }
    std::vector<std::string> command = {settings.bwrap, "--ro-bind", "/usr", "/usr"};
    for (const std::string top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        char target[4096];
        const ssize_t length = readlink(top.c_str(), target, sizeof target - 1);
        if (length > 0) { // merged /usr: /lib is a link to usr/lib
            command.insert(
                command.end(),
                {"--symlink", std::string(target, static_cast<std::size_t>(length)), top});
        }
        else if (is_folder(top)) {
            command.insert(command.end(), {"--ro-bind", top, top});
        }
    }
    if (is_file("/etc/ld.so.cache")) {
        command.insert(command.end(), {"--ro-bind", "/etc/ld.so.cache", "/etc/ld.so.cache"});
    }
    command.insert(command.end(),
                   {"--dev-bind", "/dev/null", "/dev/null", "--proc", "/proc", "--tmpfs", "/tmp",
                    "--bind", folder, folder, "--chdir", folder, "--unshare-net", "--unshare-pid",
                    "--die-with-parent", "--", program});
    return command;
}

} // namespace

std::string status_name(Status status)
{
    switch (status) {
    case Status::passed:
        return "passed";
    case Status::failed:
        return "failed";
    case Status::compile_error:
        return "compile-error";
    case Status::cannot_start:
        return "cannot-start";
    }
    return "";
}

std::string compiler()
{
    const char* cxx = std::getenv("CXX");
    return cxx != nullptr && *cxx != '\0' ? cxx : "c++";
}

std::string find_on_path(const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0 ? name : "";
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return "";
}

Prepared::~Prepared()
{
    if (!folder.empty()) {
        runner::run_program({"/bin/rm", "-rf", folder});
    }
}

void prepare(Prepared& prepared, const std::string& given, const std::string& program,
             const Settings& settings)
{
    Submission& submission = prepared.submission;
    submission.given = given;
    submission.program = program;
    prepared.folder = make_scratch_folder();
    const std::string executable = prepared.folder + "/" + program;

    // What was handed in: a folder, a source file or a program.
    std::string source;
    std::string built;
    if (is_folder(given)) {
        const std::string inside = given + "/" + program;
        if (is_file(inside + ".cpp")) {
            source = inside + ".cpp";
        }
        else if (is_file(inside) && access(inside.c_str(), X_OK) == 0) {
            built = inside;
        }
        else {
            submission.status = Status::cannot_start;
            submission.problem =
                "the folder holds neither " + program + ".cpp nor a program named " + program;
            return;
        }
    }
    else if (ends_with(given, ".cpp")) {
        source = given;
    }
    else {
        built = given;
    }

    if (!source.empty()) {
        submission.compiled_with = compiler() + " -std=c++17 -Wall -Wextra";
        if (!is_file(source)) {
            submission.status = Status::compile_error;
            submission.problem = "there is no file " + source;
            return;
        }
        const std::string compiler_path = find_on_path(compiler());
        if (compiler_path.empty()) {
            submission.status = Status::compile_error;
            submission.problem = "there is no compiler " + compiler() + " (set CXX to one)";
            return;
        }
        runner::RunOptions options;
        options.input = "";
        options.limits.time = std::chrono::seconds(120);
        const runner::RunResult compiled = runner::run_program(
            {compiler_path, "-std=c++17", "-Wall", "-Wextra", "-o", executable, absolute(source)},
            options);
        submission.compiler_messages = compiled.output + compiled.errors;
        if (compiled.exit_code != 0) {
            submission.status = Status::compile_error;
            submission.problem = "it did not compile";
            return;
        }
    }
    else {
        const bool runnable = access(built.c_str(), X_OK) == 0;
        const std::string reason = std::strerror(errno);
        if (!runnable || !is_file(built)) {
            submission.status = Status::cannot_start;
            submission.problem =
                built + ": " + (runnable || is_file(built) ? "not a program it can run" : reason);
            return;
        }
        if (!copy_file(built, executable)) {
            submission.status = Status::cannot_start;
            submission.problem = "cannot copy " + built + " into the scratch folder";
            return;
        }
    }
    prepared.command = sandboxed(executable, prepared.folder, settings);
}

CaseResult check_case(const Prepared& prepared, const runner::Case& run, const Settings& settings)
{
    CaseResult result;
    result.run = &run;
    result.at_terminal = true;
    result.ran = runner::run_case(prepared.command, run, settings.limits, result.at_terminal,
                                  prepared.folder);
    if (settings.sandbox) {
        // bubblewrap passes on a program ended by signal N as exit status 128 + N.
        auto unwrap = [](int& exit_code, int& signal) {
            if (exit_code > 128 && exit_code < 128 + 65) {
                signal = exit_code - 128;
                exit_code = -1;
            }
        };
        unwrap(result.ran.pipe.exit_code, result.ran.pipe.signal);
        unwrap(result.ran.terminal_exit_code, result.ran.terminal_signal);
    }
    result.verdict = runner::judge(run, result.ran);
    return result;
}

void settle(Submission& submission)
{
    if (submission.status == Status::compile_error || submission.status == Status::cannot_start) {
        return;
    }
    submission.status = Status::passed;
    const std::string cannot_start = "cannot start ";
    const std::string sandbox_cannot_start = "bwrap: execvp ";
    for (const CaseResult& result : submission.cases) {
        const runner::RunResult& pipe = result.ran.pipe;
        if ((pipe.exit_code == 127 &&
             pipe.errors.compare(0, cannot_start.size(), cannot_start) == 0) ||
            (pipe.exit_code == 1 &&
             pipe.errors.compare(0, sandbox_cannot_start.size(), sandbox_cannot_start) == 0)) {
            submission.status = Status::cannot_start;
            submission.problem = pipe.errors;
            submission.cases.clear();
            return;
        }
        if (result.verdict.kind != runner::Kind::passed) {
            submission.status = Status::failed;
        }
    }
}

} // namespace lessoncheck

#include "sandbox.hpp"

#include "run_program.hpp"
#include "submission.hpp"

#include <filesystem>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace lessoncheck {

namespace {

// Why bubblewrap could not start `program`, in its own words, the last line
// of `said` ("bwrap: execvp PROGRAM: No such file or directory"), told as
// the runner tells it: "cannot start PROGRAM: No such file or directory".
std::string start_error(std::string said, const std::string& program)
{
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) {
        said.pop_back();
    }
    std::string reason = said.substr(said.find_last_of('\n') + 1);
    for (const std::string& before : {std::string("bwrap: "), "execvp " + program + ": "}) {
        if (reason.compare(0, before.size(), before) == 0) {
            reason.erase(0, before.size());
        }
    }
    return "cannot start " + program + ": " + (reason.empty() ? "bwrap did not say why" : reason);
}

// True when bubblewrap ended by itself without having started the
// program: its status, on descriptor 3, gives an exit code only for a
// program that ran.
bool not_started(int exit_code, const std::string& start_error, const std::string& status)
{
    return exit_code >= 0 && start_error.empty() &&
           status.find("\"exit-code\"") == std::string::npos;
}

// bubblewrap passes on a program ended by signal N as exit status 128 + N.
void unwrap_signal(int& exit_code, int& signal)
{
    if (exit_code > 128 && exit_code < 128 + 65) {
        signal = exit_code - 128;
        exit_code = -1;
    }
}

} // namespace

Sandbox find_sandbox()
{
    Sandbox sandbox;
#if defined(__linux__)
    sandbox.bwrap = find_on_path("bwrap");
    if (!sandbox.bwrap.empty()) {
        runner::RunOptions options;
        options.input = "";
        const auto tried = runner::run_program(
            {sandbox.bwrap, "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
             "--unshare-net", "--unshare-pid", "--die-with-parent", "--", "/bin/true"},
            options);
        sandbox.on = tried.exit_code == 0;
    }
#endif
    return sandbox;
}

std::string sandbox_sentence(const Sandbox& sandbox)
{
    if (sandbox.on) {
        return "Each program ran in a scratch folder of its own, inside bubblewrap: it saw the "
               "system's programs and libraries read-only, that folder and a private /tmp, "
               "nothing else of the file system, and no network.";
    }
#if defined(_WIN32)
    return "Each program ran in a scratch folder of its own, without a file-system sandbox: it "
           "could read and change your files, as you can. A job object still bounded its time, "
           "its memory and every process that it started.";
#else
    std::string why =
        sandbox.bwrap.empty() ? "bwrap is not installed" : "bwrap is installed but cannot run here";
#if !defined(__linux__)
    why = "there is no sandbox on this system";
#endif
    return "Each program ran in a scratch folder of its own, without a sandbox (" + why +
           "): it could read and change your files, as you can.";
#endif
}

// Inside bubblewrap the program sees the system's programs and libraries
// read-only, its folder, a private /tmp, /dev/null and its own /proc (which
// programs built with AddressSanitizer read), and nothing else, with no
// network. Only what a program needs to start is bound in: each bind costs
// time, and a class runs hundreds of programs.
std::vector<std::string> sandboxed(const std::string& program, const std::string& folder,
                                   const Sandbox& sandbox)
{
    if (!sandbox.on) {
        return {program};
    }
#if defined(_WIN32)
    static_cast<void>(folder);
    return {program};
#else
    std::vector<std::string> command = {sandbox.bwrap, "--ro-bind", "/usr", "/usr"};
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
    std::error_code error;
    if (std::filesystem::is_regular_file("/etc/ld.so.cache", error)) {
        command.insert(command.end(), {"--ro-bind", "/etc/ld.so.cache", "/etc/ld.so.cache"});
    }
    command.insert(command.end(),
                   {"--dev-bind", "/dev/null", "/dev/null", "--proc", "/proc", "--tmpfs", "/tmp",
                    "--bind", folder, folder, "--chdir", folder, "--unshare-net", "--unshare-pid",
                    "--die-with-parent", "--json-status-fd", "3", "--", program});
    return command;
#endif
}

void unwrap_sandbox(runner::CaseRun& ran, const std::string& program, const Sandbox& sandbox)
{
    if (!sandbox.on) {
        return;
    }
    runner::RunResult& pipe = ran.pipe;
    if (not_started(pipe.exit_code, pipe.start_error, pipe.fd3_output)) {
        pipe.start_error = start_error(pipe.errors, program);
        pipe.exit_code = -1;
    }
    unwrap_signal(pipe.exit_code, pipe.signal);
    if (ran.terminal) {
        runner::TerminalRun& terminal = *ran.terminal;
        if (not_started(terminal.exit_code, terminal.start_error, terminal.fd3_output)) {
            terminal.start_error = start_error(terminal.screen, program);
            terminal.exit_code = -1;
        }
        unwrap_signal(terminal.exit_code, terminal.signal);
    }
}

} // namespace lessoncheck

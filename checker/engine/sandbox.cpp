#include "sandbox.hpp"

#include "program_filter.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace lessoncheck {

namespace {

// Why bubblewrap could not start `program`, in its own words, the last line
// of `errors` ("bwrap: execvp PROGRAM: No such file or directory"), told as
// the runner tells it: "cannot start PROGRAM: No such file or directory".
std::string bubblewrap_start_error(std::string errors, const std::string& program)
{
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r')) {
        errors.pop_back();
    }
    std::string reason = errors.substr(errors.find_last_of('\n') + 1);
    for (const std::string& before : {std::string("bwrap: "), "execvp " + program + ": "}) {
        if (reason.compare(0, before.size(), before) == 0) {
            reason.erase(0, before.size());
        }
    }
    return "cannot start " + program + ": " + (reason.empty() ? "bwrap did not say why" : reason);
}

// What report-exit said on descriptor 3 of one run: "started" as soon as
// bubblewrap started it, then how the program ended (its first word after
// that: a program that could not start is then also said to exit 127).
struct ExitReport {
    bool started = false;
    std::string ended; // "exited N", "signal N", "cannot start: REASON"; "" if it was stopped
    std::size_t refused_starts = 0; // "refused starts N": the starts of another process refused
};

// N of a line "refused starts N" in report-exit's report; 0 for another line.
std::size_t refused_starts_in(const std::string& line)
{
    const std::string before = "refused starts ";
    if (line.compare(0, before.size(), before) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(std::strtoull(line.c_str() + before.size(), nullptr, 10));
}

ExitReport read_report(const std::string& fd3_text)
{
    ExitReport report;
    std::size_t at = 0;
    while (at < fd3_text.size()) {
        const std::size_t end = std::min(fd3_text.find('\n', at), fd3_text.size());
        const std::string line = fd3_text.substr(at, end - at);
        if (line == "started") {
            report.started = true;
        }
        else if (report.started && report.ended.empty() && refused_starts_in(line) > 0) {
            report.refused_starts = refused_starts_in(line);
        }
        else if (report.started && report.ended.empty()) {
            report.ended = line;
        }
        at = end + 1;
    }
    return report;
}

// One run, `exit_code` and `signal` as the runner saw bubblewrap end,
// told as the program ended, by report-exit's report in `fd3_text`; `output`
// holds bubblewrap's own words if it could not start report-exit.
void unwrap_run(int& exit_code, int& signal, std::string& start_error, std::size_t& refused_starts,
                const std::string& fd3_text, const std::string& output, const std::string& program)
{
    const ExitReport report = read_report(fd3_text);
    // Stopped at a limit, report-exit has not told its count: none is claimed.
    refused_starts = report.refused_starts;
    if (!start_error.empty() || exit_code < 0) {
        return; // bubblewrap itself did not start, or was stopped at a limit
    }
    const std::string cannot = "cannot start: ";
    if (!report.started) {
        start_error = bubblewrap_start_error(output, program);
        exit_code = -1;
    }
    else if (report.ended.compare(0, cannot.size(), cannot) == 0) {
        start_error = "cannot start " + program + ": " + report.ended.substr(cannot.size());
        exit_code = -1;
    }
    else if (report.ended.compare(0, 7, "signal ") == 0) {
        signal = std::atoi(report.ended.c_str() + 7);
        exit_code = -1;
    }
    else if (report.ended.empty() && exit_code > 128 && exit_code < 128 + 65) {
        // report-exit itself was ended, by signal N: bubblewrap says 128 + N.
        signal = exit_code - 128;
        exit_code = -1;
    }
}

} // namespace

namespace {

// Inside bubblewrap the program sees the system's programs and libraries
// read-only, /dev/null, its own /proc (which programs built with
// AddressSanitizer read) and a private /tmp of a bounded size, and nothing
// else; it has its own user, process and IPC namespaces, no capability,
// and cannot make a user namespace of its own. With `own_network` also a
// network namespace of its own, which costs a run some time to make and
// more to end. Only what a program needs to start is bound in: each bind
// costs time, and a class runs hundreds of programs.
std::vector<std::string> box(const Sandbox& sandbox, bool own_network)
{
    std::vector<std::string> command = {sandbox.bwrap, "--ro-bind", "/usr", "/usr"};
    const std::vector<std::string> binds = system_folder_binds();
    command.insert(command.end(), binds.begin(), binds.end());
    std::error_code error;
    if (std::filesystem::is_regular_file("/etc/ld.so.cache", error)) {
        command.insert(command.end(), {"--ro-bind", "/etc/ld.so.cache", "/etc/ld.so.cache"});
    }
    command.insert(command.end(), {"--dev-bind", "/dev/null", "/dev/null", "--proc", "/proc",
                                   "--size", std::to_string(kCheckTemporaryBytes), "--tmpfs",
                                   "/tmp", "--unshare-user", "--unshare-ipc", "--unshare-pid",
                                   "--cap-drop", "ALL", "--disable-userns", "--die-with-parent"});
    if (own_network) {
        command.push_back("--unshare-net");
    }
    return command;
}

} // namespace

// A check's box: as box(), with report-exit as the first process in it,
// in place of bubblewrap's own, so that none is there but report-exit
// (which cannot be traced) and the program's own processes. The program's
// filter refuses it every socket, so it needs no network namespace of its
// own, unless that filter does not hold here.
std::vector<std::string> check_box(const Sandbox& sandbox)
{
    std::vector<std::string> command = box(sandbox, !runner::program_filter_holds());
    command.push_back("--as-pid-1");
    return command;
}

namespace {

// The environment that a console program needs, and nothing of
// lessoncheck's own (a token that CI set, say).
std::vector<std::string> console_environment()
{
    auto own = [](const char* name, const char* otherwise) {
        const char* value = std::getenv(name);
        return std::string(name) + "=" +
               (value != nullptr && *value != '\0' ? std::string(value) : otherwise);
    };
    return {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/tmp", "TMPDIR=/tmp", own("LANG", "C.UTF-8"),
            own("TERM", "dumb")};
}

} // namespace

long CheckUser::id() const
{
    return id_;
}

std::string compile_folder(const std::string& folder, const CheckUser& user)
{
    if (user.id() < 0) {
        return folder;
    }
    const std::string own = folder + "/compile";
    make_users_folder(own, user.id());
    return own;
}

namespace {

// The filter's processes for a bound of `processes` (0: none).
std::size_t filter_processes(std::size_t processes)
{
    return processes == 0 ? static_cast<std::size_t>(-1) : processes;
}

// Each process's memory (RLIMIT_AS) under a bound of `processes`: the
// check's memory shared out among them, so that all of them together
// cannot pass it however fast they grow.
std::size_t process_memory(std::size_t memory_bytes, std::size_t processes)
{
    return processes > 1 ? memory_bytes / processes : memory_bytes;
}

} // namespace

std::size_t program_tasks(std::size_t processes)
{
    return processes == 1 ? kCheckThreads : processes;
}

runner::StartOptions start_options(const Sandbox& sandbox, const runner::Limits& limits,
                                   const std::string& folder, const CheckUser& user)
{
    runner::StartOptions start;
    start.folder = folder;
    start.limits = limits;
    start.limits.memory_bytes = process_memory(limits.memory_bytes, limits.processes);
    start.limits.file_bytes = kCheckFileBytes;
    // The runner counts tasks: the program's threads, and bubblewrap's own.
    if (limits.processes > 0) {
        start.limits.processes =
            program_tasks(limits.processes) + (sandbox.on ? kSandboxProcesses : 0);
    }
    if (!sandbox.on) {
        start.confined_processes = filter_processes(limits.processes);
    }
    if (user.id() >= 0) {
        start.user = user.id();
    }
    start.environment = console_environment();
    start.pipe_on_fd3 = sandbox.on;
    return start;
}

std::string sandbox_sentence(const Sandbox& sandbox, const runner::Limits& limits)
{
    const std::size_t memory_bytes = limits.total_memory_bytes;
    const std::string each_process =
        limits.processes > 1
            ? " (" + std::to_string(process_memory(memory_bytes, limits.processes) >> 20) +
                  " MiB for each process)"
            : "";
    const std::string memory = memory_bytes > 0
                                   ? std::to_string(memory_bytes >> 20) + " MiB of memory" +
                                         memory_bound_words(limits, each_process)
                                   : "no memory limit";
    const std::string bounds = "Each check had " + memory + process_bound_words(sandbox, limits) +
                               " and files of " + std::to_string(kCheckFileBytes >> 20) +
                               " MiB at most.";
    if (sandbox.on) {
        return "Each program ran in a scratch folder of its own, inside bubblewrap: it saw the "
               "system's programs and libraries read-only, that folder read-only and a private "
               "/tmp of " +
               std::to_string(kCheckTemporaryBytes >> 20) +
               " MiB, nothing else of the file system, no network, none of lessoncheck's "
               "environment and no privilege" +
               (sandbox.as_root ? " (it ran as a user of its own, not as root)" : "") + ". " +
               bounds;
    }
    return without_sandbox_sentence(sandbox, bounds);
}

std::string unsandboxed_sentence(const std::string& why, const Sandbox& sandbox,
                                 const std::string& bounds)
{
    return "Each program ran in a scratch folder of its own, without a sandbox (" + why +
           "): it could read and change your files, as " +
           (sandbox.as_root ? "any user can (it ran as a user of its own, not as root)"
                            : "you can") +
           ". " + bounds;
}

std::vector<std::string> sandboxed(const std::string& program, const std::string& folder,
                                   const Sandbox& sandbox, std::size_t processes)
{
    if (!sandbox.on) {
        return {program};
    }
    std::vector<std::string> command = check_box(sandbox);
    command.insert(command.end(),
                   {"--ro-bind", folder, folder, "--chdir", folder, "--",
                    report_exit_in(folder, sandbox), std::to_string(filter_processes(processes)),
                    std::to_string(program_tasks(processes)), program});
    return command;
}

namespace {

// True for a folder that every box shows already: /usr and what is in it,
// and /bin and /sbin, which are links to it or bound.
bool in_every_box(const std::string& folder)
{
    return folder == "/usr" || folder.rfind("/usr/", 0) == 0 || folder == "/bin" ||
           folder == "/sbin";
}

} // namespace

std::vector<std::string> boxed_compile(const std::vector<std::string>& compile,
                                       const std::string& source, const std::string& folder,
                                       const Sandbox& sandbox, const std::string& also_read)
{
    if (!sandbox.on) {
        return compile;
    }
    // The compiler has no filter (it starts processes): a network of its own.
    std::vector<std::string> command = box(sandbox, true);
    // The compiler runs by the name it was given (clang's driver, or a
    // wrapper such as ccache, acts on it). Outside /usr, each link on the
    // way from that name to the program (/etc/alternatives/c++) is made in
    // the box, and the program is seen where it is installed: the folder
    // above its bin/.
    std::error_code error;
    std::filesystem::path given = std::filesystem::absolute(compile.front(), error);
    if (error) {
        given = compile.front();
    }
    std::filesystem::path at = given;
    for (int links = 0; links < 40 && std::filesystem::is_symlink(at, error); ++links) {
        at = std::filesystem::weakly_canonical(at.parent_path(), error) / at.filename();
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) {
            break;
        }
        if (!in_every_box(at.parent_path().string())) {
            command.insert(command.end(), {"--symlink", target.string(), at.string()});
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    const std::filesystem::path compiler = std::filesystem::canonical(given, error);
    if (!error && !in_every_box(compiler.parent_path().parent_path().string())) {
        const std::string installed = compiler.parent_path().parent_path().string();
        command.insert(command.end(), {"--ro-bind", installed, installed});
    }
    if (!also_read.empty()) {
        command.insert(command.end(), {"--ro-bind", also_read, also_read});
    }
    command.insert(command.end(), {"--ro-bind", source, source, "--bind", folder, folder, "--chdir",
                                   folder, "--", given.string()});
    command.insert(command.end(), compile.begin() + 1, compile.end());
    return command;
}

std::string unreachable_for_checks(const std::string& folder, const Sandbox& sandbox)
{
    if (!sandbox.as_root) {
        return "";
    }
    std::error_code error;
    for (std::filesystem::path at = std::filesystem::absolute(folder, error); !error;
         at = at.parent_path()) {
        const auto perms = std::filesystem::status(at, error).permissions();
        if (!error &&
            (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none) {
            return "the folder for temporary files " + folder +
                   " cannot be reached by other users (" + at.string() +
                   " is closed to them), and as root lessoncheck runs each check as a user of its "
                   "own: set TMPDIR to a folder that is open to them, such as /tmp";
        }
        if (at == at.parent_path()) {
            break;
        }
    }
    return "";
}

std::vector<std::string> compiler_environment(const std::string& folder, const Sandbox& sandbox)
{
    std::vector<std::string> environment = console_environment();
    if (!sandbox.on) {
        for (std::string& variable : environment) {
            if (variable.rfind("TMPDIR=", 0) == 0) {
                variable = "TMPDIR=" + folder;
            }
        }
    }
    return environment;
}

std::string report_exit_in(const std::string& folder, const Sandbox& sandbox)
{
    return sandbox.on ? folder + "/.report-exit" : "";
}

void unwrap_sandbox(runner::CaseRun& ran, const std::string& program, const Sandbox& sandbox)
{
    if (!sandbox.on) {
        return;
    }
    runner::RunResult& pipe = ran.pipe;
    unwrap_run(pipe.exit_code, pipe.signal, pipe.start_error, pipe.refused_starts, pipe.fd3_output,
               pipe.errors, program);
    if (ran.terminal) {
        runner::TerminalRun& terminal = *ran.terminal;
        unwrap_run(terminal.exit_code, terminal.signal, terminal.start_error,
                   terminal.refused_starts, terminal.fd3_output, terminal.screen, program);
    }
}

} // namespace lessoncheck

// The sandbox on Linux: bubblewrap, found and tried; a check's user of its
// own where lessoncheck is root; the words for the bounds that the runner
// and the program's filter hold here.
#include "sandbox.hpp"

#include "files.hpp"
#include "run_program.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lessoncheck {

namespace {

// report-exit beside lessoncheck (in the build folder), where the install
// puts it, else where the build put it (for the tests); "" where there is
// none, or no sandbox to use it in.
std::string find_report_exit()
{
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> candidates = {REPORT_EXIT_PATH};
    if (!error) {
        const std::filesystem::path installed = REPORT_EXIT_INSTALLED;
        candidates.insert(
            candidates.begin(),
            {own.parent_path() / "report-exit",
             installed.is_absolute() ? installed : own.parent_path().parent_path() / installed});
    }
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return "";
}

// The user ids that checks run as where lessoncheck is root: high above
// those of any account, and each held by one check at a time, in this
// process and in every other lessoncheck on the machine. A check holds its
// id by a socket bound to a name of the id's in the abstract namespace,
// which the system gives to one socket at a time and frees when it closes,
// also when its process dies.
constexpr long kFirstCheckUser = 2147000000;
constexpr long kCheckUsers = 100000;

int hold_user_id(long id)
{
    const int held = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (held < 0) {
        return -1;
    }
    sockaddr_un name = {};
    name.sun_family = AF_UNIX;
    const std::string text = "lessoncheck-user-" + std::to_string(id);
    std::memcpy(name.sun_path + 1, text.data(), text.size()); // sun_path[0] == 0: abstract
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
    if (bind(held, reinterpret_cast<const sockaddr*>(&name), length) != 0) {
        close(held);
        return -1;
    }
    return held;
}

} // namespace

Sandbox find_sandbox()
{
    Sandbox sandbox;
    sandbox.as_root = geteuid() == 0;
    sandbox.bwrap = find_on_path("bwrap");
    sandbox.report_exit = find_report_exit();
    if (!sandbox.bwrap.empty() && !sandbox.report_exit.empty()) {
        // Tried as a check runs, where it would fail.
        std::vector<std::string> command = check_box(sandbox);
        command.insert(command.end(), {"--", "/bin/true"});
        const CheckUser user(sandbox);
        runner::RunOptions options;
        static_cast<runner::StartOptions&>(options) =
            start_options(sandbox, runner::Limits(), "", user);
        options.pipe_on_fd3 = false;
        options.confined_processes = 0; // bubblewrap, which starts the box's processes
        options.input = "";
        sandbox.on = runner::run_program(command, options).exit_code == 0;
    }
    return sandbox;
}

CheckUser::CheckUser(const Sandbox& sandbox)
{
    if (!sandbox.as_root) {
        return;
    }
    for (long id = kFirstCheckUser; id < kFirstCheckUser + kCheckUsers; ++id) {
        held_ = hold_user_id(id);
        if (held_ >= 0) {
            id_ = id;
            return;
        }
    }
    throw std::runtime_error("no user id is free for a check");
}

CheckUser::~CheckUser()
{
    if (held_ >= 0) {
        close(held_);
    }
}

std::vector<std::string> system_folder_binds()
{
    std::vector<std::string> binds;
    for (const std::string top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        char target[4096];
        const ssize_t length = readlink(top.c_str(), target, sizeof target - 1);
        if (length > 0) { // merged /usr: /lib is a link to usr/lib
            binds.insert(binds.end(),
                         {"--symlink", std::string(target, static_cast<std::size_t>(length)), top});
        }
        else if (runner::is_folder(top)) {
            binds.insert(binds.end(), {"--ro-bind", top, top});
        }
    }
    return binds;
}

void make_users_folder(const std::string& folder, long user)
{
    const auto id = static_cast<uid_t>(user);
    if (mkdir(folder.c_str(), 0700) != 0 ||
        chown(folder.c_str(), id, static_cast<gid_t>(id)) != 0) {
        throw std::runtime_error("cannot make the compiler's folder " + folder + ": " +
                                 std::strerror(errno));
    }
}

std::string memory_bound_words(const runner::Limits&, const std::string& each_process)
{
    return " for all its processes together" + each_process;
}

std::string process_bound_words(const Sandbox&, const runner::Limits& limits)
{
    return limits.processes == 0 ? ""
           : limits.processes == 1
               ? ", one process (and at most " + std::to_string(kCheckThreads) + " threads)"
               : ", " + std::to_string(limits.processes) +
                     " processes at once (each thread counted as one)";
}

std::string without_sandbox_sentence(const Sandbox& sandbox, const std::string& bounds)
{
    const std::string why =
        sandbox.bwrap.empty() ? "bwrap is not installed"
        : sandbox.report_exit.empty()
            ? "lessoncheck's report-exit, which runs inside it, is not installed"
            : "bwrap is installed but cannot run here";
    return unsandboxed_sentence(why, sandbox, bounds);
}

} // namespace lessoncheck

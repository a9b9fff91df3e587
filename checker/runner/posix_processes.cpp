#include "posix_processes.hpp"

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace runner {

std::string file_start(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[2048];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        text.assign(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

std::string first_line(const std::string& path)
{
    const std::string text = file_start(path);
    return text.substr(0, text.find('\n'));
}

namespace {

// The processes of process group `group` by a look through all of /proc.
std::vector<pid_t> group_by_scan(pid_t group)
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        // /proc/<pid>/stat: pid (name) state ppid pgrp ...; the name may hold spaces.
        const std::string stat = first_line("/proc/" + std::to_string(pid) + "/stat");
        const auto name_end = stat.rfind(')');
        if (name_end == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(name_end + 1));
        std::string state;
        long ppid = 0, pgrp = 0;
        fields >> state >> ppid >> pgrp;
        if (pgrp == group && state != "Z") {
            found.push_back(pid);
        }
    }
    closedir(proc);
    return found;
}

// The program and whatever it started (a sandbox's child, for instance):
// followed down from `leader` through /proc/<pid>/task/<pid>/children,
// which is quick; where the system has no such file, the whole process
// group, found by a look through all of /proc.
} // namespace

std::vector<pid_t> processes_of(pid_t leader)
{
    const std::string children_of_leader =
        "/proc/" + std::to_string(leader) + "/task/" + std::to_string(leader) + "/children";
    if (access(children_of_leader.c_str(), R_OK) != 0) {
        return group_by_scan(leader);
    }
    std::vector<pid_t> found = {leader};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const std::string pid = std::to_string(found[next]);
        std::istringstream children(file_start("/proc/" + pid + "/task/" + pid + "/children"));
        long child = 0;
        while (children >> child) {
            found.push_back(static_cast<pid_t>(child));
        }
    }
    return found;
}

RunWatch::Over RunWatch::over()
{
    if (memory_limit_ == 0 && process_limit_ == 0) {
        return Over::nothing;
    }
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    if (now - last_look_ < 50) {
        return Over::nothing;
    }
    last_look_ = now;
    const std::vector<pid_t> processes = processes_of(leader_);
    if (process_limit_ > 0 && processes.size() > process_limit_) {
        return Over::processes;
    }
    if (memory_limit_ > 0 && resident_bytes(processes) > memory_limit_) {
        return Over::memory;
    }
    return Over::nothing;
}

std::size_t resident_bytes(const std::vector<pid_t>& processes)
{
    static const long page = sysconf(_SC_PAGESIZE);
    std::size_t total = 0;
    for (const pid_t pid : processes) {
        // /proc/<pid>/statm: size resident shared ...; in pages.
        std::istringstream fields(file_start("/proc/" + std::to_string(pid) + "/statm"));
        unsigned long long size = 0, resident = 0;
        if (fields >> size >> resident) {
            total += static_cast<std::size_t>(resident) * static_cast<std::size_t>(page);
        }
    }
    return total;
}

} // namespace runner

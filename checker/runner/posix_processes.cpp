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

// The processes of process group `group` by a look through all of /proc,
// and their threads in all.
std::vector<pid_t> group_by_scan(pid_t group, std::size_t& tasks)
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
        // Then session tty_nr tpgid flags, four fault counts, four times,
        // priority, nice, and num_threads.
        std::string state, skipped;
        long ppid = 0, pgrp = 0;
        fields >> state >> ppid >> pgrp;
        for (int i = 0; i < 14; ++i) {
            fields >> skipped;
        }
        std::size_t threads = 1;
        fields >> threads;
        if (pgrp == group && state != "Z") {
            found.push_back(pid);
            tasks += threads;
        }
    }
    closedir(proc);
    return found;
}

} // namespace

std::vector<pid_t> processes_of(pid_t leader, std::size_t* tasks)
{
    std::size_t counted = 0;
    const std::string children_of_leader =
        "/proc/" + std::to_string(leader) + "/task/" + std::to_string(leader) + "/children";
    if (access(children_of_leader.c_str(), R_OK) != 0) {
        std::vector<pid_t> group = group_by_scan(leader, counted);
        if (tasks != nullptr) {
            *tasks = counted;
        }
        return group;
    }
    std::vector<pid_t> found = {leader};
    for (std::size_t next = 0; next < found.size(); ++next) {
        // A child is listed under the thread that started it.
        const std::string threads = "/proc/" + std::to_string(found[next]) + "/task";
        DIR* listed = opendir(threads.c_str());
        if (listed == nullptr) {
            continue; // it has ended meanwhile
        }
        while (const dirent* entry = readdir(listed)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            ++counted;
            std::istringstream children(file_start(threads + "/" + entry->d_name + "/children"));
            long child = 0;
            while (children >> child) {
                found.push_back(static_cast<pid_t>(child));
            }
        }
        closedir(listed);
    }
    if (tasks != nullptr) {
        *tasks = counted;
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
    std::size_t tasks = 0;
    const std::vector<pid_t> processes = processes_of(leader_, &tasks);
    if (process_limit_ > 0 && tasks > process_limit_) {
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

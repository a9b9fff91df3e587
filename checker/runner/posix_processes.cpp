#include "posix_processes.hpp"

#include <algorithm>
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

ProcFiles::~ProcFiles()
{
    keep_only({});
}

std::string ProcFiles::read(pid_t pid, const std::string& name)
{
    auto at = open_.find({pid, name});
    if (at == open_.end()) {
        // Bound to the process itself: once it has gone, its reads fail,
        // whoever gets its id.
        const int opened =
            open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (opened < 0) {
            return "";
        }
        at = open_.emplace(std::make_pair(pid, name), opened).first;
    }
    char buffer[2048];
    const ssize_t n = pread(at->second, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
}

void ProcFiles::keep_only(const std::vector<pid_t>& pids)
{
    for (auto it = open_.begin(); it != open_.end();) {
        if (std::find(pids.begin(), pids.end(), it->first.first) == pids.end()) {
            close(it->second);
            it = open_.erase(it);
        }
        else {
            ++it;
        }
    }
}

namespace {

// How many threads /proc/<pid>/stat says the process has (its 20th field),
// or 0 where it cannot be read.
std::size_t threads_in(const std::string& stat)
{
    const auto name_end = stat.rfind(')'); // the name may hold spaces and parentheses
    if (name_end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(name_end + 1));
    // state ppid pgrp session tty_nr tpgid flags, four fault counts, four
    // times, priority, nice, then num_threads.
    std::string skipped;
    for (int i = 0; i < 17; ++i) {
        fields >> skipped;
    }
    std::size_t threads = 0;
    fields >> threads;
    return threads;
}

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

std::vector<pid_t> processes_of(pid_t leader, ProcFiles& files, std::size_t* tasks)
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
    auto add_children = [&found](const std::string& listed) {
        std::istringstream children(listed);
        long child = 0;
        while (children >> child) {
            found.push_back(static_cast<pid_t>(child));
        }
    };
    for (std::size_t next = 0; next < found.size(); ++next) {
        const pid_t pid = found[next];
        const std::size_t threads = threads_in(files.read(pid, "stat"));
        if (threads == 0) {
            continue; // it has ended meanwhile
        }
        counted += threads;
        // A child is listed under the thread that started it: with one
        // thread, that is the process itself.
        if (threads == 1) {
            add_children(files.read(pid, "task/" + std::to_string(pid) + "/children"));
            continue;
        }
        DIR* listed = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
        if (listed == nullptr) {
            continue;
        }
        while (const dirent* entry = readdir(listed)) {
            if (entry->d_name[0] != '.') {
                add_children(files.read(pid, std::string("task/") + entry->d_name + "/children"));
            }
        }
        closedir(listed);
    }
    files.keep_only(found);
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
    const std::vector<pid_t> processes = processes_of(leader_, files_, &tasks);
    if (process_limit_ > 0 && tasks > process_limit_) {
        return Over::processes;
    }
    if (memory_limit_ > 0 && resident_bytes(processes, files_) > memory_limit_) {
        return Over::memory;
    }
    return Over::nothing;
}

std::size_t resident_bytes(const std::vector<pid_t>& processes, ProcFiles& files)
{
    static const long page = sysconf(_SC_PAGESIZE);
    std::size_t total = 0;
    for (const pid_t pid : processes) {
        // /proc/<pid>/statm: size resident shared ...; in pages.
        std::istringstream fields(files.read(pid, "statm"));
        unsigned long long size = 0, resident = 0;
        if (fields >> size >> resident) {
            total += static_cast<std::size_t>(resident) * static_cast<std::size_t>(page);
        }
    }
    return total;
}

} // namespace runner

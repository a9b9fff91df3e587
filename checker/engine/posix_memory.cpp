// The memory free for new programs and the processors this process may use,
// on POSIX systems: Linux says them in /proc; the others are not asked.
#include "check_class.hpp"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

namespace lessoncheck {

std::size_t available_memory()
{
    std::ifstream info("/proc/meminfo");
    std::string name;
    std::size_t kib = 0;
    std::string unit;
    while (info >> name >> kib >> unit) {
        if (name == "MemAvailable:") {
            return kib << 10;
        }
    }
    return 0;
}

unsigned available_processors()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Cpus_allowed_list:", 0) == 0) {
            const unsigned allowed = processors_in_list(line.substr(18));
            if (allowed > 0) {
                return allowed;
            }
        }
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace lessoncheck

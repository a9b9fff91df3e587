// The memory free for new programs, on POSIX systems: Linux says it in
// /proc/meminfo; the others are not asked.
#include "check_class.hpp"

#include <fstream>
#include <string>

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

} // namespace lessoncheck

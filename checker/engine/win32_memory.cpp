// The memory free for new programs, on Windows: the physical memory free.
#include "check_class.hpp"

#include <windows.h>

#include <algorithm>
#include <thread>

namespace lessoncheck {

std::size_t available_memory()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return 0;
    }
    return static_cast<std::size_t>(status.ullAvailPhys);
}

unsigned available_processors()
{
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace lessoncheck

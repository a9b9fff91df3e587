// The parts of run_program.hpp that are the same on every system.
#include "run_program.hpp"

#include "running.hpp"

#include <atomic>
#include <map>
#include <stdexcept>

namespace runner {

std::string crlf_to_lf(const std::string& text)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            converted += text[i];
        }
    }
    return converted;
}

std::mutex& start_mutex()
{
    static std::mutex mutex;
    return mutex;
}

namespace {

struct Registry {
    std::mutex mutex;
    std::map<unsigned long, std::function<void()>> ends; // how to end each running program
    std::map<unsigned long, long> pids;                  // and its process id, where known
    unsigned long next_id = 0;
    std::atomic<bool> ended{false};
};

Registry& registry()
{
    static Registry all;
    return all;
}

} // namespace

Running::Running(std::function<void()> end, long pid)
{
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    id_ = all.next_id++;
    all.ends[id_] = std::move(end);
    all.pids[id_] = pid;
}

Running::~Running()
{
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.ends.erase(id_);
    all.pids.erase(id_);
}

bool is_running(long pid)
{
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    for (const auto& running : all.pids) {
        if (running.second == pid) {
            return true;
        }
    }
    return false;
}

void end_all_runs()
{
    // Under the start lock, so that no start is half done meanwhile: every
    // program is either registered already, or will not start at all.
    const std::lock_guard<std::mutex> starting(start_mutex());
    Registry& all = registry();
    all.ended = true;
    const std::lock_guard<std::mutex> lock(all.mutex);
    for (const auto& running : all.ends) {
        running.second();
    }
}

bool runs_ended()
{
    return registry().ended;
}

void refuse_start_once_ended()
{
    if (runs_ended()) {
        throw std::runtime_error("stopped before it could start");
    }
}

} // namespace runner

// The engine's threads: a queue of tasks that a number of threads work
// through, for a class's compiles and cases and for record's cases. A task
// may add more, and tasks marked bounded (compiles) run only so many at a time.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace lessoncheck {

// Tasks run on a number of threads; a task may add more tasks. Tasks
// marked `bounded` (compiles) run at most `bounded_at_once` at a time, and
// the others (cases) at most `others_at_once` (no bound unless given): the
// others go ahead of them meanwhile.
class WorkQueue {
  public:
    using Task = std::function<void()>;

    WorkQueue() = default;
    explicit WorkQueue(unsigned bounded_at_once,
                       unsigned others_at_once = std::numeric_limits<unsigned>::max())
        : bounded_at_once_(bounded_at_once), others_at_once_(others_at_once)
    {
    }

    void add(Task task, bool bounded = false)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back({std::move(task), bounded});
        ready_.notify_one();
    }

    // Before the others: a submission's cases come before the next compile.
    void add_first(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_front({std::move(task), false});
        ready_.notify_one();
    }

    // Runs every task, the ones added meanwhile too, on `jobs` threads.
    void run(unsigned jobs)
    {
        std::vector<std::thread> workers;
        for (unsigned j = 0; j < jobs; ++j) {
            workers.emplace_back([this]() { work(); });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

  private:
    struct Queued {
        Task task;
        bool bounded = false;
    };

    // The first task that may start now; tasks_.end() when none may.
    std::deque<Queued>::iterator next()
    {
        return std::find_if(tasks_.begin(), tasks_.end(), [this](const Queued& queued) {
            return queued.bounded ? bounded_running_ < bounded_at_once_
                                  : running_ - bounded_running_ < others_at_once_;
        });
    }

    void work()
    {
        while (true) {
            Queued taken;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this]() {
                    return next() != tasks_.end() || (tasks_.empty() && running_ == 0);
                });
                if (tasks_.empty()) {
                    ready_.notify_all(); // nothing left, and nobody can add more
                    return;
                }
                const auto at = next();
                taken = std::move(*at);
                tasks_.erase(at);
                ++running_;
                bounded_running_ += taken.bounded ? 1 : 0;
            }
            taken.task();
            const std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            bounded_running_ -= taken.bounded ? 1 : 0;
            ready_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Queued> tasks_;
    unsigned running_ = 0;
    unsigned bounded_running_ = 0;
    const unsigned bounded_at_once_ = std::numeric_limits<unsigned>::max();
    const unsigned others_at_once_ = std::numeric_limits<unsigned>::max();
};

} // namespace lessoncheck

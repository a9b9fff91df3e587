// The engine's threads: a queue of tasks that a number of threads work
// through, for a class's compiles and cases and for record's cases.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lessoncheck {

// Tasks run on a number of threads; a task may add more tasks.
class WorkQueue {
  public:
    using Task = std::function<void()>;

    void add(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        ready_.notify_one();
    }

    // Before the others: a submission's cases come before the next compile.
    void add_first(Task task)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_front(std::move(task));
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
    void work()
    {
        while (true) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this]() { return !tasks_.empty() || running_ == 0; });
                if (tasks_.empty()) {
                    ready_.notify_all(); // nothing left, and nobody can add more
                    return;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
                ++running_;
            }
            task();
            const std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            ready_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> tasks_;
    unsigned running_ = 0;
};

} // namespace lessoncheck

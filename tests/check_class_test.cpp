// How many submissions a class check compiles at once: bounded by the
// memory free as well as by its threads.
#include "check_class.hpp"
#include "work_queue.hpp"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(CheckClass, CompilesAsManyAtOnceAsTheMemoryHolds)
{
    constexpr std::size_t gib = std::size_t(1) << 30;
    const struct {
        std::size_t available;
        unsigned jobs;
        unsigned at_once;
    } rows[] = {
        {24 * gib, 15, 12},                  // the memory bounds them before the threads do
        {100 * gib, 4, 4},                   // the threads bound them
        {gib, 8, 1},                         // less than one compile's memory: one at a time still
        {5 * gib, 8, 2},                     // two whole compiles' worth
        {0, 6, 6},                           // the memory is not known: the threads alone
        {24 * gib, 0, 1},                    // no thread asked for: one
        {lessoncheck::kCompileMemory, 3, 1}, // exactly one compile's memory
        {2 * lessoncheck::kCompileMemory - 1, 3, 1}, // not quite two
    };
    for (const auto& row : rows) {
        EXPECT_EQ(lessoncheck::compiles_at_once(row.available, row.jobs), row.at_once)
            << row.available << " bytes, " << row.jobs << " jobs";
    }
}

// Compiles run at most so many at once, and the other tasks, the cases
// that compiles add among them, go ahead of them meanwhile.
TEST(CheckClass, RunsAtMostTheBoundOfCompilesAtOnce)
{
    for (const unsigned bound : {1U, 3U}) {
        lessoncheck::WorkQueue queue(bound);
        std::atomic<unsigned> compiling{0}, most{0}, cases{0}, cases_while_compiling{0};
        for (int i = 0; i < 8; ++i) {
            queue.add(
                [&]() {
                    const unsigned now = ++compiling;
                    for (unsigned seen = most;
                         now > seen && !most.compare_exchange_weak(seen, now);) {
                    }
                    for (int c = 0; c < 2; ++c) {
                        queue.add_first([&]() {
                            ++cases;
                            cases_while_compiling += compiling > 0 ? 1 : 0;
                        });
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    --compiling;
                },
                true);
        }
        queue.run(6);
        EXPECT_LE(most, bound) << "at most " << bound << " at once";
        EXPECT_EQ(cases, 16U);
        EXPECT_GT(cases_while_compiling, 0U) << "cases waited for every compile";
    }
}

TEST(CheckClass, KnowsTheMemoryFreeWhereTheSystemSaysIt)
{
#if defined(__linux__) || defined(_WIN32)
    EXPECT_GT(lessoncheck::available_memory(), std::size_t(16) << 20);
#else
    GTEST_SKIP() << "this system does not say how much memory is free";
#endif
}

} // namespace

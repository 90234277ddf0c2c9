/*
 * Runs numbered work items on up to four threads, the caller among them, each claiming the next
 * index from one atomic counter; the first exception is rethrown only after all threads have
 * joined.
 */
#include "data/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ParallelWork {

std::uint32_t threadsFor(std::size_t count)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The fewest of cores, items and four, but at least one: 8 cores and 3 items give 3 threads.
    return std::uint32_t(std::max<std::size_t>(1, std::min({cores, count, std::size_t(4)})));
}

void forEach(std::size_t count, bool useThreads, const std::function<void(std::size_t)>& work)
{
    const std::size_t others = useThreads ? threadsFor(count) - 1 : 0;
    std::atomic<std::size_t> next = 0;
    std::mutex failing;
    std::exception_ptr failure;
    const auto takeItems = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(failing);
                // Later exceptions are dropped, and the remaining items still run.
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(others);
    for (std::size_t i = 0; i < others; ++i)
        threads.emplace_back(takeItems);
    takeItems();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ParallelWork

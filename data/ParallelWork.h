#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Work shared out over the cores: each of a number of items done once, on the calling thread and
// on as many others as the cores allow.
namespace ParallelWork {

// The rows to scan from which starting threads pays for itself.
constexpr std::size_t WorthThreads = 20000;

// The threads that forEach() runs for this many items, itself among them.
std::uint32_t threadsFor(std::size_t count);

// Calls work(i) once for every i below count: on other threads as well when `useThreads` and the
// machine has more than one core, otherwise in order on this one. Returns when all are done; an
// exception of any call is raised here once the others are done.
void forEach(std::size_t count, bool useThreads, const std::function<void(std::size_t)>& work);

} // namespace ParallelWork

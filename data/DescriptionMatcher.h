#pragma once

#include "data/DescriptionIndex.h"
#include "data/DescriptionText.h"
#include "data/LikePattern.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Matches stored descriptions against folded LIKE patterns on every core. One thread adds the
// values; they are copied into batches, and worker threads read each value's shown text, fold it
// and match it, while the adding thread takes a batch itself whenever the workers are behind.
// Workers start with the first full batch, so a small table is matched on the calling thread.
class DescriptionMatcher {
public:
    static constexpr std::size_t DefaultBatchBytes = 256 * 1024;

    // workers: threads besides the calling one; by default one fewer than the usable cores, eight
    // at the most.
    DescriptionMatcher(std::vector<LikePattern> patterns, DescriptionText descriptionText,
                       unsigned workers = defaultWorkers(),
                       std::size_t batchBytes = DefaultBatchBytes);
    ~DescriptionMatcher();
    DescriptionMatcher(const DescriptionMatcher&) = delete;
    DescriptionMatcher& operator=(const DescriptionMatcher&) = delete;

    // Keeps the folded text of every value added, for takeIndex; called before the first add.
    void keepFoldedTexts() { m_keep = true; }

    void add(std::uint32_t rank, std::string_view stored);

    // The ranks of the matching values, in ascending order. Rethrows what the description text
    // threw on any thread.
    std::vector<std::uint32_t> finish();

    // After finish, the folded texts kept, or nothing when they were not kept or grew past the
    // index's limit.
    std::shared_ptr<const DescriptionIndex> takeIndex();

    static unsigned defaultWorkers();

private:
    struct Batch {
        std::string bytes;
        std::vector<std::pair<std::uint32_t, std::size_t>> rows; // rank, end of its value
    };
    struct Scratch {
        std::u16string shown;
        std::string folded;
        DescriptionIndex::Part kept;
        std::size_t unreported = 0; // bytes kept and not yet added to m_keptBytes
        bool overLimit = false;     // m_overLimit as last seen
    };

    void dispatch();
    bool handOver();
    void matchHere();
    void process(const Batch& batch, std::vector<std::uint32_t>& found, Scratch& scratch) const;
    void matchOne(std::uint32_t rank, std::string_view stored, std::vector<std::uint32_t>& found,
                  Scratch& scratch) const;
    void keep(std::uint32_t rank, Scratch& scratch) const;
    void work(std::size_t worker);
    std::unique_ptr<Batch> freeBatch();

    const std::vector<LikePattern> m_patterns;
    const DescriptionText m_descriptionText;
    const unsigned m_workerCount;
    const std::size_t m_batchBytes;

    std::unique_ptr<Batch> m_current;
    Scratch m_scratch; // the adding thread's
    std::vector<std::uint32_t> m_found;
    bool m_keep = false;
    mutable std::atomic<std::size_t> m_keptBytes = 0;
    mutable std::atomic<bool> m_overLimit = false;

    std::mutex m_mutex;
    std::condition_variable m_ready; // a batch waits, or the workers are to stop
    std::vector<std::unique_ptr<Batch>> m_pending;
    std::vector<std::unique_ptr<Batch>> m_free;
    std::vector<std::vector<std::uint32_t>> m_workerFound;
    std::vector<DescriptionIndex::Part> m_workerKept;
    std::exception_ptr m_error;
    bool m_closing = false;  // no more batches: workers finish the pending ones and stop
    bool m_stopping = false; // workers stop at once
    std::vector<std::thread> m_workers;
};

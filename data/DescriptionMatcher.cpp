#include "data/DescriptionMatcher.h"

#include "text/TurkishFolding.h"

#include <QThread>

#include <algorithm>

DescriptionMatcher::DescriptionMatcher(std::vector<LikePattern> patterns,
                                       DescriptionText descriptionText, unsigned workers,
                                       std::size_t batchBytes)
    : m_patterns(std::move(patterns))
    , m_descriptionText(std::move(descriptionText))
    , m_workerCount(workers)
    , m_batchBytes(std::max<std::size_t>(1, batchBytes))
    , m_current(std::make_unique<Batch>())
{
}

DescriptionMatcher::~DescriptionMatcher()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

unsigned DescriptionMatcher::defaultWorkers()
{
    // The cores that this process may run on, which a CPU affinity or a container can limit.
    // One thread reads the database for all of them, faster than about ten workers match.
    constexpr int MaxWorkers = 8;
    const int cores = QThread::idealThreadCount();
    return unsigned(std::clamp(cores - 1, 0, MaxWorkers));
}

void DescriptionMatcher::add(std::uint32_t rank, std::string_view stored)
{
    Batch& batch = *m_current;
    batch.bytes.append(stored);
    batch.rows.emplace_back(rank, batch.bytes.size());
    if (batch.bytes.size() >= m_batchBytes)
        dispatch();
}

// Hands the full batch to the workers, or matches it here when they have enough waiting. Batches
// pay without workers too: the database's and the reader's code and data each stay in the caches
// for a whole batch, which is faster than one value after another.
void DescriptionMatcher::dispatch()
{
    if (m_workerCount == 0 || !handOver())
        matchHere();
}

// False when the workers have enough batches waiting.
bool DescriptionMatcher::handOver()
{
    std::unique_lock lock(m_mutex);
    if (m_error)
        std::rethrow_exception(m_error);
    if (m_workers.empty()) {
        m_workerFound.resize(m_workerCount);
        m_workerKept.resize(m_workerCount);
        for (unsigned i = 0; i < m_workerCount; ++i)
            m_workers.emplace_back(&DescriptionMatcher::work, this, std::size_t(i));
    }
    if (m_pending.size() >= 2 * std::size_t(m_workerCount))
        return false;
    m_pending.push_back(std::move(m_current));
    m_current = freeBatch();
    lock.unlock();
    m_ready.notify_one();
    return true;
}

void DescriptionMatcher::matchHere()
{
    process(*m_current, m_found, m_scratch);
    m_current->bytes.clear();
    m_current->rows.clear();
}

// A batch to fill; called with the mutex held.
std::unique_ptr<DescriptionMatcher::Batch> DescriptionMatcher::freeBatch()
{
    if (m_free.empty())
        return std::make_unique<Batch>();
    std::unique_ptr<Batch> batch = std::move(m_free.back());
    m_free.pop_back();
    return batch;
}

void DescriptionMatcher::work(std::size_t worker)
{
    Scratch scratch;
    std::vector<std::uint32_t>& found = m_workerFound[worker];
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_ready.wait(lock, [this] { return m_stopping || m_closing || !m_pending.empty(); });
        if (m_stopping || m_pending.empty()) {
            m_workerKept[worker] = std::move(scratch.kept);
            return;
        }
        std::unique_ptr<Batch> batch = std::move(m_pending.back());
        m_pending.pop_back();
        lock.unlock();
        try {
            process(*batch, found, scratch);
        } catch (...) {
            lock.lock();
            if (!m_error)
                m_error = std::current_exception();
            m_stopping = true;
            m_ready.notify_all();
            return;
        }
        batch->bytes.clear();
        batch->rows.clear();
        lock.lock();
        m_free.push_back(std::move(batch));
    }
}

void DescriptionMatcher::process(const Batch& batch, std::vector<std::uint32_t>& found,
                                 Scratch& scratch) const
{
    std::size_t begin = 0;
    for (const auto& [rank, end] : batch.rows) {
        matchOne(rank, std::string_view(batch.bytes.data() + begin, end - begin), found, scratch);
        begin = end;
    }
}

void DescriptionMatcher::matchOne(std::uint32_t rank, std::string_view stored,
                                  std::vector<std::uint32_t>& found, Scratch& scratch) const
{
    scratch.shown.clear();
    scratch.folded.clear();
    if (m_descriptionText && m_descriptionText(stored, scratch.shown))
        TurkishFolding::appendFolded(std::u16string_view(scratch.shown), scratch.folded,
                                     TurkishFolding::Rule::Like);
    else // A plain value shows its text up to the first zero.
        TurkishFolding::appendFolded(stored.substr(0, stored.find('\0')), scratch.folded,
                                     TurkishFolding::Rule::Like);
    if (m_keep)
        keep(rank, scratch);
    if (std::any_of(m_patterns.begin(), m_patterns.end(),
                    [&](const LikePattern& p) { return p.matches(scratch.folded); }))
        found.push_back(rank);
}

void DescriptionMatcher::keep(std::uint32_t rank, Scratch& scratch) const
{
    // The threads add up what they keep, and learn whether it is too much, only now and then: a
    // shared count or flag touched for every value costs more than the folding.
    constexpr std::size_t ReportBytes = std::size_t(1) << 20;
    if (scratch.overLimit)
        return;
    const std::size_t before = scratch.kept.bytes;
    scratch.kept.add(rank, scratch.folded);
    scratch.unreported += scratch.kept.bytes - before;
    if (scratch.unreported < ReportBytes)
        return;
    const std::size_t total =
        m_keptBytes.fetch_add(scratch.unreported, std::memory_order_relaxed) + scratch.unreported;
    scratch.unreported = 0;
    if (total > DescriptionIndex::MaxBytes)
        m_overLimit = true;
    scratch.overLimit = m_overLimit;
}

std::vector<std::uint32_t> DescriptionMatcher::finish()
{
    matchHere();
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_ready.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    if (m_error)
        std::rethrow_exception(m_error);
    for (const std::vector<std::uint32_t>& found : m_workerFound)
        m_found.insert(m_found.end(), found.begin(), found.end());
    std::sort(m_found.begin(), m_found.end());
    return std::move(m_found);
}

std::shared_ptr<const DescriptionIndex> DescriptionMatcher::takeIndex()
{
    if (!m_keep || m_overLimit)
        return nullptr;
    std::vector<DescriptionIndex::Part> parts;
    parts.push_back(std::move(m_scratch.kept));
    for (DescriptionIndex::Part& part : m_workerKept)
        parts.push_back(std::move(part));
    m_workerKept.clear();
    return std::make_shared<const DescriptionIndex>(std::move(parts));
}

/*
 * Checks ParallelWork::forEach: each index from zero to one below the count reaches the callback
 * exactly once, on threads or on the calling thread alone, and a callback that throws for one
 * index leaves every other item done and the exception raised from forEach.
 */
#include "data/ParallelWork.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <vector>

class TestParallelWork : public QObject {
    Q_OBJECT
private slots:
    void everyItemOnce_data();
    void everyItemOnce();
    void failureComesBackOnceAllAreDone();
};

void TestParallelWork::everyItemOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("useThreads");
    QTest::newRow("none") << 0 << true;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("many, threads") << 1000 << true;
    QTest::newRow("many, one thread") << 1000 << false;
}

void TestParallelWork::everyItemOnce()
{
    QFETCH(int, count);
    QFETCH(bool, useThreads);
    // Atomic counters, because items may run on several threads at once; a count of two would show
    // an index handed out twice.
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
    ParallelWork::forEach(done.size(), useThreads, [&](std::size_t i) { ++done[i]; });
    for (const std::atomic<int>& times : done)
        QCOMPARE(times.load(), 1);
}

// A failing item stops nothing else: every other item is still done, and the failure is raised.
void TestParallelWork::failureComesBackOnceAllAreDone()
{
    std::atomic<int> done = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ParallelWork::forEach(100, true, [&](std::size_t i) {
                                 if (i == 7)
                                     throw std::runtime_error("item 7");
                                 ++done;
                             }));
    // All 100 items but item 7, which threw before counting.
    QCOMPARE(done.load(), 99);
}

QTEST_GUILESS_MAIN(TestParallelWork)
#include "tst_parallelwork.moc"

/*
 * Tests TransferBuffer's capacity and contents. Capacity is rounded up to a multiple of 131072
 * bytes. Writes grow the buffer and keep the earlier bytes. A capacity of zero frees it and leaves
 * it empty but still usable. A request above MaxCapacity throws MemoryStreamError and leaves the
 * bytes and capacity unchanged.
 */
#include "richtext/TransferBuffer.h"

#include <QtTest>

using namespace RichText;

class TestTransferBuffer : public QObject {
    Q_OBJECT
private slots:
    void capacityGrowsInSteps_data();
    void capacityGrowsInSteps();
    void writeGrowsAndKeepsTheBytes();
    void zeroFreesTheMemory();
    void refusalRaisesTheStreamError();
};

void TestTransferBuffer::capacityGrowsInSteps_data()
{
    QTest::addColumn<qulonglong>("request");
    QTest::addColumn<qulonglong>("capacity");
    QTest::newRow("one byte") << 1ULL << 131072ULL;
    QTest::newRow("one step") << 131072ULL << 131072ULL;
    QTest::newRow("one byte more") << 131073ULL << 262144ULL;
    // 1,000,000 bytes need eight steps: 8 × 131072 = 1,048,576.
    QTest::newRow("a megabyte") << 1000000ULL << 1048576ULL;
    QTest::newRow("zero") << 0ULL << 0ULL;
}

void TestTransferBuffer::capacityGrowsInSteps()
{
    QFETCH(qulonglong, request);
    TransferBuffer buffer;
    buffer.setCapacity(request);
    QTEST(qulonglong(buffer.capacity()), "capacity");
}

void TestTransferBuffer::writeGrowsAndKeepsTheBytes()
{
    TransferBuffer buffer;
    QByteArray first(100000, 'a');
    QByteArray second(100000, 'b');
    buffer.write(first);
    QCOMPARE(buffer.capacity(), std::size_t(131072));
    // 200,000 bytes in all need two steps, so the capacity doubles to 262144.
    buffer.write(second);
    QCOMPARE(buffer.capacity(), std::size_t(262144));
    QCOMPARE(buffer.size(), std::size_t(200000));
    QCOMPARE(buffer.data(), QByteArrayView(first + second));
}

void TestTransferBuffer::zeroFreesTheMemory()
{
    TransferBuffer buffer;
    buffer.write("{\\rtf1 a}");
    buffer.setCapacity(0);
    QCOMPARE(buffer.capacity(), std::size_t(0));
    QCOMPARE(buffer.size(), std::size_t(0));
    QVERIFY(buffer.data().isEmpty());
    buffer.write("b");
    QCOMPARE(buffer.data(), QByteArrayView("b"));
}

void TestTransferBuffer::refusalRaisesTheStreamError()
{
    TransferBuffer buffer;
    buffer.write("kept");
    try {
        // The refused size is one byte above the largest allowed.
        buffer.setCapacity(TransferBuffer::MaxCapacity + 1);
        QFAIL("no error raised");
    } catch (const MemoryStreamError& error) {
        QCOMPARE(QByteArray(error.what()),
                 QByteArray("Out of memory while expanding memory stream"));
    }
    QCOMPARE(buffer.data(), QByteArrayView("kept"));
    // The capacity is still the one step from the first write.
    QCOMPARE(buffer.capacity(), std::size_t(131072));
}

// No QCoreApplication is created, because nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestTransferBuffer)
#include "tst_transferbuffer.moc"

#include "app/SingleInstance.h"
#include "search/WordSearch.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <latch>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(StartRequest)

namespace {

// What a later start does, in a thread of its own (a QThread, as the socket needs one) so that
// the server can answer meanwhile.
struct LaterStart {
    SingleInstance::Role role = SingleInstance::Role::Alone;
    bool handedOver = false;
};

LaterStart startLater(const QString& name, const StartRequest& request)
{
    LaterStart result;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance instance(name);
        result.role = instance.claim();
        if (result.role == SingleInstance::Role::Later)
            result.handedOver = instance.handOver(request, 20s);
    }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, 30'000))
        qFatal("a later start did not finish");
    thread->wait();
    return result;
}

// A socket file as a killed program leaves it: bound, then closed without being removed.
bool leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

} // namespace

// One running program per socket name: the first start listens, a later one hands its request
// over, a stale socket is taken over, and the server survives whatever a client sends.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void laterStartHandsItsRequestOver_data();
    void laterStartHandsItsRequestOver();
    void staleSocketIsTakenOver();
    void otherNameListensApart();
    void twoStartsAtOnceMakeOneFirst();
    void withoutANameEveryStartIsAlone();
    void findRunningClaimsNothing();
    void badClientsAreDropped_data();
    void badClientsAreDropped();
    void laterStartWithoutAnAnswerFails();
    void laterStartWaitsUntilServed();

private:
    QString name(const QString& suffix = u"a"_s) const
    {
        return m_dir->path() + u"/kavrel-"_s + suffix;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSingleInstance::laterStartHandsItsRequestOver_data()
{
    QTest::addColumn<StartRequest>("request");
    using A = StartRequest::Action;
    QTest::newRow("show") << StartRequest{};
    QTest::newRow("search") << StartRequest{A::Search, u"İngilizce - Türkçe"_s, u"book"_s};
    QTest::newRow("clear") << StartRequest{A::Clear, QString(), QString()};
    QTest::newRow("longest word") << StartRequest{A::Search, QString(),
                                                  QString(WordSearch::MaxWordLength, u'ş')};
}

void TestSingleInstance::laterStartHandsItsRequestOver()
{
    QFETCH(StartRequest, request);
    SingleInstance first(name());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QList<StartRequest> received;
    connect(&first.server(), &InstanceServer::requested, this,
            [&](const StartRequest& taken) { received.append(taken); });
    first.server().serve();

    const LaterStart result = startLater(name(), request);
    QCOMPARE(result.role, SingleInstance::Role::Later);
    QVERIFY(result.handedOver);
    QCOMPARE(received.size(), 1);
    QVERIFY(received.first() == request);

    // The server goes on listening for the next start.
    QVERIFY(startLater(name(), request).handedOver);
    QCOMPARE(received.size(), 2);
}

void TestSingleInstance::staleSocketIsTakenOver()
{
    QVERIFY(leaveStaleSocket(name()));
    SingleInstance first(name());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    first.server().serve();
    QVERIFY(startLater(name(), {}).handedOver);
}

void TestSingleInstance::otherNameListensApart()
{
    SingleInstance first(name(u"a"_s));
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    SingleInstance other(name(u"b"_s));
    QCOMPARE(other.claim(), SingleInstance::Role::First);
}

// Of two starts that claim the name at the same moment, one listens and the other finds it;
// with a stale socket in the way too.
void TestSingleInstance::twoStartsAtOnceMakeOneFirst()
{
    for (int round = 0; round < 20; ++round) {
        const QString shared = name(QString::number(round));
        if (round % 2)
            QVERIFY(leaveStaleSocket(shared));
        std::latch start(2);
        std::latch claimed(2);
        SingleInstance::Role roles[2];
        auto claim = [&](int which) {
            start.arrive_and_wait();
            SingleInstance instance(shared);
            roles[which] = instance.claim();
            // Both keep their socket until both have claimed.
            claimed.arrive_and_wait();
        };
        std::unique_ptr<QThread> one(QThread::create(claim, 0));
        std::unique_ptr<QThread> two(QThread::create(claim, 1));
        one->start();
        two->start();
        QVERIFY(one->wait(30'000));
        QVERIFY(two->wait(30'000));
        const SingleInstance::Role roleOne = roles[0];
        const SingleInstance::Role roleTwo = roles[1];
        QVERIFY2(
            (roleOne == SingleInstance::Role::First && roleTwo == SingleInstance::Role::Later) ||
                (roleOne == SingleInstance::Role::Later && roleTwo == SingleInstance::Role::First),
            qPrintable(u"round %1: %2 and %3"_s.arg(round).arg(int(roleOne)).arg(int(roleTwo))));
    }
}

void TestSingleInstance::withoutANameEveryStartIsAlone()
{
    SingleInstance one{QString()};
    QCOMPARE(one.claim(), SingleInstance::Role::Alone);
    SingleInstance two{QString()};
    QCOMPARE(two.claim(), SingleInstance::Role::Alone);
}

// A later start that looks for the running program first: it reaches one that listens, and
// neither claims the name nor clears a stale socket when none does.
void TestSingleInstance::findRunningClaimsNothing()
{
    QVERIFY(leaveStaleSocket(name()));
    SingleInstance looking(name());
    QVERIFY(!looking.findRunning());
    QVERIFY(QFile::exists(name()));
    QVERIFY(!QFile::exists(name() + u".lock"_s));

    SingleInstance first(name());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QSignalSpy requested(&first.server(), &InstanceServer::requested);
    first.server().serve();
    bool found = false;
    bool handedOver = false;
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(name());
        found = instance.findRunning();
        if (found)
            handedOver = instance.handOver({}, 20s);
    }));
    later->start();
    QTRY_VERIFY_WITH_TIMEOUT(later->isFinished(), 30'000);
    QVERIFY(found);
    QVERIFY(handedOver);
    QCOMPARE(requested.size(), 1);

    SingleInstance nameless{QString()};
    QVERIFY(!nameless.findRunning());
}

void TestSingleInstance::badClientsAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const quint32 huge = qToBigEndian(quint32(1) << 30);
    QTest::newRow("oversized header") << QByteArray(reinterpret_cast<const char*>(&huge), 4);
    QTest::newRow("malformed payload") << QByteArray("\0\0\0\x03\x01\x09\x00", 7);
    QTest::newRow("other version")
        << InstanceMessage::encode({}).replace(InstanceMessage::HeaderSize, 1, "\x07");
    QTest::newRow("a stream of bytes") << QByteArray(1 << 20, 'x');
}

void TestSingleInstance::badClientsAreDropped()
{
    QFETCH(QByteArray, bytes);
    SingleInstance first(name());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QSignalSpy requested(&first.server(), &InstanceServer::requested);
    first.server().serve();

    QLocalSocket client;
    client.connectToServer(name());
    QVERIFY(client.waitForConnected(5000));
    client.write(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 20'000);
    QCOMPARE(client.bytesAvailable(), 0);
    QCOMPARE(requested.size(), 0);

    QVERIFY(startLater(name(), {}).handedOver);
    QCOMPARE(requested.size(), 1);
}

// A program that listens but never answers: the later start gives up after its wait.
void TestSingleInstance::laterStartWithoutAnAnswerFails()
{
    QLocalServer silent;
    QVERIFY(silent.listen(name()));
    SingleInstance later(name());
    QCOMPARE(later.claim(), SingleInstance::Role::Later);
    QVERIFY(!later.handOver({}, 200ms));
}

// A later start that comes while the running program is still starting (converting its
// database, say) is heard once the program serves, not answered as done before.
void TestSingleInstance::laterStartWaitsUntilServed()
{
    SingleInstance first(name());
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QSignalSpy requested(&first.server(), &InstanceServer::requested);

    QLocalSocket client;
    client.connectToServer(name());
    QVERIFY(client.waitForConnected(5000));
    client.write(InstanceMessage::encode({StartRequest::Action::Clear, QString(), QString()}));
    QVERIFY(client.waitForBytesWritten(5000));
    // What is ready on the sockets is dispatched now; a server that took requests would have
    // read this one.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(requested.size(), 0);
    QCOMPARE(client.bytesAvailable(), 0);

    first.server().serve();
    QTRY_COMPARE_WITH_TIMEOUT(requested.size(), 1, 20'000);
    QTRY_COMPARE_WITH_TIMEOUT(client.bytesAvailable(), 1, 20'000);
    QCOMPARE(client.read(1), QByteArray(1, InstanceMessage::Done));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

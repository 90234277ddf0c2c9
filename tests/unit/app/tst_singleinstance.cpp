#include "app/SingleInstance.h"
#include "search/WordSearch.h"
#include "tests/support/SocketFile.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <latch>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(StartRequest)

namespace {

using Role = SingleInstance::Role;
using HandOver = SingleInstance::HandOver;

struct LaterStart {
    Role role = Role::Alone;
    // Unanswered too when the start was not Later.
    HandOver handedOver = HandOver::Unanswered;
};

// What a later start does, in a thread of its own (a QThread, as the socket needs one). The main
// thread's event loop runs meanwhile, so that a server there can answer, unless `busy`: then the
// main thread only waits, as a window busy with a long search does.
LaterStart startLater(const QString& name, const StartRequest& request,
                      std::chrono::milliseconds wait = 20s, bool busy = false)
{
    LaterStart result;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance instance(name);
        result.role = instance.claim();
        if (result.role == Role::Later)
            result.handedOver = instance.handOver(request, wait);
    }));
    thread->start();
    if (!busy && !QTest::qWaitFor([&] { return thread->isFinished(); }, 60'000))
        qFatal("a later start did not finish");
    thread->wait();
    return result;
}

// A socket file as a killed program leaves it: bound, then closed without being removed.
bool leaveStaleSocket(const QString& path)
{
    return bindSocketFile(path) && QFile::exists(path);
}

// A lock file as a killed program leaves it: its process is gone.
bool leaveStaleLock(const QString& path)
{
    QProcess ended;
    ended.start(u"true"_s, {});
    if (!ended.waitForStarted(30'000))
        return false;
    const qint64 pid = ended.processId();
    if (!ended.waitForFinished(30'000))
        return false;
    QFile lock(path);
    return lock.open(QIODevice::WriteOnly) &&
           lock.write(QByteArray::number(pid) + "\ntrue\n\n") > 0;
}

// Connections that the server never accepted, until the queue of the listening socket is full.
std::vector<int> fillQueue(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    std::vector<int> queued;
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        queued.push_back(fd);
    }
    return queued;
}

// Every descriptor taken but one, until destruction: the process may have at most a few more
// than it has open now.
class DescriptorsTaken {
public:
    DescriptorsTaken()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        int highest = 0;
        for (const QString& entry : QDir(u"/proc/self/fd"_s).entryList(QDir::Files))
            highest = std::max(highest, entry.toInt());
        rlimit lowered = m_limit;
        lowered.rlim_cur = rlim_t(highest) + 16;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = 0; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
        ::close(m_taken.back());
        m_taken.pop_back();
    }
    ~DescriptorsTaken()
    {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit m_limit{};
    std::vector<int> m_taken;
};

// Runs the event loop for a while, as a program does while it waits for something: how often it
// woke up meanwhile.
int wakeUpsWithin(std::chrono::milliseconds duration)
{
    int wakeUps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [&] { ++wakeUps; });
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counting);
    return wakeUps;
}

} // namespace

// One running program per name: the first start holds the name and listens, a later one hands
// its request over, a name left by a program that ended is taken over, a program that holds the
// name keeps it however long it takes to answer, and the server survives whatever a client does.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void laterStartHandsItsRequestOver_data();
    void laterStartHandsItsRequestOver();
    void nameLeftByAnEndedProgramIsTakenOver_data();
    void nameLeftByAnEndedProgramIsTakenOver();
    void otherNameListensApart();
    void twoStartsAtOnceMakeOneFirst();
    void aloneWhenTheNameCannotBeHad_data();
    void aloneWhenTheNameCannotBeHad();
    void holderThatDoesNotAnswerKeepsItsName_data();
    void holderThatDoesNotAnswerKeepsItsName();
    void laterStartTakesOverWhenTheHolderEnds();
    void badClientsAreDropped_data();
    void badClientsAreDropped();
    void laterStartWaitsUntilServed();
    void requestOutlivesItsConnection_data();
    void requestOutlivesItsConnection();
    void requestsAreCarriedOutOneAtATime();
    void lostSocketIsListenedAgain_data();
    void lostSocketIsListenedAgain();

private:
    QString name(const QString& suffix = u"a"_s) const
    {
        return m_dir->path() + u"/kavrel-"_s + suffix;
    }
    // A program that holds the name and listens; its requests go to `received` once it serves.
    std::unique_ptr<SingleInstance> startFirst(QList<StartRequest>& received, bool serve = true);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<SingleInstance> TestSingleInstance::startFirst(QList<StartRequest>& received,
                                                               bool serve)
{
    auto first = std::make_unique<SingleInstance>(name());
    if (first->claim() != Role::First)
        return nullptr;
    first->listen();
    if (first->role() != Role::First)
        return nullptr;
    connect(&first->server(), &InstanceServer::requested, this,
            [&received](const StartRequest& taken) { received.append(taken); });
    if (serve)
        first->server().serve();
    return first;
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
    QList<StartRequest> received;
    const auto first = startFirst(received);
    QVERIFY(first);

    const LaterStart result = startLater(name(), request);
    QCOMPARE(result.role, Role::Later);
    QCOMPARE(result.handedOver, HandOver::Done);
    QCOMPARE(received.size(), 1);
    QVERIFY(received.first() == request);

    // The server goes on listening for the next start.
    QCOMPARE(startLater(name(), request).handedOver, HandOver::Done);
    QCOMPARE(received.size(), 2);
}

void TestSingleInstance::nameLeftByAnEndedProgramIsTakenOver_data()
{
    QTest::addColumn<bool>("socket");
    QTest::addColumn<bool>("lock");
    QTest::newRow("socket") << true << false;
    QTest::newRow("socket and lock") << true << true;
    QTest::newRow("lock") << false << true;
}

void TestSingleInstance::nameLeftByAnEndedProgramIsTakenOver()
{
    QFETCH(bool, socket);
    QFETCH(bool, lock);
    if (socket)
        QVERIFY(leaveStaleSocket(name()));
    if (lock)
        QVERIFY(leaveStaleLock(name() + u".lck"_s));
    QList<StartRequest> received;
    const auto first = startFirst(received);
    QVERIFY(first);
    QCOMPARE(startLater(name(), {}).handedOver, HandOver::Done);
    QCOMPARE(received.size(), 1);
}

void TestSingleInstance::otherNameListensApart()
{
    SingleInstance first(name(u"a"_s));
    QCOMPARE(first.claim(), Role::First);
    SingleInstance other(name(u"b"_s));
    QCOMPARE(other.claim(), Role::First);
}

// Of two starts that claim the name at the same moment, one holds it and the other finds it;
// with a stale socket in the way too.
void TestSingleInstance::twoStartsAtOnceMakeOneFirst()
{
    for (int round = 0; round < 20; ++round) {
        const QString shared = name(QString::number(round));
        if (round % 2)
            QVERIFY(leaveStaleSocket(shared));
        std::latch start(2);
        std::latch claimed(2);
        Role roles[2];
        auto claim = [&](int which) {
            start.arrive_and_wait();
            SingleInstance instance(shared);
            roles[which] = instance.claim();
            if (roles[which] == Role::First)
                instance.listen();
            // Both keep what they claimed until both have claimed.
            claimed.arrive_and_wait();
        };
        std::unique_ptr<QThread> one(QThread::create(claim, 0));
        std::unique_ptr<QThread> two(QThread::create(claim, 1));
        one->start();
        two->start();
        QVERIFY(one->wait(30'000));
        QVERIFY(two->wait(30'000));
        QVERIFY2(
            (roles[0] == Role::First && roles[1] == Role::Later) ||
                (roles[0] == Role::Later && roles[1] == Role::First),
            qPrintable(u"round %1: %2 and %3"_s.arg(round).arg(int(roles[0])).arg(int(roles[1]))));
    }
}

void TestSingleInstance::aloneWhenTheNameCannotBeHad_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no name") << QString() << u"the reason given"_s;
    QTest::newRow("no folder for the lock")
        << u"missing/kavrel-a"_s << u"/missing/kavrel-a.lck kilidi alınamadı"_s;
}

void TestSingleInstance::aloneWhenTheNameCannotBeHad()
{
    QFETCH(QString, suffix);
    QFETCH(QString, problem);
    const QString path = suffix.isEmpty() ? QString() : m_dir->path() + u'/' + suffix;
    SingleInstance one(path, u"the reason given"_s);
    QCOMPARE(one.claim(), Role::Alone);
    QVERIFY2(one.problem().endsWith(problem), qPrintable(one.problem()));
    SingleInstance two(path, u"the reason given"_s);
    QCOMPARE(two.claim(), Role::Alone);
}

// A program that holds the name but does not answer, starting, busy or stopped: a later start
// waits its time, then gives up without touching the socket or taking the name, and the program
// serves the next start once it is back.
void TestSingleInstance::holderThatDoesNotAnswerKeepsItsName_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("queueFull");
    QTest::newRow("not listening yet") << false << false;
    QTest::newRow("busy") << true << false;
    QTest::newRow("busy, with its queue full") << true << true;
}

void TestSingleInstance::holderThatDoesNotAnswerKeepsItsName()
{
    QFETCH(bool, listening);
    QFETCH(bool, queueFull);
    SingleInstance first(name());
    QCOMPARE(first.claim(), Role::First);
    if (listening)
        first.listen();
    QList<StartRequest> received;
    const std::vector<int> queued = queueFull ? fillQueue(name()) : std::vector<int>();

    const StartRequest ignored{StartRequest::Action::Search, QString(), u"kitap"_s};
    const LaterStart later = startLater(name(), ignored, 300ms, true);
    QCOMPARE(later.role, Role::Later);
    QCOMPARE(later.handedOver, HandOver::Unanswered);
    QCOMPARE(QFileInfo(name()).exists(), listening);
    QCOMPARE(QDir(m_dir->path()).entryList({u"kavrel-*"_s}, QDir::System).size(),
             listening ? 1 : 0);

    for (const int fd : queued)
        ::close(fd);
    if (!listening)
        first.listen();
    QCOMPARE(first.role(), Role::First);
    connect(&first.server(), &InstanceServer::requested, this,
            [&received](const StartRequest& taken) { received.append(taken); });
    first.server().serve();
    const StartRequest next{StartRequest::Action::Search, QString(), u"defter"_s};
    QCOMPARE(startLater(name(), next).handedOver, HandOver::Done);
    QVERIFY(!received.isEmpty());
    QVERIFY(received.last() == next);
}

// The program that holds the name ends while a later start waits for it: the later start takes
// the name and opens the window itself.
void TestSingleInstance::laterStartTakesOverWhenTheHolderEnds()
{
    auto first = std::make_unique<SingleInstance>(name());
    QCOMPARE(first->claim(), Role::First);
    std::latch claimed(2);
    LaterStart result;
    Role roleAfter = Role::Alone;
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(name());
        result.role = instance.claim();
        claimed.arrive_and_wait();
        result.handedOver = instance.handOver({}, 20s);
        roleAfter = instance.role();
    }));
    later->start();
    claimed.arrive_and_wait();
    first.reset();
    QVERIFY(later->wait(30'000));
    QCOMPARE(result.role, Role::Later);
    QCOMPARE(result.handedOver, HandOver::TookOver);
    QCOMPARE(roleAfter, Role::First);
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
    QList<StartRequest> received;
    const auto first = startFirst(received);
    QVERIFY(first);

    QLocalSocket client;
    client.connectToServer(name());
    QVERIFY(client.waitForConnected(5000));
    client.write(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 20'000);
    QCOMPARE(client.bytesAvailable(), 0);
    QCOMPARE(received.size(), 0);

    QCOMPARE(startLater(name(), {}).handedOver, HandOver::Done);
    QCOMPARE(received.size(), 1);
}

// A later start that comes while the running program is still starting (converting its
// database, say) is heard once the program serves, not answered as done before.
void TestSingleInstance::laterStartWaitsUntilServed()
{
    QList<StartRequest> received;
    const auto first = startFirst(received, false);
    QVERIFY(first);

    QLocalSocket client;
    client.connectToServer(name());
    QVERIFY(client.waitForConnected(5000));
    client.write(InstanceMessage::encode({StartRequest::Action::Clear, QString(), QString()}));
    QVERIFY(client.waitForBytesWritten(5000));
    // What is ready on the sockets is dispatched now; a server that took requests would have
    // carried this one out.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(received.size(), 0);
    QCOMPARE(client.bytesAvailable(), 0);

    first->server().serve();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 20'000);
    QTRY_COMPARE_WITH_TIMEOUT(client.bytesAvailable(), 1, 20'000);
    QCOMPARE(client.read(1), QByteArray(1, InstanceMessage::Done));
}

// A request whose carrying out opens a modal box, whose event loop runs while the box is open:
// the connection of the start that sent it may end meanwhile, and the server neither uses it
// after it is gone nor drops a start that still waits.
void TestSingleInstance::requestOutlivesItsConnection_data()
{
    QTest::addColumn<bool>("startGivesUp");
    QTest::addColumn<int>("boxOpenMs");
    // The box stays open past the time that an incomplete request is given: a measured delay,
    // as the fault needs that time to pass.
    QTest::newRow("box open past the read deadline")
        << false << int(std::chrono::milliseconds(InstanceServer::ReadDeadline + 2s).count());
    QTest::newRow("start gives up while the box is open") << true << 1000;
}

void TestSingleInstance::requestOutlivesItsConnection()
{
    QFETCH(bool, startGivesUp);
    QFETCH(int, boxOpenMs);
    SingleInstance first(name());
    QCOMPARE(first.claim(), Role::First);
    first.listen();
    QLocalSocket client;
    int boxes = 0;
    connect(&first.server(), &InstanceServer::requested, this, [&] {
        if (++boxes > 1)
            return;
        if (startGivesUp)
            client.abort();
        QEventLoop box;
        QTimer::singleShot(boxOpenMs, &box, &QEventLoop::quit);
        box.exec();
    });
    first.server().serve();

    if (startGivesUp) {
        client.connectToServer(name());
        QVERIFY(client.waitForConnected(5000));
        client.write(InstanceMessage::encode({}));
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 20'000);
    } else {
        const LaterStart later = startLater(name(), {}, 60s);
        QCOMPARE(later.handedOver, HandOver::Done);
    }
    QCOMPARE(startLater(name(), {}).handedOver, HandOver::Done);
    QCOMPARE(boxes, 2);
}

// A request that comes while another is carried out (its box open, say) waits until that one is
// done: the window never takes a request inside another.
void TestSingleInstance::requestsAreCarriedOutOneAtATime()
{
    SingleInstance first(name());
    QCOMPARE(first.claim(), Role::First);
    first.listen();
    QLocalSocket second;
    const StartRequest one{StartRequest::Action::Search, QString(), u"kitap"_s};
    const StartRequest two{StartRequest::Action::Search, QString(), u"defter"_s};
    QList<StartRequest> received;
    int depth = 0;
    int deepest = 0;
    connect(&first.server(), &InstanceServer::requested, this, [&](const StartRequest& taken) {
        deepest = std::max(deepest, ++depth);
        received.append(taken);
        if (taken == one) {
            second.connectToServer(name());
            if (second.waitForConnected(5000)) {
                second.write(InstanceMessage::encode(two));
                second.waitForBytesWritten(5000);
            }
            // The box's event loop, long enough for the server to read the second request.
            QEventLoop box;
            QTimer::singleShot(500ms, &box, &QEventLoop::quit);
            box.exec();
        }
        --depth;
    });
    first.server().serve();

    QCOMPARE(startLater(name(), one).handedOver, HandOver::Done);
    QTRY_COMPARE_WITH_TIMEOUT(second.bytesAvailable(), 1, 20'000);
    QVERIFY(received == (QList<StartRequest>{one, two}));
    QCOMPARE(deepest, 1);
}

// The running program's socket is lost: its file removed by someone, or closed by Qt when no
// descriptor is left to accept a connection with. The program does not spin meanwhile, and
// listens again once it can; later starts reach it, never taking the name.
void TestSingleInstance::lostSocketIsListenedAgain_data()
{
    QTest::addColumn<bool>("outOfDescriptors");
    QTest::newRow("file removed") << false;
    QTest::newRow("no descriptor left") << true;
}

void TestSingleInstance::lostSocketIsListenedAgain()
{
    QFETCH(bool, outOfDescriptors);
    QList<StartRequest> received;
    const auto first = startFirst(received);
    QVERIFY(first);

    if (outOfDescriptors) {
        // The sanitizers' checks need descriptors of their own the first time they meet a type:
        // what runs below runs once before.
        QCOMPARE(startLater(name(), {}).handedOver, HandOver::Done);
        wakeUpsWithin(1ms);
        QLocalSocket client;
        client.abort();
        const DescriptorsTaken taken;
        client.connectToServer(name());
        QVERIFY(client.waitForConnected(5000));
        // A program that cannot accept the connection and tries again on every turn of its
        // event loop wakes up without end; one that waits wakes up a few times.
        const int wakeUps = wakeUpsWithin(InstanceServer::ListenAgainPause * 3 / 2);
        QVERIFY2(wakeUps < 100, qPrintable(u"%1 wake-ups"_s.arg(wakeUps)));
    } else {
        QVERIFY(QFile::remove(name()));
    }

    const StartRequest next{StartRequest::Action::Search, QString(), u"defter"_s};
    const LaterStart later = startLater(name(), next);
    QCOMPARE(later.role, Role::Later);
    QCOMPARE(later.handedOver, HandOver::Done);
    QVERIFY(received.last() == next);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

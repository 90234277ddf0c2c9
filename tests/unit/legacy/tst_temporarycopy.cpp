#include "legacy/TemporaryCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The converted copy of a run whose database folder cannot be written: held locked while the run
// lasts, removed at its end, and cleared by a later start only when no run holds it, only when
// it is this user's regular file of a copy's name, never through a link.
class TestTemporaryCopy : public QObject {
    Q_OBJECT
private slots:
    void heldWhileItLastsAndRemovedAtItsEnd();
    void clearsOnlyCopiesNoRunHolds_data();
    void clearsOnlyCopiesNoRunHolds();
};

namespace {

// What a row made in the folder: the copy of a run that lasts while the leftovers are cleared,
// if any, or why the row cannot be made here.
struct Made {
    std::shared_ptr<TemporaryCopy> copy;
    QString skip;
};
using Setup = std::function<Made(const QString& folder)>;
// In the names kept, the name of the copy the row's run holds.
const QString held = u"<held>"_qs;

const QString stale = u"kavrel-jet-Ab3xY9.mdb"_qs;

bool write(const QString& path, const QByteArray& bytes = "SQLite format 3")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether a lock on the file can be taken now, as a later start would try.
bool lockable(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
}

QStringList names(const QString& folder)
{
    QStringList found = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    found.sort();
    return found;
}

} // namespace

void TestTemporaryCopy::heldWhileItLastsAndRemovedAtItsEnd()
{
    QTemporaryDir dir;
    QString path;
    {
        TemporaryCopy copy(dir.path());
        path = copy.path();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY2(QRegularExpression(u"\\Akavrel-jet-[A-Za-z0-9]{6}\\.mdb\\z"_qs)
                     .match(QFileInfo(path).fileName())
                     .hasMatch(),
                 qPrintable(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(!lockable(path));
        TemporaryCopy::clearLeftovers(dir.path());
        QVERIFY(QFile::exists(path));
    }
    QVERIFY(!QFile::exists(path));
    QCOMPARE(names(dir.path()), QStringList());
}

void TestTemporaryCopy::clearsOnlyCopiesNoRunHolds_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("a copy no run holds, with its journal") << Setup([](const QString& folder) {
        write(QDir(folder).filePath(stale));
        write(QDir(folder).filePath(stale + u"-journal"_qs));
        return Made();
    }) << QStringList();
    QTest::newRow("a copy a run holds, with its journal") << Setup([](const QString& folder) {
        auto copy = std::make_shared<TemporaryCopy>(folder);
        write(copy->path() + u"-journal"_qs);
        return Made{copy, {}};
    }) << QStringList{held, held + u"-journal"_qs};
    QTest::newRow("a link named as a copy, to a file no run holds")
        << Setup([](const QString& folder) {
               write(QDir(folder).filePath(u"elsewhere"_qs));
               QFile::link(QDir(folder).filePath(u"elsewhere"_qs), QDir(folder).filePath(stale));
               return Made();
           })
        << QStringList{u"elsewhere"_qs, stale};
    QTest::newRow("a journal named as a copy's that is a link") << Setup([](const QString& folder) {
        write(QDir(folder).filePath(stale));
        write(QDir(folder).filePath(u"elsewhere"_qs));
        QFile::link(QDir(folder).filePath(u"elsewhere"_qs),
                    QDir(folder).filePath(stale + u"-wal"_qs));
        return Made();
    }) << QStringList{u"elsewhere"_qs, stale + u"-wal"_qs};
    QTest::newRow("a folder named as a copy") << Setup([](const QString& folder) {
        QDir(folder).mkdir(stale);
        return Made();
    }) << QStringList{stale};
    QTest::newRow("a pipe named as a copy") << Setup([](const QString& folder) {
        ::mkfifo(QFile::encodeName(QDir(folder).filePath(stale)).constData(), 0600);
        return Made();
    }) << QStringList{stale};
    QTest::newRow("other names") << Setup([](const QString& folder) {
        for (const QString& name :
             {u"kavrel-jet-Ab3xY9.mdb.bak"_qs, u"kavrel-jet-Ab3x.mdb"_qs, u"kavrel-Ab3xY9.mdb"_qs,
              u"Kavrel.mdb"_qs, u"kavrel-jet-Ab3xY9-journal"_qs, u"kavrel-jet-Ab_xY9.mdb"_qs})
            write(QDir(folder).filePath(name));
        return Made();
    })
                                 << QStringList{u"Kavrel.mdb"_qs,
                                                u"kavrel-Ab3xY9.mdb"_qs,
                                                u"kavrel-jet-Ab3x.mdb"_qs,
                                                u"kavrel-jet-Ab3xY9-journal"_qs,
                                                u"kavrel-jet-Ab3xY9.mdb.bak"_qs,
                                                u"kavrel-jet-Ab_xY9.mdb"_qs};
    QTest::newRow("another user's copy") << Setup([](const QString& folder) {
        const QString path = QDir(folder).filePath(stale);
        write(path);
        if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
            return Made{{}, u"only root can give a file to another user"_qs};
        return Made();
    }) << QStringList{stale};
}

void TestTemporaryCopy::clearsOnlyCopiesNoRunHolds()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const Made made = setup(dir.path());
    if (!made.skip.isEmpty())
        QSKIP(qPrintable(made.skip));

    TemporaryCopy::clearLeftovers(dir.path());

    QStringList expected;
    for (QString name : kept) {
        if (made.copy)
            name.replace(held, QFileInfo(made.copy->path()).fileName());
        expected.append(name);
    }
    expected.sort();
    QCOMPARE(names(dir.path()), expected);
    // What a link points to is never touched.
    if (QFile::exists(dir.filePath(u"elsewhere"_qs))) {
        QFile elsewhere(dir.filePath(u"elsewhere"_qs));
        QVERIFY(elsewhere.open(QIODevice::ReadOnly));
        QCOMPARE(elsewhere.readAll(), QByteArray("SQLite format 3"));
    }
}

QTEST_GUILESS_MAIN(TestTemporaryCopy)
#include "tst_temporarycopy.moc"

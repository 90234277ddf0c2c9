#include "app/InstanceName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The socket name of a user and database, and the folder it lives in.
class TestInstanceName : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sameDatabaseSameName_data();
    void sameDatabaseSameName();
    void otherUserOrDatabaseOtherName_data();
    void otherUserOrDatabaseOtherName();
    void nameFitsASocketPath();
    void runtimeFolderOfTheSession();
    void runtimeFolderWithoutASession();
    void unsafeFallbackFolderIsRefused_data();
    void unsafeFallbackFolderIsRefused();

private:
    QString path(const QString& relative) const { return m_dir->path() + u'/' + relative; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_runtime;
    QByteArray m_tmp;
};

void TestInstanceName::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    m_tmp = qgetenv("TMPDIR");
    QVERIFY(QDir().mkpath(path(u"Sözlük/alt"_s)));
    QVERIFY(QDir().mkpath(path(u"Başka"_s)));
    QVERIFY(QFile::link(path(u"Sözlük"_s), path(u"bağ"_s)));
    QFile database(path(u"Sözlük/Kavrel.mdb"_s));
    QVERIFY(database.open(QIODevice::WriteOnly));
}

void TestInstanceName::cleanup()
{
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    qputenv("TMPDIR", m_tmp);
    m_dir.reset();
}

void TestInstanceName::sameDatabaseSameName_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("through a link") << u"bağ/Kavrel.mdb"_s;
    QTest::newRow("with dot dot") << u"Sözlük/alt/../Kavrel.mdb"_s;
    QTest::newRow("with dot") << u"Sözlük/./Kavrel.mdb"_s;
    QTest::newRow("doubled slash") << u"Sözlük//Kavrel.mdb"_s;
}

void TestInstanceName::sameDatabaseSameName()
{
    QFETCH(QString, other);
    const QString name =
        InstanceName::serverName(u"/run/user/1000"_s, 1000, path(u"Sözlük/Kavrel.mdb"_s));
    QCOMPARE(InstanceName::serverName(u"/run/user/1000"_s, 1000, path(other)), name);
    QVERIFY(name.startsWith(u"/run/user/1000/kavrel-"_s));
}

void TestInstanceName::otherUserOrDatabaseOtherName_data()
{
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("database");
    QTest::newRow("other user") << 1001u << u"Sözlük/Kavrel.mdb"_s;
    QTest::newRow("root") << 0u << u"Sözlük/Kavrel.mdb"_s;
    QTest::newRow("other folder") << 1000u << u"Başka/Kavrel.mdb"_s;
    QTest::newRow("file not there yet") << 1000u << u"Başka/yok/Kavrel.mdb"_s;
    QTest::newRow("other file name") << 1000u << u"Sözlük/Kavrel2.mdb"_s;
    // The user id and the path are kept apart in what is hashed.
    QTest::newRow("digits moved between user and path") << 100u << u"0Sözlük/Kavrel.mdb"_s;
}

void TestInstanceName::otherUserOrDatabaseOtherName()
{
    QFETCH(uint, user);
    QFETCH(QString, database);
    const QString name =
        InstanceName::serverName(u"/run/user/1000"_s, 1000, path(u"Sözlük/Kavrel.mdb"_s));
    QVERIFY(InstanceName::serverName(u"/run/user/1000"_s, user, path(database)) != name);
}

// A socket's path has room for 107 bytes; the session's runtime folder is short.
void TestInstanceName::nameFitsASocketPath()
{
    const QString folder = u"/run/user/4294967294"_s;
    const QString name =
        InstanceName::serverName(folder, 4294967294u, path(u"Sözlük"_s).repeated(20));
    QVERIFY(name.toLocal8Bit().size() < qsizetype(sizeof(sockaddr_un::sun_path)) - 40);
    QCOMPARE(name.size(), folder.size() + 1 + 7 + 24);
}

void TestInstanceName::runtimeFolderOfTheSession()
{
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadUser |
                                                     QFile::WriteUser | QFile::ExeUser));
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toLocal8Bit());
    QCOMPARE(InstanceName::runtimeFolder(), m_dir->path());
    QVERIFY(InstanceName::forDatabase(path(u"Sözlük/Kavrel.mdb"_s))
                .startsWith(m_dir->path() + u"/kavrel-"_s));
}

void TestInstanceName::runtimeFolderWithoutASession()
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", m_dir->path().toLocal8Bit());
    const QString expected = path(u"kavrel-runtime-%1"_s.arg(getuid()));
    QCOMPARE(InstanceName::runtimeFolder(), expected);
    QCOMPARE(QFile::permissions(expected), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Found again as it was made.
    QCOMPARE(InstanceName::runtimeFolder(), expected);
}

void TestInstanceName::unsafeFallbackFolderIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to the group and others") << u"open"_s;
    QTest::newRow("a link to the user's folder") << u"link"_s;
    QTest::newRow("a file") << u"file"_s;
}

void TestInstanceName::unsafeFallbackFolderIsRefused()
{
    QFETCH(QString, kind);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", m_dir->path().toLocal8Bit());
    const QString folder = path(u"kavrel-runtime-%1"_s.arg(getuid()));
    if (kind == u"open") {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    } else if (kind == u"link") {
        QVERIFY(QFile::setPermissions(path(u"Başka"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(path(u"Başka"_s), folder));
    } else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(InstanceName::runtimeFolder(), QString());
    QCOMPARE(InstanceName::forDatabase(path(u"Sözlük/Kavrel.mdb"_s)), QString());
}

QTEST_GUILESS_MAIN(TestInstanceName)
#include "tst_instancename.moc"

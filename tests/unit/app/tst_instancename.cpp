/*
 * Tests the naming of the program's socket. InstanceName::serverName builds a name from a runtime
 * folder, a user id and a database path; runtimeFolder picks and checks that folder; forDatabase
 * gives a socket path in it, or the folder's problem in place of a path. Each test starts from a
 * fresh temporary tree made in init, holding a database file, a symbolic link to its folder and a
 * second folder. The environment variables that tests change are saved in init and put back in
 * cleanup.
 */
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
    void runtimeFolderOfTheSession_data();
    void runtimeFolderOfTheSession();
    void runtimeFolderWithoutASession();
    void unsafeFolderIsRefusedWithItsReason_data();
    void unsafeFolderIsRefusedWithItsReason();

private:
    // Every path a test uses lies inside its own temporary folder, so runs do not share files.
    QString path(const QString& relative) const { return m_dir->path() + u'/' + relative; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_runtime;
    QByteArray m_tmp;
};

void TestInstanceName::init()
{
    // A new folder for each test function and data row: changed permissions or a link put there do
    // not reach the next row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Saved before any test changes them, so that a test that unsets XDG_RUNTIME_DIR or moves
    // TMPDIR leaves the later tests as they were.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    m_tmp = qgetenv("TMPDIR");
    // mkpath also makes Sözlük as the parent of alt; alt exists so that a path through alt/..
    // names a real folder.
    QVERIFY(QDir().mkpath(path(u"Sözlük/alt"_s)));
    QVERIFY(QDir().mkpath(path(u"Başka"_s)));
    // A second spelling of the same folder, for the row that goes through a link.
    QVERIFY(QFile::link(path(u"Sözlük"_s), path(u"bağ"_s)));
    // An empty file is enough: only its path is used.
    QFile database(path(u"Sözlük/Kavrel.mdb"_s));
    QVERIFY(database.open(QIODevice::WriteOnly));
}

void TestInstanceName::cleanup()
{
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    qputenv("TMPDIR", m_tmp);
    // Removes the whole tree, including the folders whose permissions a test changed.
    m_dir.reset();
}

void TestInstanceName::sameDatabaseSameName_data()
{
    // Each row spells the one database file in another way.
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
    // The name follows the file a path leads to, not how the path is written, so all four
    // spellings must give the first name.
    QCOMPARE(InstanceName::serverName(u"/run/user/1000"_s, 1000, path(other)), name);
    // The name is the folder given, a slash, the "kavrel-" prefix, and then a part that depends on
    // the user and the path.
    QVERIFY(name.startsWith(u"/run/user/1000/kavrel-"_s));
}

void TestInstanceName::otherUserOrDatabaseOtherName_data()
{
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("database");
    QTest::newRow("other user") << 1001u << u"Sözlük/Kavrel.mdb"_s;
    QTest::newRow("root") << 0u << u"Sözlük/Kavrel.mdb"_s;
    QTest::newRow("other folder") << 1000u << u"Başka/Kavrel.mdb"_s;
    // A path through a folder that does not exist still gets a name of its own.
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
    // Each row changes one thing from the first call; only inequality with the first name is
    // checked.
    QVERIFY(InstanceName::serverName(u"/run/user/1000"_s, user, path(database)) != name);
}

// A socket's path has room for 107 bytes; the session's runtime folder is short.
void TestInstanceName::nameFitsASocketPath()
{
    // A ten-digit user id, as long as a 32-bit id gets, in the folder's name as well.
    const QString folder = u"/run/user/4294967294"_s;
    const QString name =
        InstanceName::serverName(folder, 4294967294u, path(u"Sözlük"_s).repeated(20));
    // At least 40 bytes of sun_path stay free, whatever the database path.
    QVERIFY(name.toLocal8Bit().size() < qsizetype(sizeof(sockaddr_un::sun_path)) - 40);
    // Worked: a folder of 20 characters, 1 slash, 7 for "kavrel-", then a fixed 24, so 52 in all,
    // whatever the input.
    QCOMPARE(name.size(), folder.size() + 1 + 7 + 24);
}

void TestInstanceName::runtimeFolderOfTheSession_data()
{
    QTest::addColumn<int>("permissions");
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // Mode 0700.
    QTest::newRow("the user's only") << int(owner.toInt());
    // As some systems make it: nobody else can put a file there all the same.
    QTest::newRow("readable by others") << int(
        (owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther).toInt());
}

void TestInstanceName::runtimeFolderOfTheSession()
{
    QFETCH(int, permissions);
    // The test's temporary folder serves as the session folder.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::Permissions(QFlag(permissions))));
    // The trailing slash must be dropped: the result is compared with the path written without it.
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toLocal8Bit() + '/');
    QCOMPARE(InstanceName::runtimeFolder().path, m_dir->path());
    // An empty problem marks an accepted folder.
    QCOMPARE(InstanceName::runtimeFolder().problem, QString());
    QVERIFY(InstanceName::forDatabase(path(u"Sözlük/Kavrel.mdb"_s))
                .path.startsWith(m_dir->path() + u"/kavrel-"_s));
}

void TestInstanceName::runtimeFolderWithoutASession()
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", m_dir->path().toLocal8Bit());
    // Without a session folder, one is made under TMPDIR and named with the user id; for uid 1000,
    // that is kavrel-runtime-1000.
    const QString expected = path(u"kavrel-runtime-%1"_s.arg(getuid()));
    QCOMPARE(InstanceName::runtimeFolder().path, expected);
    // Made with mode 0700.
    QCOMPARE(QFile::permissions(expected), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Found again as it was made.
    QCOMPARE(InstanceName::runtimeFolder().path, expected);
}

// A folder where another user could put a socket or a lock of theirs, or no folder at all: the
// program runs without a socket, and says why.
void TestInstanceName::unsafeFolderIsRefusedWithItsReason_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each unsafe kind is tried both as the session folder and as the folder made under TMPDIR;
    // "missing" is a session row only, since the folder under TMPDIR is made when it is not there.
    for (const bool session : {true, false}) {
        const char* const where = session ? "XDG_RUNTIME_DIR: " : "without XDG_RUNTIME_DIR: ";
        QTest::addRow("%sopen to others", where)
            << session << u"open"_s << u"%1 klasörüne başkaları da yazabiliyor"_s;
        QTest::addRow("%sopen to the group", where)
            << session << u"group"_s << u"%1 klasörüne başkaları da yazabiliyor"_s;
        QTest::addRow("%sanother user's", where)
            << session << u"other user"_s << u"%1 klasörü başka bir kullanıcının"_s;
        QTest::addRow("%sa link to the user's folder", where)
            << session << u"link"_s << u"%1 bir klasör değil, bir bağ"_s;
        QTest::addRow("%sa file", where) << session << u"file"_s << u"%1 bir klasör değil"_s;
    }
    QTest::newRow("XDG_RUNTIME_DIR: missing") << true << u"missing"_s << u"%1 klasörü yok"_s;
}

void TestInstanceName::unsafeFolderIsRefusedWithItsReason()
{
    QFETCH(bool, session);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // The path runtimeFolder will look at: the session folder named by XDG_RUNTIME_DIR, or the one
    // it would make under TMPDIR.
    const QString folder = session ? path(u"oturum"_s) : path(u"kavrel-runtime-%1"_s.arg(getuid()));
    if (session)
        qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    else
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", m_dir->path().toLocal8Bit());
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // These three kinds need a real folder that differs from a good one only in its mode or owner.
    if (kind == u"open" || kind == u"group" || kind == u"other user") {
        QVERIFY(QDir().mkdir(folder));
        QFile::Permissions permissions = owner;
        if (kind == u"open")
            permissions |= QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        if (kind == u"group")
            permissions |= QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(folder, permissions));
        // Giving a folder away works only with privilege; without it, the row is skipped rather
        // than failed.
        if (kind == u"other user" &&
            ::chown(QFile::encodeName(folder).constData(), getuid() + 1, getgid()) != 0)
            QSKIP("only the superuser can give a folder to another user");
    } else if (kind == u"link") {
        // The link's target is owner-only, so that being a link is the one thing wrong with it.
        QVERIFY(QFile::setPermissions(path(u"Başka"_s), owner));
        QVERIFY(QFile::link(path(u"Başka"_s), folder));
    } else if (kind == u"file") {
        // An empty file stands at the folder's path; the "missing" row makes nothing.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A refused folder gives no path, and a problem text with the folder's path put in place of
    // %1.
    const InstanceName::Location refused = InstanceName::runtimeFolder();
    QCOMPARE(refused.path, QString());
    QCOMPARE(refused.problem, reason.arg(folder));
    // forDatabase passes the same refusal on and gives no socket path.
    const InstanceName::Location socket = InstanceName::forDatabase(path(u"Sözlük/Kavrel.mdb"_s));
    QCOMPARE(socket.path, QString());
    QCOMPARE(socket.problem, refused.problem);
}

QTEST_GUILESS_MAIN(TestInstanceName)
#include "tst_instancename.moc"

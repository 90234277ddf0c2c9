// The engine with a cache of derived data: a new connection starts from what an earlier one
// derived, finds the same rows as a connection without the cache, and never serves a result of a
// file that has changed since: by stock sqlite3, by another connection, by a file put at the path
// with the same size, modification time and header counters. A cache file of another table or
// format, or with a damaged header or misshapen arrays, counts as absent; one whose arrays hold
// damaged or forged numbers gives wrong rows at worst, never a read outside them, and one cut
// short while it is mapped ends no process. Whatever is planted
// where the cache keeps its files, nothing but the cache's own files is written or removed.

#include "data/CacheKey.h"
#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DerivedCache.h"
#include "data/DerivedFile.h"
#include "data/DerivedSections.h"
#include "data/DescriptionIndex.h"
#include "data/EngineError.h"
#include "data/FileIdentity.h"
#include "data/HeadwordIndex.h"
#include "data/LikePattern.h"
#include "data/Sqlite.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SocketFile.h"
#include "tests/support/Sqlite3Shell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kOther = QStringLiteral("t_kavrel_ingilizce_turkce");

// Counts the descriptions of the fixture read for the search inside them (not the documents that
// the connection tries the reader on); reads each as it is stored.
std::atomic<int> g_descriptionReads = 0;

bool countingText(std::string_view stored, std::u16string&)
{
    if (stored.starts_with("a ") || stored.starts_with("the ") ||
        stored == "something to write with" || stored == "linden")
        ++g_descriptionReads;
    return false;
}

QueryRequest request(const QStringList& headword, const QStringList& description,
                     QueryRequest::Order order = QueryRequest::Order::HeadwordAscending,
                     const QString& table = kTable)
{
    return {{table}, headword, description, order};
}

// The rows of a request as "id headword: description", in the result's order; inside a
// transaction of the caller's, as kavrel-ara reads them, or each read in its own.
QStringList rows(DbConnection& connection, const QueryRequest& request, bool callersRead = false)
{
    std::optional<SqliteTransaction> read;
    if (callersRead) {
        read.emplace(connection.database());
        connection.database().exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    DbQuery query(&connection);
    query.open(request);
    QStringList found;
    for (int row = 0; row < query.recordCount(); ++row) {
        query.moveTo(row);
        found.append(query.fieldText(QStringLiteral("id")) + QLatin1Char(' ') +
                     query.fieldText(QStringLiteral("f_kelime")) + QStringLiteral(": ") +
                     query.fieldText(QStringLiteral("f_aciklama")));
    }
    return found;
}

struct Connection {
    Connection(const QString& path, const QString& cacheFolder, bool readOnly = false)
    {
        connection.setPath(path);
        connection.setReadOnly(readOnly);
        connection.setCacheFolder(cacheFolder);
        connection.open();
        connection.setDescriptionText(countingText);
    }
    DbConnection connection;
};

// The rows as a connection without a cache finds them: the reference. Read-only, so that it leaves
// the file as it was.
QStringList reference(const QString& path, const QueryRequest& request)
{
    Connection plain(path, QString(), true);
    return rows(plain.connection, request);
}

// The requests that derive everything: the headword index and the folded descriptions.
const QList<QueryRequest>& everyKind()
{
    static const QList<QueryRequest> requests{
        request({QStringLiteral("ki%")}, {}),
        request({QStringLiteral("%ta%")}, {}, QueryRequest::Order::HeadwordDescending),
        request({QStringLiteral("k%")}, {QStringLiteral("%book%")}),
        request({}, {QStringLiteral("%write%")}, QueryRequest::Order::None),
        request({}, {}),
        request({QStringLiteral("%")}, {}, QueryRequest::Order::HeadwordAscending, kOther),
    };
    return requests;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

std::uint64_t inodeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

bool copyModificationTime(const QString& from, const QString& to)
{
    struct stat status;
    if (::stat(QFile::encodeName(from).constData(), &status) != 0)
        return false;
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) == 0;
}

bool sameModificationTime(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_mtim.tv_sec == second.st_mtim.tv_sec &&
           first.st_mtim.tv_nsec == second.st_mtim.tv_nsec;
}

// How the test puts another file at the database's path.
enum class Swap { None, Renamed, InPlace };

// How much of a file that the process maps is in its resident memory, in kB; nothing when the
// process does not map it.
std::optional<qint64> residentKilobytes(const QString& mapped)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(QFileInfo(mapped).canonicalFilePath());
    std::optional<qint64> kilobytes;
    bool inFile = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0).contains('-') && !fields.value(0).endsWith(':'))
            inFile = fields.size() >= 6 && fields.at(5) == name;
        else if (inFile && fields.value(0) == "Rss:")
            kilobytes = kilobytes.value_or(0) + fields.value(1).toLongLong();
    }
    return kilobytes;
}

// Reads every text and every order of a headword index, and of the folded descriptions when
// given, and matches patterns of every kind: the ranks that they give, which all lie below the
// index's size whatever its file holds. `read` counts the bytes of text read.
std::vector<std::uint32_t> ranksReadThrough(const HeadwordIndex& headwords,
                                            const DescriptionIndex* descriptions, std::size_t& read)
{
    std::vector<std::uint32_t> ranks;
    for (const char* pattern : {"%", "k%", "ki%", "%ta%", "_a%", "%a_"}) {
        const LikePattern like = LikePattern::fromFolded(pattern);
        for (const std::uint32_t rank : headwords.matches(like))
            ranks.push_back(rank);
        for (const std::uint32_t rank : headwords.matches(like, {3, 150}))
            ranks.push_back(rank);
        if (descriptions) {
            for (const std::uint32_t rank : descriptions->matches({like}))
                ranks.push_back(rank);
        }
        const auto [begin, end] = headwords.withPrefix(like.literal);
        if (begin > end)
            ranks.push_back(headwords.size());
    }
    read = 0;
    for (std::uint32_t rank = 0; rank < headwords.size(); ++rank) {
        ranks.push_back(std::uint32_t(headwords.rankOf(headwords.rowid(rank))));
        read += std::size_t(headwords.headword(rank).size()) + headwords.folded(rank).size();
    }
    return ranks;
}

// Another user, for files and folders that are not the user's own: root can give them away.
constexpr uid_t kOtherUser = 65534;

// Sets a file's or a link's own modification time to two hours ago: older than anything that the
// cache's clean-up leaves.
bool makeOld(const QString& path)
{
    const struct timespec old {
        std::time(nullptr) - 2 * 3600, 0
    };
    const struct timespec times[2] = {old, old};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

bool writeOld(const QString& path, const QByteArray& bytes)
{
    return writeAll(path, bytes, QIODevice::WriteOnly) && makeOld(path);
}

bool linkOld(const QString& target, const QString& path)
{
    return QFile::link(target, path) && makeOld(path);
}

// What a folder holds, down its subfolders but not through links: each entry's type, mode and
// owner, and a file's modification time and bytes or a link's target. Equal when nothing in it
// has been written, removed or replaced.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray entry("missing");
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
            entry = QByteArray::number(status.st_mode, 8) + ' ' +
                    QByteArray::number(status.st_uid) + ' ';
            if (!S_ISDIR(status.st_mode))
                entry += QByteArray::number(qint64(status.st_mtim.tv_sec)) + ' ';
            if (S_ISLNK(status.st_mode))
                entry += QFile::encodeName(QFile::symLinkTarget(path));
            else if (S_ISREG(status.st_mode))
                entry += readAll(path);
        }
        entries.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return entries;
}

// The names whose entries differ between two snapshots, but for those that `allowed` accepts.
QStringList changed(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after,
                    const std::function<bool(const QString&)>& allowed)
{
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    QStringList found;
    for (const QString& name : names) {
        if (before.value(name, "absent") != after.value(name, "absent") && !allowed(name))
            found.append(name + QStringLiteral(": ") +
                         QString::fromUtf8(before.value(name, "absent").left(40)) +
                         QStringLiteral(" -> ") +
                         QString::fromUtf8(after.value(name, "absent").left(40)));
    }
    return found;
}

// Files of the user outside the cache, older than the clean-up's limit: some named as the cache
// names its own files, and a folder named as the cache's folder with files in it.
void plantUsersFiles(const QString& folder)
{
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/derived")));
    for (const QString& at : {folder, folder + QStringLiteral("/derived")}) {
        QVERIFY(writeOld(at + QStringLiteral("/secret"), "the user's secret, not derived data\n"));
        QVERIFY(QFile::setPermissions(at + QStringLiteral("/secret"),
                                      QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(writeOld(at + QStringLiteral("/notes.txt"), "notes of the user\n"));
        QVERIFY(writeOld(at + QStringLiteral("/old.derived"), "ends as derived data does\n"));
        QVERIFY(writeOld(at + QStringLiteral("/0123456789abcdef0123456789abcdef.derived.Ab12Cd"),
                         "named as a temporary file of the cache\n"));
    }
}

// Entries in the cache folder that the cache did not make, older than the clean-up's limit: a
// file of another name, links named as its files are (to the user's files elsewhere), a folder,
// a FIFO and, where the test may give files away, a file of another user named as its files are.
void plantOthersEntries(const QString& folder, const QString& usersFiles)
{
    QVERIFY(writeOld(folder + QStringLiteral("/notes.txt"), "not derived data\n"));
    QVERIFY(linkOld(usersFiles + QStringLiteral("/secret"),
                    folder + QStringLiteral("/00000000000000000000000000000000.derived.Ab12Cd")));
    QVERIFY(linkOld(usersFiles + QStringLiteral("/notes.txt"),
                    folder + QStringLiteral("/11111111111111111111111111111111.derived")));
    const QString subfolder = folder + QStringLiteral("/22222222222222222222222222222222.derived");
    QVERIFY(QDir().mkpath(subfolder));
    QVERIFY(writeOld(subfolder + QStringLiteral("/inside"), "in a folder\n"));
    QVERIFY(makeOld(subfolder));
    const QString fifo =
        folder + QStringLiteral("/33333333333333333333333333333333.derived.Cd34Ef");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(makeOld(fifo));
    if (::geteuid() != 0)
        return;
    const QString others =
        folder + QStringLiteral("/44444444444444444444444444444444.derived.Ef56Gh");
    QVERIFY(writeOld(others, "another user's\n"));
    QVERIFY(::lchown(QFile::encodeName(others).constData(), kOtherUser, kOtherUser) == 0);
}

// The sections of a cache file as numbers, and back.
std::vector<std::uint32_t> numbers(const std::string& bytes)
{
    std::vector<std::uint32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

std::string bytesOf(const std::vector<std::uint32_t>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

// How a test shuffles an array of the cache file.
enum class Shuffle { Reversed, EndsSwapped, RanksRenumbered };

// How a test plants links and folders that others may write where the cache keeps its files.
enum class Plant {
    FileLink,
    FolderLink,
    ParentLink,
    FolderGroupWritable,
    FolderWritableByAll,
    ParentWritableByAll,
    FolderOfOther,
    ParentOfOther,
    OthersEntries,
};

} // namespace

class TestDerivedCache : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<FixtureDatabase>(QStringLiteral("db"));
        m_fixture->createTable(kTable);
        m_fixture->createTable(kOther);
        const QList<std::pair<QString, QString>> entries{
            {QStringLiteral("kitap"), QStringLiteral("a book to read")},
            {QStringLiteral("Kitap"), QStringLiteral("the Book")},
            {QStringLiteral("kitapçı"), QStringLiteral("a seller of books")},
            {QStringLiteral("kalem"), QStringLiteral("something to write with")},
            {QStringLiteral("ıhlamur"), QStringLiteral("linden")},
            {QStringLiteral("İstanbul"), QStringLiteral("a city")},
            {QStringLiteral("kilit"), QStringLiteral("a lock")},
            {QStringLiteral("kıta"), QStringLiteral("a continent, written large")},
            {QStringLiteral("çatal"), QStringLiteral("a fork")},
            {QStringLiteral("şato"), QStringLiteral("a castle")},
        };
        m_fixture->exec(QStringLiteral("BEGIN"));
        for (int round = 0; round < 20; ++round) {
            for (const auto& [headword, description] : entries)
                m_fixture->insert(
                    kTable,
                    {round == 0 ? headword : headword + QString::number(round), description});
        }
        m_fixture->exec(QStringLiteral("COMMIT"));
        m_fixture->insertWords(kOther, {QStringLiteral("book"), QStringLiteral("pen")});
        m_cacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_cacheDir->isValid());
        m_cache = m_cacheDir->filePath(QStringLiteral("derived"));
    }
    void cleanup()
    {
        m_fixture.reset();
        m_cacheDir.reset();
    }

    // A second connection reads what the first one derived: the cache file is not written
    // again, no description is read again, and the rows are those found without the cache.
    void laterConnectionStartsFromCache_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("callersRead");
        QTest::newRow("read-write") << false << false;
        QTest::newRow("read-only") << true << false;
        // As kavrel-ara searches: the search and every row inside one read of its own.
        QTest::newRow("read-only, inside the caller's read") << true << true;
    }
    void laterConnectionStartsFromCache()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, callersRead);
        QList<QStringList> first;
        {
            Connection connection(path(), m_cache, readOnly);
            for (const QueryRequest& request : everyKind())
                first.append(rows(connection.connection, request, callersRead));
        }
        const QString file = cacheFile(kTable);
        QVERIFY(QFile::exists(file));
        const std::uint64_t inode = inodeOf(file);

        QList<QStringList> expected;
        for (const QueryRequest& request : everyKind())
            expected.append(reference(path(), request));
        QCOMPARE(first, expected);
        Connection later(path(), m_cache, readOnly);
        g_descriptionReads = 0;
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(later.connection, everyKind().at(i), callersRead), expected.at(i));
        QCOMPARE(g_descriptionReads.load(), 0);
        QCOMPARE(inodeOf(file), inode);
    }

    // The key of derived data is taken inside a read transaction, whose shared lock keeps other
    // programs from committing until the data is read or written: taking the key, alone or for a
    // search, keeps the lock.
    void keyKeepsTheReadLock_data()
    {
        QTest::addColumn<int>("search");
        QTest::newRow("the key alone") << -1;
        QTest::newRow("a search's headword index") << 0;
        QTest::newRow("a search's folded descriptions") << 2;
    }
    void keyKeepsTheReadLock()
    {
        QFETCH(int, search);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('yeni')").arg(kTable);
        Connection connection(path(), m_cache, true);
        SqliteDb& db = connection.connection.database();
        {
            SqliteTransaction read(db);
            db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            QVERIFY(runSqlite3(path(), insert).contains(QStringLiteral("database is locked")));
            if (search < 0) {
                const std::optional<FileIdentity> opened = FileIdentity::of(path());
                QVERIFY(opened);
                QVERIFY(!CacheKey::ofFile(db, path(), *opened, kTable).isEmpty());
            } else {
                rows(connection.connection, everyKind().at(search));
            }
            QVERIFY(runSqlite3(path(), insert).contains(QStringLiteral("database is locked")));
        }
        QCOMPARE(runSqlite3(path(), insert), QString());
        if (search >= 0)
            QVERIFY(QFile::exists(cacheFile(kTable)));
    }

    // The installed database: the file and its folder read-only, the cache elsewhere.
    void readOnlyFolder()
    {
        FilePermissionsEnforced permissions;
        QVERIFY(permissions.ok());
        const auto readOnly =
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(QFile::setPermissions(m_fixture->folder(), readOnly));
        const QueryRequest search = request({QStringLiteral("ki%")}, {QStringLiteral("%book%")});
        QStringList first;
        {
            Connection connection(path(), m_cache, true);
            first = rows(connection.connection, search);
        }
        QVERIFY(QFile::exists(cacheFile(kTable)));
        Connection later(path(), m_cache, true);
        g_descriptionReads = 0;
        QCOMPARE(rows(later.connection, search), first);
        QCOMPARE(g_descriptionReads.load(), 0);
        QVERIFY(QFile::setPermissions(m_fixture->folder(), readOnly | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
    }

    // A cache folder that cannot be written keeps nothing, and the search works as without it.
    void unwritableCacheFolder()
    {
        FilePermissionsEnforced permissions;
        QVERIFY(permissions.ok());
        QVERIFY(QDir().mkpath(m_cache));
        QVERIFY(QFile::setPermissions(m_cache, QFile::ReadOwner | QFile::ExeOwner));
        for (const QueryRequest& request : everyKind()) {
            Connection connection(path(), m_cache);
            QCOMPARE(rows(connection.connection, request), reference(path(), request));
        }
        QVERIFY2(QDir(m_cache).isEmpty(),
                 qPrintable(QDir(m_cache)
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                .join(u' ')));
        QVERIFY(
            QFile::setPermissions(m_cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A file in write-ahead-log mode keeps its commits out of the header: it is not cached.
    // A file in write-ahead-log mode leaves its header as it was at every commit: its derived data
    // is kept across processes only by the tables' stamps, which a read-only connection on a file
    // without them cannot give. Kept or not, a commit to the log is seen.
    void writeAheadLog_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only, no stamps") << true;
        QTest::newRow("read-write, stamps") << false;
    }
    void writeAheadLog()
    {
        QFETCH(bool, readOnly);
        m_fixture.reset(new FixtureDatabase(QStringLiteral("wal")));
        m_fixture->createTable(kTable);
        m_fixture->insertWords(kTable, {QStringLiteral("kitap"), QStringLiteral("kalem")});
        QCOMPARE(runSqlite3(path(), QStringLiteral("PRAGMA journal_mode=WAL;")), QString());
        const QueryRequest search = request({QStringLiteral("k%")}, {});
        Connection connection(path(), m_cache, readOnly);
        QCOMPARE(rows(connection.connection, search), reference(path(), search));
        QCOMPARE(QFile::exists(cacheFile(kTable)), !readOnly);
        QCOMPARE(runSqlite3(path(),
                            QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuş')").arg(kTable)),
                 QString());
        QCOMPARE(rows(connection.connection, search).size(), 3);
        Connection later(path(), m_cache, readOnly);
        QCOMPARE(rows(later.connection, search), reference(path(), search));
    }

    // Changes by other programs, seen by a connection that stays open across them and by a new
    // one: neither serves the rows of before.
    void outsideChange_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("swap");
        QTest::addColumn<bool>("keptOpen");
        const QList<std::pair<const char*, QString>> changes{
            {"sqlite3 insert",
             QStringLiteral("INSERT INTO %1 (f_kelime, f_aciklama) VALUES ('kitaplık', "
                            "'a shelf of books')")},
            {"sqlite3 headword updated in place",
             QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = 'kitap'")},
            {"sqlite3 description updated",
             QStringLiteral("UPDATE %1 SET f_aciklama = 'a pen' WHERE f_kelime = 'kalem'")},
            {"sqlite3 delete", QStringLiteral("DELETE FROM %1 WHERE f_kelime LIKE 'kit%'")},
        };
        for (const bool keptOpen : {false, true}) {
            for (const auto& [name, sql] : changes)
                QTest::addRow("%s, %s", name, keptOpen ? "kept open" : "reopened")
                    << sql.arg(kTable) << int(Swap::None) << keptOpen;
            QTest::addRow("engine's connection, %s", keptOpen ? "kept open" : "reopened")
                << QString() << int(Swap::None) << keptOpen;
        }
        // Another file with the same size, modification time and header counters.
        const QString inPlace =
            QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = 'kitap'").arg(kTable);
        QTest::newRow("file renamed over the path, reopened")
            << inPlace << int(Swap::Renamed) << false;
        QTest::newRow("file renamed over the path, kept open")
            << inPlace << int(Swap::Renamed) << true;
        QTest::newRow("file written in place, reopened") << inPlace << int(Swap::InPlace) << false;
        QTest::newRow("file written in place, kept open") << inPlace << int(Swap::InPlace) << true;
    }
    void outsideChange()
    {
        QFETCH(QString, sql);
        QFETCH(int, swap);
        QFETCH(bool, keptOpen);
        QList<QStringList> before;
        std::unique_ptr<Connection> open = searchEveryKind(before, keptOpen);

        if (Swap(swap) == Swap::None) {
            if (sql.isEmpty()) {
                SqliteDb other(path(), SqliteDb::Access::ReadWrite);
                other.exec(QStringLiteral("UPDATE %1 SET f_kelime = 'zitap' WHERE f_kelime = "
                                          "'kitap'")
                               .arg(kTable));
            } else {
                QCOMPARE(runSqlite3(path(), sql), QString());
            }
        } else {
            putOtherFile(sql, Swap(swap));
        }

        expectChangeSeen(open.get(), before);
    }

    // Entries added by kavrel-import, another process writing through this engine.
    void importedEntriesAreSeen_data()
    {
        QTest::addColumn<bool>("keptOpen");
        QTest::newRow("kept open") << true;
        QTest::newRow("reopened") << false;
    }
    void importedEntriesAreSeen()
    {
        QFETCH(bool, keptOpen);
        QList<QStringList> before;
        std::unique_ptr<Connection> open = searchEveryKind(before, keptOpen);

        const QString source = m_fixture->folder() + QStringLiteral("entries.txt");
        QVERIFY(writeAll(source, "kitaplık\ta shelf of books\nkitapsız\twithout a book\n",
                         QIODevice::WriteOnly));
        QProcess importer;
        importer.start(QStringLiteral(KAVREL_IMPORT_BIN),
                       {QStringLiteral("--veritabani"), path(), QStringLiteral("--sozluk"),
                        QStringLiteral("Türkçe - İngilizce"), source});
        QVERIFY(importer.waitForFinished(60000));
        QVERIFY2(importer.exitStatus() == QProcess::NormalExit && importer.exitCode() == 0,
                 importer.readAllStandardError().constData());
        expectChangeSeen(open.get(), before);
    }

    // Damaged, cut, foreign or oversized cache files: the rows are those found without a cache,
    // and the file is written anew. A byte flipped in a section rather than the header is not
    // looked for: the searches stay harmless.
    void hostileCacheFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<qsizetype>("at");
        QTest::newRow("empty") << QStringLiteral("truncate") << qsizetype(0);
        for (const qsizetype at : {7, 30, 200, 2000, 5000, -1})
            QTest::addRow("truncated at %lld", qlonglong(at)) << QStringLiteral("truncate") << at;
        for (const qsizetype at : {3, 9, 17, 40, 120, 300, 1500, 4000, -1, -600})
            QTest::addRow("byte flipped at %lld", qlonglong(at)) << QStringLiteral("flip") << at;
        QTest::newRow("another table's") << QStringLiteral("other table") << qsizetype(0);
        QTest::newRow("another format version") << QStringLiteral("version") << qsizetype(0);
        QTest::newRow("huge key size") << QStringLiteral("key size") << qsizetype(0);
        QTest::newRow("huge section count") << QStringLiteral("section count") << qsizetype(0);
        QTest::newRow("a directory") << QStringLiteral("directory") << qsizetype(0);
        // Opening a FIFO to read waits for a writer: the search would never answer.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << qsizetype(0);
        QTest::newRow("a socket") << QStringLiteral("socket") << qsizetype(0);
    }
    void hostileCacheFile()
    {
        QFETCH(QString, damage);
        QFETCH(qsizetype, at);
        {
            Connection connection(path(), m_cache);
            for (const QueryRequest& request : everyKind())
                rows(connection.connection, request);
        }
        const QString file = cacheFile(kTable);
        QByteArray bytes = readAll(file);
        QVERIFY(bytes.size() > 5000);
        const qsizetype where = at < 0 ? bytes.size() + at : at;
        const qsizetype header = headerBytes(bytes);
        if (damage == QLatin1String("truncate")) {
            bytes.truncate(where);
        } else if (damage == QLatin1String("flip")) {
            bytes[where] = char(bytes[where] ^ 0x01);
        } else if (damage == QLatin1String("other table")) {
            bytes = readAll(cacheFile(kOther));
            QVERIFY(!bytes.isEmpty());
        } else if (damage == QLatin1String("version")) {
            bytes[8] = char(bytes[8] + 1);
        } else if (damage == QLatin1String("key size")) {
            const std::uint64_t huge = std::uint64_t(1) << 62;
            std::memcpy(bytes.data() + 16, &huge, sizeof huge);
        } else if (damage == QLatin1String("section count")) {
            const std::uint32_t huge = 0xFFFFFFF0u;
            std::memcpy(bytes.data() + 12, &huge, sizeof huge);
        }
        QVERIFY(QFile::remove(file));
        const bool special = damage == QLatin1String("directory") ||
                             damage == QLatin1String("fifo") || damage == QLatin1String("socket");
        if (damage == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(file));
        else if (damage == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        else if (damage == QLatin1String("socket"))
            QVERIFY(bindSocketFile(file));
        else
            QVERIFY(writeAll(file, bytes, QIODevice::WriteOnly));

        Connection later(path(), m_cache);
        // A byte of a section is taken as it is: harmless, but not refused.
        if (damage == QLatin1String("flip") && where >= header) {
            expectHarmless(later);
            return;
        }
        for (const QueryRequest& request : everyKind())
            QCOMPARE(rows(later.connection, request), reference(path(), request));
        // Written anew, but where a flipped byte is padding that no reader looks at; a FIFO or a
        // socket is replaced by the file.
        if (damage == QLatin1String("fifo") || damage == QLatin1String("socket"))
            QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        else if (!special && damage != QLatin1String("flip"))
            QVERIFY(readAll(file) != bytes);
    }

    // Files whose arrays have the right sizes but hold numbers that do not fit together, as only
    // a forger or a damage makes them: taken on trust, they give wrong rows at worst, never a read
    // outside the arrays (which the address sanitizer would end the test at).
    void forgedCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        // A position among the section's numbers, or -1: the first zero byte, the end of a text.
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<quint32>("value");
        using namespace DerivedSections;
        QTest::newRow("rank past the end") << quint32(EntryOfRank) << qsizetype(0) << 100000u;
        QTest::newRow("last rank past the end") << quint32(EntryOfRank) << qsizetype(199) << 200u;
        QTest::newRow("rank twice") << quint32(EntryOfRank) << qsizetype(1) << 0u;
        QTest::newRow("entry's rank past the end") << quint32(RankOfEntry) << qsizetype(3) << 999u;
        QTest::newRow("last entry's rank at the end")
            << quint32(RankOfEntry) << qsizetype(199) << 200u;
        QTest::newRow("prefix order past the end") << quint32(ByFolded) << qsizetype(5) << 201u;
        QTest::newRow("prefix order far past the end")
            << quint32(ByFolded) << qsizetype(199) << 0xFFFFFFFFu;
        QTest::newRow("text start backwards") << quint32(TextStarts) << qsizetype(4) << 0u;
        QTest::newRow("text start past the end") << quint32(TextStarts) << qsizetype(7) << 1000000u;
        QTest::newRow("folded start backwards") << quint32(FoldedStarts) << qsizetype(9) << 1u;
        QTest::newRow("folded start past the end")
            << quint32(FoldedStarts) << qsizetype(199) << 0xFFFFFFF0u;
        QTest::newRow("folded text unterminated") << quint32(Folded) << qsizetype(-1) << 0x61u;
        QTest::newRow("description rank past the end")
            << quint32(DescriptionRanks) << qsizetype(2) << 200u;
        QTest::newRow("description start past the end")
            << quint32(DescriptionStarts) << qsizetype(3) << 0x7FFFFFFFu;
        QTest::newRow("description start backwards")
            << quint32(DescriptionStarts) << qsizetype(150) << 1u;
        QTest::newRow("description text unterminated")
            << quint32(DescriptionTexts) << qsizetype(-1) << 0x62u;
    }
    void forgedCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(qsizetype, at);
        QFETCH(quint32, value);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::string& bytes = sections[section];
                const std::string stored = bytes;
                if (at < 0) {
                    const std::size_t zero = bytes.find('\0');
                    QVERIFY(zero != std::string::npos);
                    bytes[zero] = char(value);
                } else {
                    QVERIFY(std::size_t(at + 1) * 4 <= bytes.size());
                    std::memcpy(bytes.data() + at * 4, &value, 4);
                }
                QVERIFY(bytes != stored);
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        expectHarmless(later);
    }

    // Files whose arrays do not have the shape of an index: a size that does not fit the others,
    // a table of starts that does not begin at zero or end at its text's end. Refused: the rows
    // are those found without a cache, and the file is written anew.
    void misshapenCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        // What is changed: the last number dropped, a number added, the first or the last set.
        QTest::addColumn<QString>("change");
        using namespace DerivedSections;
        const QList<std::pair<const char*, quint32>> arrays{
            {"rank to entry", EntryOfRank},
            {"entry to rank", RankOfEntry},
            {"prefix order", ByFolded},
            {"text starts", TextStarts},
            {"folded starts", FoldedStarts},
            {"description starts", DescriptionStarts},
            {"description ranks", DescriptionRanks}};
        for (const auto& [name, section] : arrays) {
            QTest::addRow("%s one short", name) << section << QStringLiteral("drop");
            QTest::addRow("%s one more", name) << section << QStringLiteral("add");
        }
        for (const auto& [name, section] :
             {std::pair{"text starts", TextStarts}, std::pair{"folded starts", FoldedStarts},
              std::pair{"description starts", DescriptionStarts}}) {
            QTest::addRow("%s not from zero", name) << quint32(section) << QStringLiteral("first");
            QTest::addRow("%s not to the end", name) << quint32(section) << QStringLiteral("last");
        }
    }
    void misshapenCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(QString, change);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::vector<std::uint32_t> values = numbers(sections[section]);
                QVERIFY(values.size() > 2);
                if (change == QLatin1String("drop"))
                    values.pop_back();
                else if (change == QLatin1String("add"))
                    values.push_back(0);
                else if (change == QLatin1String("first"))
                    values.front() = 1;
                else
                    --values.back();
                sections[section] = bytesOf(values);
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        for (const QueryRequest& request : everyKind())
            QCOMPARE(rows(later.connection, request), reference(path(), request));
        QVERIFY(readAll(cacheFile(kTable)) != forged);
    }

    // Files whose tables of order are shuffled, as only a forger makes them: the ranks out of
    // alphabetical order, the order for prefixes not by folded text, the tables of where texts
    // begin not in order, the descriptions of one row given to another. Taken on trust: wrong
    // rows at worst, never a read outside the arrays.
    void shuffledCacheFile_data()
    {
        QTest::addColumn<quint32>("section");
        QTest::addColumn<int>("shuffle");
        using namespace DerivedSections;
        const QList<std::pair<const char*, quint32>> arrays{
            {"rank to entry", EntryOfRank},
            {"entry to rank", RankOfEntry},
            {"prefix order", ByFolded},
            {"text starts", TextStarts},
            {"folded starts", FoldedStarts},
            {"description starts", DescriptionStarts},
            {"description ranks", DescriptionRanks},
        };
        for (const auto& [name, section] : arrays) {
            QTest::addRow("%s reversed", name) << section << int(Shuffle::Reversed);
            QTest::addRow("%s, ends swapped", name) << section << int(Shuffle::EndsSwapped);
        }
        QTest::newRow("ranks renumbered in both tables")
            << quint32(EntryOfRank) << int(Shuffle::RanksRenumbered);
    }
    void shuffledCacheFile()
    {
        QFETCH(quint32, section);
        QFETCH(int, shuffle);
        const QByteArray forged =
            forgeCacheFile([&](std::map<std::uint32_t, std::string>& sections) {
                QVERIFY(sections.count(section));
                std::vector<std::uint32_t> values = numbers(sections[section]);
                QVERIFY(values.size() > 2);
                switch (Shuffle(shuffle)) {
                case Shuffle::Reversed:
                    std::reverse(values.begin(), values.end());
                    break;
                case Shuffle::EndsSwapped:
                    std::swap(values.front(), values.back());
                    break;
                case Shuffle::RanksRenumbered: {
                    // The first and the last rank trade entries, in both tables.
                    std::vector<std::uint32_t> rankOf =
                        numbers(sections[DerivedSections::RankOfEntry]);
                    std::swap(rankOf[values.front()], rankOf[values.back()]);
                    std::swap(values.front(), values.back());
                    sections[DerivedSections::RankOfEntry] = bytesOf(rankOf);
                    break;
                }
                }
                const std::string shuffled = bytesOf(values);
                QVERIFY(shuffled != sections[section]);
                sections[section] = shuffled;
            });
        QVERIFY(!forged.isEmpty());

        Connection later(path(), m_cache);
        expectHarmless(later);
    }

    // Links and folders that others may write, planted where the cache keeps its files, beside
    // files of the user elsewhere that are older than the clean-up's limit: the searches answer,
    // nothing outside the cache folder is written or removed, and in it nothing but its own files.
    // A cache folder that is a link, or that is not the user's alone, is not used at all.
    void hostileCacheFolder_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a link at the file's path") << int(Plant::FileLink) << false;
        QTest::newRow("the cache folder a link") << int(Plant::FolderLink) << true;
        QTest::newRow("its parent a link") << int(Plant::ParentLink) << true;
        QTest::newRow("the cache folder writable by its group")
            << int(Plant::FolderGroupWritable) << true;
        QTest::newRow("the cache folder writable by all, sticky")
            << int(Plant::FolderWritableByAll) << true;
        QTest::newRow("its parent writable by all") << int(Plant::ParentWritableByAll) << true;
        QTest::newRow("the cache folder another user's") << int(Plant::FolderOfOther) << true;
        QTest::newRow("its parent another user's") << int(Plant::ParentOfOther) << true;
        QTest::newRow("others' entries in the cache folder") << int(Plant::OthersEntries) << false;
    }
    void hostileCacheFolder()
    {
        QFETCH(int, plant);
        QFETCH(bool, refused);
        if ((Plant(plant) == Plant::FolderOfOther || Plant(plant) == Plant::ParentOfOther) &&
            ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        const QString home = m_cacheDir->path();
        const QString parent = home + QStringLiteral("/kavrel");
        const QString folder = parent + QStringLiteral("/derived");
        QTemporaryDir usersFiles;
        QVERIFY(usersFiles.isValid());
        plantUsersFiles(usersFiles.path());
        if (QTest::currentTestFailed())
            return;
        const auto setMode = [](const QString& at, mode_t mode) {
            return ::chmod(QFile::encodeName(at).constData(), mode) == 0;
        };
        const auto giveAway = [](const QString& at) {
            return ::chown(QFile::encodeName(at).constData(), kOtherUser, kOtherUser) == 0;
        };
        switch (Plant(plant)) {
        case Plant::FolderLink:
            QVERIFY(QDir().mkpath(parent));
            QVERIFY(QFile::link(usersFiles.path(), folder));
            break;
        case Plant::ParentLink:
            QVERIFY(QFile::link(usersFiles.path(), parent));
            break;
        default:
            QVERIFY(QDir().mkpath(folder));
            plantOthersEntries(folder, usersFiles.path());
            break;
        }
        switch (Plant(plant)) {
        case Plant::FileLink:
            QVERIFY(QFile::link(usersFiles.filePath(QStringLiteral("secret")),
                                DerivedCache(folder).fileFor(path(), kTable)));
            QVERIFY(QFile::link(usersFiles.filePath(QStringLiteral("notes.txt")),
                                DerivedCache(folder).fileFor(path(), kOther)));
            break;
        case Plant::FolderGroupWritable:
            QVERIFY(setMode(folder, 0770));
            break;
        case Plant::FolderWritableByAll:
            QVERIFY(setMode(folder, 01777));
            break;
        case Plant::ParentWritableByAll:
            QVERIFY(setMode(parent, 0777));
            break;
        case Plant::FolderOfOther:
            QVERIFY(giveAway(folder));
            break;
        case Plant::ParentOfOther:
            QVERIFY(giveAway(parent));
            break;
        default:
            break;
        }
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> usersBefore = snapshot(usersFiles.path());
        const QMap<QString, QByteArray> homeBefore = snapshot(home);

        for (int connection = 0; connection < 2; ++connection) {
            Connection searching(path(), folder);
            for (const QueryRequest& request : everyKind())
                QCOMPARE(rows(searching.connection, request), reference(path(), request));
        }

        const QStringList outside =
            changed(usersBefore, snapshot(usersFiles.path()), [](const QString&) { return false; });
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u'\n')));
        // The cache's own files are regular files of the user alone.
        static const QRegularExpression own(
            QStringLiteral("^kavrel/derived/[0-9a-f]{32}\\.derived$"));
        const QMap<QString, QByteArray> homeAfter = snapshot(home);
        const QStringList inside = changed(homeBefore, homeAfter, [&](const QString& name) {
            return !refused && own.match(name).hasMatch() &&
                   homeAfter.value(name).startsWith("100600 ");
        });
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join(u'\n')));
        if (!refused)
            QVERIFY(homeAfter
                        .value(QStringLiteral("kavrel/derived/") +
                               QFileInfo(DerivedCache(folder).fileFor(path(), kTable)).fileName())
                        .startsWith("100600 "));
    }

    // The cache file cut short while a connection holds it mapped: at its start, in the headword
    // index, in the folded descriptions. Reading every text and every order of the index and the
    // descriptions that were mapped from it does not end the process, and the searches after the
    // cut find the rows as a connection without a cache does.
    void cacheFileCutWhileMapped_data()
    {
        // The part of the file kept, less some bytes.
        QTest::addColumn<double>("kept");
        QTest::addColumn<qint64>("less");
        QTest::newRow("emptied") << 0.0 << qint64(0);
        QTest::newRow("an eighth kept") << 0.125 << qint64(0);
        QTest::newRow("half kept") << 0.5 << qint64(0);
        QTest::newRow("all but the last eighth kept") << 0.875 << qint64(0);
        // Only the end of the last page reads as zeros: no read past the end signals it.
        QTest::newRow("all but the last byte kept") << 1.0 << qint64(1);
    }
    void cacheFileCutWhileMapped()
    {
        QFETCH(double, kept);
        QFETCH(qint64, less);
        {
            Connection connection(path(), m_cache);
            for (const QueryRequest& request : everyKind())
                rows(connection.connection, request);
        }
        QList<QStringList> expected;
        for (const QueryRequest& request : everyKind())
            expected.append(reference(path(), request));
        // The headword index and the folded descriptions, all mapped from the one file.
        Connection mapped(path(), m_cache);
        g_descriptionReads = 0;
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(mapped.connection, everyKind().at(i)), expected.at(i));
        QCOMPARE(g_descriptionReads.load(), 0);
        const std::shared_ptr<const HeadwordIndex> headwords =
            mapped.connection.headwordIndex(kTable);
        const std::shared_ptr<const DescriptionIndex> descriptions =
            mapped.connection.descriptionIndex(kTable, headwords);
        QVERIFY(headwords && descriptions);
        QVERIFY(!headwords->isDamaged() && !descriptions->isDamaged());

        const QString file = cacheFile(kTable);
        const auto size = off_t(double(QFileInfo(file).size()) * kept) - off_t(less);
        QVERIFY(::truncate(QFile::encodeName(file).constData(), size) == 0);
        // What they read is not known; every rank they give is one of the index. The texts are
        // read through: a read outside the file's mapping would be caught.
        std::size_t read = 0;
        const std::vector<std::uint32_t> ranks =
            ranksReadThrough(*headwords, descriptions.get(), read);
        QVERIFY(read < std::size_t(QFileInfo(file).size()) + 100000);
        QVERIFY(std::all_of(ranks.begin(), ranks.end(),
                            [&](std::uint32_t rank) { return rank < headwords->size(); }));
        QVERIFY(headwords->isDamaged() && descriptions->isDamaged());
        for (qsizetype i = 0; i < everyKind().size(); ++i)
            QCOMPARE(rows(mapped.connection, everyKind().at(i)), expected.at(i));
    }

    // A search from the cache gives the pages it read back to the system's file cache: the
    // mapped file does not stay in the process's memory, whatever the search read of it.
    void searchGivesCachePagesBack_data()
    {
        QTest::addColumn<QStringList>("headword");
        QTest::newRow("inside headwords") << QStringList{QStringLiteral("%an%")};
        QTest::newRow("prefix") << QStringList{QStringLiteral("b%")};
    }
    void searchGivesCachePagesBack()
    {
        QFETCH(QStringList, headword);
        QStringList words;
        for (int i = 0; i < 20000; ++i)
            words.append(QStringLiteral("bağlantı%1").arg(i));
        m_fixture->insertWords(kOther, words);
        const QueryRequest search =
            request(headword, {}, QueryRequest::Order::HeadwordAscending, kOther);
        const QString file = cacheFile(kOther);
        {
            // The search that derives the index writes it and holds it from the file.
            Connection connection(path(), m_cache);
            DbQuery query(&connection.connection);
            query.open(search);
            QVERIFY(residentKilobytes(file).has_value());
        }
        QVERIFY(QFileInfo(file).size() > 1024 * 1024);

        Connection later(path(), m_cache);
        DbQuery query(&later.connection);
        query.open(search);
        QVERIFY(query.recordCount() > 0);
        // What stays: the header, and the pages where two sections meet. The search itself read
        // some 600 kB of it.
        const std::optional<qint64> resident = residentKilobytes(file);
        QVERIFY(resident.has_value());
        QVERIFY2(*resident <= 64, qPrintable(QString::number(*resident)));
    }

    // Folded descriptions that another reader made are read again by this one.
    void otherReaderReadsAgain()
    {
        const QueryRequest search = request({}, {QStringLiteral("%BOOK%")});
        {
            Connection connection(path(), m_cache);
            rows(connection.connection, search);
        }
        Connection later(path(), m_cache);
        later.connection.setDescriptionText([](std::string_view stored, std::u16string& text) {
            ++g_descriptionReads;
            for (const char c : stored)
                text.push_back(char16_t(c == 'o' ? 'O' : c));
            text.append(u" BOOK");
            return true;
        });
        g_descriptionReads = 0;
        const QStringList found = rows(later.connection, search);
        QVERIFY(g_descriptionReads.load() > 0);
        QCOMPARE(found, rows(later.connection, request({}, {})));
    }

private:
    // Searches every kind on a connection and gives the rows found, and the connection when it
    // is kept open across the change that follows.
    std::unique_ptr<Connection> searchEveryKind(QList<QStringList>& found, bool keptOpen)
    {
        auto open = std::make_unique<Connection>(path(), m_cache);
        for (const QueryRequest& request : everyKind())
            found.append(rows(open->connection, request));
        if (!keptOpen)
            open.reset();
        return open;
    }

    // A connection opened after a change, the one kept open across it if any, and one opened
    // from what they left in the cache find the rows as they are now, and they are not those of
    // before.
    void expectChangeSeen(Connection* open, const QList<QStringList>& before)
    {
        Connection fresh(path(), m_cache);
        bool changed = false;
        for (qsizetype i = 0; i < everyKind().size(); ++i) {
            const QueryRequest& request = everyKind().at(i);
            const QStringList expected = reference(path(), request);
            changed = changed || expected != before.at(i);
            QCOMPARE(rows(fresh.connection, request), expected);
            if (open)
                QCOMPARE(rows(open->connection, request), expected);
        }
        QVERIFY(changed);
        // And once more, from what the change left in the cache.
        Connection later(path(), m_cache);
        for (const QueryRequest& request : everyKind())
            QCOMPARE(rows(later.connection, request), reference(path(), request));
    }

    // Searches on a connection whose cache file holds wrong numbers: every search answers, with
    // rows of the tables, in one table and in both; a row that the file names and the table lacks
    // is reported once as at a damaged database, and reads empty after that. The indexes give only
    // their own ranks, and read no more text than they hold.
    void expectHarmless(Connection& connection)
    {
        QStringList tableRows = reference(path(), request({}, {}));
        tableRows += reference(path(), request({}, {}, QueryRequest::Order::None, kOther));
        QList<QueryRequest> requests = everyKind();
        requests.append({{kTable, kOther},
                         {QStringLiteral("k%")},
                         {QStringLiteral("%a%")},
                         QueryRequest::Order::HeadwordAscending});
        requests.append(
            {{kOther, kTable}, {QStringLiteral("%")}, {}, QueryRequest::Order::HeadwordDescending});
        for (const QueryRequest& request : requests) {
            try {
                for (const QString& row : rows(connection.connection, request))
                    QVERIFY2(tableRows.contains(row) || row == QLatin1String(" : "),
                             qPrintable(row));
            } catch (const EngineError& error) {
                QCOMPARE(error.cause(), EngineError::Cause::DamagedFile);
            }
        }
        const std::shared_ptr<const HeadwordIndex> headwords =
            connection.connection.headwordIndex(kTable);
        QVERIFY(headwords);
        const std::shared_ptr<const DescriptionIndex> descriptions =
            connection.connection.descriptionIndex(kTable, headwords);
        std::size_t read = 0;
        const std::vector<std::uint32_t> ranks =
            ranksReadThrough(*headwords, descriptions.get(), read);
        QVERIFY(read < std::size_t(QFileInfo(cacheFile(kTable)).size()) + 100000);
        QVERIFY(std::all_of(ranks.begin(), ranks.end(),
                            [&](std::uint32_t rank) { return rank < headwords->size(); }));
    }

    // The bytes of a cache file's header, as its count of sections and its key size give it.
    static qsizetype headerBytes(const QByteArray& file)
    {
        std::uint32_t count = 0;
        std::uint64_t keySize = 0;
        std::memcpy(&count, file.constData() + 12, sizeof count);
        std::memcpy(&keySize, file.constData() + 16, sizeof keySize);
        const auto padded = [](std::uint64_t size) {
            return (size + 7) & ~std::uint64_t(7);
        };
        return qsizetype(padded(24 + padded(keySize) + std::uint64_t(count) * 24 + 4));
    }

    // Writes the table's cache file again with its sections changed by `change`, as only a forger
    // makes it, after a connection has derived everything; gives the bytes
    // written, or nothing when it could not.
    QByteArray
    forgeCacheFile(const std::function<void(std::map<std::uint32_t, std::string>&)>& change)
    {
        {
            Connection connection(path(), m_cache);
            for (const QueryRequest& request : everyKind())
                rows(connection.connection, request);
        }
        const QByteArray bytes = readAll(cacheFile(kTable));
        std::uint64_t keySize = 0;
        std::memcpy(&keySize, bytes.constData() + 16, sizeof keySize);
        const QByteArray key = bytes.mid(24, qsizetype(keySize));
        const DerivedCache cache(m_cache);
        std::map<std::uint32_t, std::string> sections;
        {
            const auto file = cache.open(path(), kTable, key);
            if (!file)
                return {};
            for (std::uint32_t id = 1; id < 32; ++id) {
                if (const auto stored = file->section(id))
                    sections[id] = std::string(*stored);
            }
        }
        change(sections);
        if (QTest::currentTestFailed())
            return {};
        std::vector<DerivedFile::Section> written;
        for (const auto& [id, section] : sections)
            written.push_back({id, {section}});
        cache.store(path(), kTable, key, written);
        return readAll(cacheFile(kTable));
    }

    QString path() const { return m_fixture->path(); }
    QString cacheFile(const QString& table) const
    {
        return DerivedCache(m_cache).fileFor(path(), table);
    }

    // Puts at the path a copy of the file changed by the SQL, with the size, the modification
    // time and the header counters of the file that was there.
    void putOtherFile(const QString& sql, Swap swap)
    {
        const QString other = m_fixture->folder() + QStringLiteral("other.mdb");
        QVERIFY(QFile::copy(path(), other));
        QCOMPARE(runSqlite3(other, sql), QString());
        const QByteArray original = readAll(path());
        QByteArray changed = readAll(other);
        QCOMPARE(changed.size(), original.size());
        QVERIFY(changed != original);
        std::memcpy(changed.data() + 24, original.constData() + 24, 4);
        std::memcpy(changed.data() + 92, original.constData() + 92, 4);
        if (swap == Swap::Renamed) {
            QVERIFY(writeAll(other, changed, QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(copyModificationTime(path(), other));
            QVERIFY(::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(path()).constData()) == 0);
        } else {
            QVERIFY(QFile::copy(path(), other + QStringLiteral(".time")));
            QVERIFY(copyModificationTime(path(), other + QStringLiteral(".time")));
            QVERIFY(writeAll(path(), changed, QIODevice::ReadWrite));
            QVERIFY(copyModificationTime(other + QStringLiteral(".time"), path()));
            QVERIFY(sameModificationTime(other + QStringLiteral(".time"), path()));
        }
        QCOMPARE(QFileInfo(path()).size(), original.size());
        QCOMPARE(readAll(path()).mid(24, 4), original.mid(24, 4));
    }

    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<QTemporaryDir> m_cacheDir;
    QString m_cache;
};

QTEST_GUILESS_MAIN(TestDerivedCache)
#include "tst_derivedcache.moc"

#pragma once

// What the tests of the cache of derived data share: a database of two dictionary tables, the
// rows that a connection finds in it, the files planted where the cache keeps its own, and a
// fixture with the checks that several tests make.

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

inline const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
inline const QString kOther = QStringLiteral("t_kavrel_ingilizce_turkce");

// Counts the descriptions of the fixture read for the search inside them (not the documents that
// the connection tries the reader on); reads each as it is stored.
inline std::atomic<int> g_descriptionReads = 0;

inline bool countingText(std::string_view stored, std::u16string&)
{
    if (stored.starts_with("a ") || stored.starts_with("the ") ||
        stored == "something to write with" || stored == "linden")
        ++g_descriptionReads;
    return false;
}

inline QueryRequest request(const QStringList& headword, const QStringList& description,
                            QueryRequest::Order order = QueryRequest::Order::HeadwordAscending,
                            const QString& table = kTable)
{
    return {{table}, headword, description, order};
}

// The rows of a request as "id headword: description", in the result's order; inside a
// transaction of the caller's, as kavrel-ara reads them, or each read in its own.
inline QStringList rows(DbConnection& connection, const QueryRequest& request,
                        bool callersRead = false)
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
inline QStringList reference(const QString& path, const QueryRequest& request)
{
    Connection plain(path, QString(), true);
    return rows(plain.connection, request);
}

// The requests that derive everything: the headword index and the folded descriptions.
inline const QList<QueryRequest>& everyKind()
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

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

inline std::uint64_t inodeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

inline bool copyModificationTime(const QString& from, const QString& to)
{
    struct stat status;
    if (::stat(QFile::encodeName(from).constData(), &status) != 0)
        return false;
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) == 0;
}

inline bool sameModificationTime(const QString& a, const QString& b)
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
inline std::optional<qint64> residentKilobytes(const QString& mapped)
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
inline std::vector<std::uint32_t> ranksReadThrough(const HeadwordIndex& headwords,
                                                   const DescriptionIndex* descriptions,
                                                   std::size_t& read)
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
inline bool makeOld(const QString& path)
{
    const struct timespec old {
        std::time(nullptr) - 2 * 3600, 0
    };
    const struct timespec times[2] = {old, old};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

inline bool writeOld(const QString& path, const QByteArray& bytes)
{
    return writeAll(path, bytes, QIODevice::WriteOnly) && makeOld(path);
}

inline bool linkOld(const QString& target, const QString& path)
{
    return QFile::link(target, path) && makeOld(path);
}

// What a folder holds, down its subfolders but not through links: each entry's type, mode and
// owner, and a file's modification time and bytes or a link's target. Equal when nothing in it
// has been written, removed or replaced.
inline QMap<QString, QByteArray> snapshot(const QString& folder)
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
inline QStringList changed(const QMap<QString, QByteArray>& before,
                           const QMap<QString, QByteArray>& after,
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
inline void plantUsersFiles(const QString& folder)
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
inline void plantOthersEntries(const QString& folder, const QString& usersFiles)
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
inline std::vector<std::uint32_t> numbers(const std::string& bytes)
{
    std::vector<std::uint32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

inline std::string bytesOf(const std::vector<std::uint32_t>& values)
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

// A database of two tables, one of 200 entries, and an empty folder for the cache; the checks that
// the tests of staleness and of damaged files both make.
class DerivedCacheTest : public QObject {
protected:
    // The fixture, made anew for each test function.
    void makeFixture()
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
    void dropFixture()
    {
        m_fixture.reset();
        m_cacheDir.reset();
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

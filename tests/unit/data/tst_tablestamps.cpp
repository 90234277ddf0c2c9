// Each table's derived data follows the table's own stamp: a write to another table, by any
// program, leaves it valid both in a connection kept open and in the cache file that a new
// process reads; a write to the table itself, or anything that makes its stamp untrustworthy,
// is seen as before.

#include "data/DbConnection.h"
#include "data/DbQuery.h"
#include "data/DerivedCache.h"
#include "data/HeadwordIndex.h"
#include "data/Sqlite.h"
#include "data/TableStamps.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/Sqlite3Shell.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");
const QString kOther = QStringLiteral("t_kavrel_ingilizce_turkce");

// How a test writes to the file.
enum class Writer { Sqlite3, Connection, Import };

// Adds the entry "kuzu" to the dictionary of a table.
QString importKuzu(const QString& path, const QString& folder, const QString& table)
{
    const QString source = folder + QStringLiteral("kuzu.txt");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write("kuzu\ta lamb\n") < 0)
        return QStringLiteral("cannot write the source");
    file.close();
    const QString caption = table == kTable ? QStringLiteral("Türkçe - İngilizce")
                                            : QStringLiteral("İngilizce - Türkçe");
    QProcess importer;
    importer.start(
        QStringLiteral(KAVREL_IMPORT_BIN),
        {QStringLiteral("--veritabani"), path, QStringLiteral("--sozluk"), caption, source});
    if (!importer.waitForFinished(60000) || importer.exitStatus() != QProcess::NormalExit ||
        importer.exitCode() != 0)
        return QString::fromUtf8(importer.readAllStandardError());
    return {};
}

// Writes to a table as the writer does: a change that every writer can make, or the import's.
QString write(Writer writer, const QString& path, const QString& folder, const QString& table,
              const QString& sql)
{
    switch (writer) {
    case Writer::Sqlite3:
        return runSqlite3(path, QString(sql).replace(QLatin1String("%1"), table));
    case Writer::Connection: {
        SqliteDb other(path, SqliteDb::Access::ReadWrite);
        other.exec(QString(sql).replace(QLatin1String("%1"), table));
        return {};
    }
    case Writer::Import:
        return importKuzu(path, folder, table);
    }
    return QStringLiteral("no writer");
}

QStringList headwords(DbConnection& connection, const QString& table, const QString& pattern)
{
    DbQuery query(&connection);
    query.open({{table}, {pattern}, {}, QueryRequest::Order::HeadwordAscending});
    QStringList found;
    for (int row = 0; row < query.recordCount(); ++row)
        found.append(query.headword(row));
    return found;
}

// A cache file written anew is another file: the cache writes it beside and renames it over.
std::uint64_t inodeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

class TestTableStamps : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<FixtureDatabase>(QStringLiteral("db"));
        m_fixture->createTable(kTable);
        m_fixture->createTable(kOther);
        m_fixture->insertWords(kTable, {QStringLiteral("kitap"), QStringLiteral("kalem"),
                                        QStringLiteral("kuş"), QStringLiteral("ev")});
        m_fixture->insertWords(kOther, {QStringLiteral("book"), QStringLiteral("pen")});
        m_cacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_cacheDir->isValid());
        m_cache = m_cacheDir->filePath(QStringLiteral("derived"));
    }
    void cleanup()
    {
        m_connection.reset();
        m_fixture.reset();
        m_cacheDir.reset();
    }

    // The window's connection, kept open, and a new process's, read-only as kavrel-ara's: after
    // another table is written, neither derives the searched table again.
    void writeToAnotherTableKeepsTheDerivedData_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("sql");
        const QString insert = QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuzu')");
        QTest::newRow("sqlite3 insert") << int(Writer::Sqlite3) << insert;
        QTest::newRow("sqlite3 delete")
            << int(Writer::Sqlite3) << QStringLiteral("DELETE FROM %1 WHERE f_kelime = 'pen'");
        QTest::newRow("sqlite3 vacuum") << int(Writer::Sqlite3) << QStringLiteral("VACUUM");
        QTest::newRow("another connection's update")
            << int(Writer::Connection)
            << QStringLiteral("UPDATE %1 SET f_kelime = 'kuzu' WHERE f_kelime = 'book'");
        QTest::newRow("kavrel-import") << int(Writer::Import) << QString();
    }
    void writeToAnotherTableKeepsTheDerivedData()
    {
        QFETCH(int, writer);
        QFETCH(QString, sql);
        openWindowsConnection();
        const QStringList before = headwords(*m_connection, kTable, QStringLiteral("k%"));
        QCOMPARE(before.size(), 3);
        const std::shared_ptr<const HeadwordIndex> index = m_connection->headwordIndex(kTable);
        const std::uint64_t cached = inodeOf(cacheFile(kTable));
        QVERIFY(cached != 0);

        QCOMPARE(write(Writer(writer), path(), m_fixture->folder(), kOther, sql), QString());

        QCOMPARE(headwords(*m_connection, kTable, QStringLiteral("k%")), before);
        QCOMPARE(m_connection->headwordIndex(kTable).get(), index.get());
        DbConnection later;
        later.setPath(path());
        later.setReadOnly(true);
        later.setCacheFolder(m_cache);
        later.open();
        QCOMPARE(headwords(later, kTable, QStringLiteral("k%")), before);
        QCOMPARE(inodeOf(cacheFile(kTable)), cached);
        // The written table is seen as it is now.
        if (!sql.contains(QLatin1String("VACUUM")) && !sql.contains(QLatin1String("DELETE")))
            QVERIFY(headwords(*m_connection, kOther, QStringLiteral("%")).contains(u"kuzu"_qs));
    }

    // A write to the table itself is seen at once by the open connection and by a new one; an
    // update of what nothing is derived from (the picture) keeps the index.
    void writeToTheTableIsSeen_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        const QStringList kept{QStringLiteral("kalem"), QStringLiteral("kitap"),
                               QStringLiteral("kuş")};
        const QStringList withKuzu = kept + QStringList{QStringLiteral("kuzu")};
        QTest::newRow("sqlite3 insert")
            << int(Writer::Sqlite3) << QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuzu')")
            << withKuzu;
        QTest::newRow("sqlite3 headword update")
            << int(Writer::Sqlite3)
            << QStringLiteral("UPDATE %1 SET f_kelime = 'kuzu' WHERE f_kelime = 'ev'") << withKuzu;
        QTest::newRow("sqlite3 row id update")
            << int(Writer::Sqlite3) << QStringLiteral("UPDATE %1 SET id = 99 WHERE f_kelime = 'ev'")
            << kept;
        QTest::newRow("sqlite3 delete")
            << int(Writer::Sqlite3) << QStringLiteral("DELETE FROM %1 WHERE f_kelime = 'kuş'")
            << QStringList{QStringLiteral("kalem"), QStringLiteral("kitap")};
        QTest::newRow("another connection's insert")
            << int(Writer::Connection)
            << QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuzu')") << withKuzu;
        QTest::newRow("kavrel-import") << int(Writer::Import) << QString() << withKuzu;
        QTest::newRow("picture only")
            << int(Writer::Sqlite3) << QStringLiteral("UPDATE %1 SET f_resim = x'00'") << kept;
    }
    void writeToTheTableIsSeen()
    {
        QFETCH(int, writer);
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        openWindowsConnection();
        QCOMPARE(headwords(*m_connection, kTable, QStringLiteral("k%")).size(), 3);
        const std::shared_ptr<const HeadwordIndex> index = m_connection->headwordIndex(kTable);
        const std::optional<QByteArray> stamp = stampOf(kTable);
        QVERIFY(stamp);

        QCOMPARE(write(Writer(writer), path(), m_fixture->folder(), kTable, sql), QString());
        // Every writer leaves the table with its triggers and a stamp of its own.
        const std::optional<QByteArray> written = stampOf(kTable);
        QVERIFY(written);
        QCOMPARE(*written != *stamp, !sql.contains(QLatin1String("f_resim")));

        QCOMPARE(headwords(*m_connection, kTable, QStringLiteral("k%")), expected);
        const bool derivedAgain = sql.contains(QLatin1String("f_resim")) == false;
        QCOMPARE(m_connection->headwordIndex(kTable).get() != index.get(), derivedAgain);
        DbConnection later;
        later.setPath(path());
        later.setReadOnly(true);
        later.setCacheFolder(m_cache);
        later.open();
        QCOMPARE(headwords(later, kTable, QStringLiteral("k%")), expected);
    }

    // What makes a table's stamp untrustworthy leaves it without one: its derived data then
    // follows the whole file, and a write to the table is seen.
    void tamperedStampsAreNotTrusted_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::newRow("trigger dropped") << QStringLiteral("DROP TRIGGER kavrel_stamp_insert_%1");
        QTest::newRow("trigger with another body")
            << QStringLiteral("DROP TRIGGER kavrel_stamp_insert_%1; CREATE TRIGGER "
                              "kavrel_stamp_insert_%1 AFTER INSERT ON %1 BEGIN SELECT 1; END");
        QTest::newRow("stamp removed")
            << QStringLiteral("DELETE FROM kavrel_stamps WHERE name = '%1'");
        QTest::newRow("table renamed") << QStringLiteral(
            "ALTER TABLE %1 RENAME TO t_tmp; CREATE TABLE %1 AS SELECT * FROM t_tmp");
    }
    void tamperedStampsAreNotTrusted()
    {
        QFETCH(QString, tamper);
        openWindowsConnection();
        QCOMPARE(headwords(*m_connection, kTable, QStringLiteral("k%")).size(), 3);

        QCOMPARE(runSqlite3(path(), tamper.arg(kTable) +
                                        QStringLiteral("; INSERT INTO %1 (f_kelime) VALUES "
                                                       "('kuzu')")
                                            .arg(kTable)),
                 QString());
        {
            SqliteDb db(path(), SqliteDb::Access::ReadOnly);
            QVERIFY(!TableStamps::of(db, kTable));
            QVERIFY(TableStamps::of(db, kOther));
        }
        QCOMPARE(headwords(*m_connection, kTable, QStringLiteral("k%")).size(), 4);
        DbConnection later;
        later.setPath(path());
        later.setReadOnly(true);
        later.setCacheFolder(m_cache);
        later.open();
        QCOMPARE(headwords(later, kTable, QStringLiteral("k%")).size(), 4);
    }

    // Stamps go only where they can be kept: not on a read-only connection, nor on a table whose
    // row ids a VACUUM may change, nor while another program holds the file.
    void stampsAreInstalledWhereTheyCanBeKept()
    {
        m_fixture->exec(QStringLiteral("CREATE TABLE t_kavrel_elementler (f_kelime TEXT, "
                                       "f_tur TEXT, f_aciklama TEXT, f_resim BLOB)"));
        {
            DbConnection reader;
            reader.setPath(path());
            reader.setReadOnly(true);
            reader.open();
            QVERIFY(!TableStamps::of(reader.database(), kTable));
        }
        {
            SqliteDb holder(path(), SqliteDb::Access::ReadWrite);
            holder.exec(QStringLiteral("BEGIN IMMEDIATE"));
            DbConnection blocked;
            blocked.setPath(path());
            blocked.setBusyTimeout(50);
            blocked.open();
            holder.exec(QStringLiteral("COMMIT"));
            QVERIFY(!TableStamps::of(blocked.database(), kTable));
        }
        openWindowsConnection();
        SqliteDb& db = m_connection->database();
        QVERIFY(TableStamps::of(db, kTable));
        QVERIFY(TableStamps::of(db, kOther));
        QVERIFY(!TableStamps::of(db, QStringLiteral("t_kavrel_elementler")));
    }

    // A writer that rewrites a table without its triggers gives it a new stamp in the same
    // transaction.
    void suspendedTableGetsANewStamp()
    {
        openWindowsConnection();
        SqliteDb& db = m_connection->database();
        const std::optional<QByteArray> before = TableStamps::of(db, kTable);
        QVERIFY(before);
        {
            SqliteTransaction write(db, SqliteTransaction::Lock::Immediate);
            TableStamps::suspend(db, kTable);
            QVERIFY(!TableStamps::of(db, kTable));
            db.exec(QStringLiteral("INSERT INTO %1 (f_kelime) VALUES ('kuzu')").arg(kTable));
            TableStamps::renew(db, kTable);
            write.commit();
        }
        const std::optional<QByteArray> after = TableStamps::of(db, kTable);
        QVERIFY(after);
        QVERIFY(*after != *before);
    }

private:
    QString path() const { return m_fixture->path(); }
    std::optional<QByteArray> stampOf(const QString& table) const
    {
        SqliteDb db(path(), SqliteDb::Access::ReadOnly);
        return TableStamps::of(db, table);
    }
    QString cacheFile(const QString& table) const
    {
        return DerivedCache(m_cache).fileFor(path(), table);
    }
    void openWindowsConnection()
    {
        m_connection = std::make_unique<DbConnection>();
        m_connection->setPath(path());
        m_connection->setCacheFolder(m_cache);
        m_connection->open();
    }

    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<QTemporaryDir> m_cacheDir;
    QString m_cache;
    std::unique_ptr<DbConnection> m_connection;
};

QTEST_GUILESS_MAIN(TestTableStamps)
#include "tst_tablestamps.moc"

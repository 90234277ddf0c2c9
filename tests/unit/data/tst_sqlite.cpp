#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "tests/support/FixtureDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

// The SQLite wrapper: transactions and the program's own SQL functions.
class TestSqlite : public QObject {
    Q_OBJECT
private slots:
    void transactionRollsBackUnlessCommitted();
    void failedRollbackKeepsTheFirstError();
    void functionErrorsEndTheStatement();
    void namesAreFileNames_data();
    void namesAreFileNames();
};

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

// Makes a folder the current one for as long as it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_previous;
};

// Sets whether SQLite reads file names beginning with "file:" as URIs by default, as a build
// with SQLITE_USE_URI=1 does, for as long as it lives. No connection may be open meanwhile.
class UriDefault {
public:
    explicit UriDefault(bool on) { set(on); }
    ~UriDefault() { set(false); }
    UriDefault(const UriDefault&) = delete;
    UriDefault& operator=(const UriDefault&) = delete;

private:
    static void set(bool on)
    {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_URI, int(on));
        sqlite3_initialize();
    }
};

} // namespace

void TestSqlite::transactionRollsBackUnlessCommitted()
{
    FixtureDatabase fixture;
    fixture.createTable(kTable);
    SqliteDb db(fixture.path(), SqliteDb::Access::ReadWrite);
    const auto count = [&] {
        SqliteStatement rows = db.prepare(u"SELECT count(*) FROM "_qs + kTable);
        rows.step();
        return rows.integer(0);
    };
    {
        SqliteTransaction transaction(db);
        db.exec(u"INSERT INTO "_qs + kTable + u" (f_kelime) VALUES ('gone')"_qs);
        QVERIFY(db.inTransaction());
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(count(), 0);
    {
        SqliteTransaction transaction(db, SqliteTransaction::Lock::Immediate);
        db.exec(u"INSERT INTO "_qs + kTable + u" (f_kelime) VALUES ('kept')"_qs);
        transaction.commit();
    }
    QCOMPARE(count(), 1);
}

// The transaction has ended already when the error leaves its scope: the error that the caller
// sees is the first one, not the failed rollback's.
void TestSqlite::failedRollbackKeepsTheFirstError()
{
    FixtureDatabase fixture;
    SqliteDb db(fixture.path(), SqliteDb::Access::ReadWrite);
    try {
        SqliteTransaction transaction(db);
        db.exec(u"ROLLBACK"_qs);
        db.exec(u"SELECT * FROM no_such_table"_qs);
        QFAIL("the statement should have failed");
    } catch (const EngineError& error) {
        QCOMPARE(error.message(), u"no such table: no_such_table"_qs);
    }
    QVERIFY(!db.inTransaction());
}

void TestSqlite::functionErrorsEndTheStatement()
{
    FixtureDatabase fixture;
    SqliteDb db(fixture.path(), SqliteDb::Access::ReadWrite);
    db.createFunction("failing", 1, [](SqliteCall& call) {
        if (call.utf8(0) == "bad")
            throw EngineError(u"bad value"_qs);
        call.setText(u"good");
    });
    SqliteStatement good = db.prepare(u"SELECT failing('good')"_qs);
    QVERIFY(good.step());
    QCOMPARE(good.text(0), u"good"_qs);
    SqliteStatement bad = db.prepare(u"SELECT failing('bad')"_qs);
    QVERIFY_THROWS_EXCEPTION(EngineError, bad.step());
}

void TestSqlite::namesAreFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("uriDefault");
    for (const bool uriDefault : {false, true}) {
        const char* const build = uriDefault ? "URIs by default" : "no URIs by default";
        for (const char* name : {"", "Kavrel.mdb", ":memory:", "file::memory:", "file:Kavrel.mdb",
                                 "file:Kavrel.mdb?mode=memory", "Kavrel.mdb?mode=ro"})
            QTest::addRow("%s, %s", *name ? name : "no name", build)
                << QString::fromLatin1(name) << uriDefault;
    }
}

// A database is named by a file name: a name that SQLite would take for an in-memory database or
// a URI makes a file of that very name in the current folder, and no other file; no name is no
// file.
void TestSqlite::namesAreFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, uriDefault);
    QTemporaryDir dir;
    {
        const CurrentFolder current(dir.path());
        const UriDefault uri(uriDefault);
        SqliteDb db;
        if (name.isEmpty()) {
            // SQLite would open a temporary database.
            QVERIFY_THROWS_EXCEPTION(EngineError, db.open(name, SqliteDb::Access::Create));
            QVERIFY(!db.isOpen());
            return;
        }
        db.open(name, SqliteDb::Access::Create);
        db.exec(u"CREATE TABLE t (x); INSERT INTO t VALUES ('kept')"_qs);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    SqliteDb reader(dir.path() + u'/' + name, SqliteDb::Access::ReadOnly);
    SqliteStatement rows = reader.prepare(u"SELECT x FROM t"_qs);
    QVERIFY(rows.step());
    QCOMPARE(rows.text(0), u"kept"_qs);
}

QTEST_GUILESS_MAIN(TestSqlite)
#include "tst_sqlite.moc"

#include "data/EngineError.h"
#include "data/Sqlite.h"
#include "tests/support/FixtureDatabase.h"

#include <QtTest>

// The SQLite wrapper: transactions and the program's own SQL functions.
class TestSqlite : public QObject {
    Q_OBJECT
private slots:
    void transactionRollsBackUnlessCommitted();
    void failedRollbackKeepsTheFirstError();
    void functionErrorsEndTheStatement();
};

namespace {

const QString kTable = QStringLiteral("t_kavrel_turkce_ingilizce");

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
        call.setArgument(0);
    });
    SqliteStatement good = db.prepare(u"SELECT failing('good')"_qs);
    QVERIFY(good.step());
    QCOMPARE(good.text(0), u"good"_qs);
    SqliteStatement bad = db.prepare(u"SELECT failing('bad')"_qs);
    QVERIFY_THROWS_EXCEPTION(EngineError, bad.step());
}

QTEST_GUILESS_MAIN(TestSqlite)
#include "tst_sqlite.moc"

/*
 * Checks the two parsers the data layer reads its input with. SelectStatement::parse splits a
 * query of the shape select * from a table, an optional where condition and one optional order
 * column, into table, condition, order column and direction, and throws EngineError for any other
 * shape. ConnectionString::parse reads semicolon-separated name=value parts into provider, data
 * source and a read-only flag, and throws EngineError when a part or a quote is malformed. Each
 * check is a data-driven pair: the _data function lists rows, and its twin fetches each row and
 * compares.
 */
#include "data/ConnectionString.h"
#include "data/EngineError.h"
#include "data/SelectStatement.h"

#include <QtTest>

class TestStatements : public QObject {
    Q_OBJECT
private slots:
    void selectStatement_data();
    void selectStatement();
    void rejectedStatement_data();
    void rejectedStatement();
    void connectionString_data();
    void connectionString();
    void malformedConnectionString_data();
    void malformedConnectionString();
};

void TestStatements::selectStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("descending");

    // The line breaks and runs of spaces around the clauses are dropped; the condition keeps both
    // sides of the or as written.
    QTest::newRow("search text")
        << u"select * from t_kavrel_turkce_ingilizce\r\n  where f_kelime like 'a%' or f_kelime like 'A%' order by f_kelime ASC\r\n"_qs
        << u"t_kavrel_turkce_ingilizce"_qs << u"f_kelime like 'a%' or f_kelime like 'A%'"_qs
        << u"f_kelime"_qs << false;
    // With no where clause the condition comes back empty.
    QTest::newRow("empty word") << u"select * from t_diger\r\n   order by f_kelime ASC\r\n"_qs
                                << u"t_diger"_qs << QString() << u"f_kelime"_qs << false;
    // The words order by inside a quoted literal stay part of the condition, so the split at order
    // by must skip text between quotes.
    QTest::newRow("order by inside a literal")
        << u"select * from t_genel where f_kelime like '%order by x%' order by f_kelime asc"_qs
        << u"t_genel"_qs << u"f_kelime like '%order by x%'"_qs << u"f_kelime"_qs << false;
    // Keywords match in any case, a table name in double quotes comes back without them, and DESC
    // sets descending.
    QTest::newRow("keywords in upper case, descending")
        << u"SELECT * FROM \"t_genel\" WHERE id > 3 ORDER BY f_tur DESC"_qs << u"t_genel"_qs
        << u"id > 3"_qs << u"f_tur"_qs << true;
    QTest::newRow("no order") << u"select * from t_genel"_qs << u"t_genel"_qs << QString()
                              << QString() << false;
    // Null is a bare word here, not a quoted literal, and is kept in the condition as written.
    QTest::newRow("Null literal")
        << u"select * from t_genel where f_kelime like Null order by f_kelime ASC"_qs
        << u"t_genel"_qs << u"f_kelime like Null"_qs << u"f_kelime"_qs << false;
}

void TestStatements::selectStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(QString, order);
    QFETCH(bool, descending);
    const SelectStatement statement = SelectStatement::parse(sql);
    QCOMPARE(statement.table, table);
    QCOMPARE(statement.condition, condition);
    QCOMPARE(statement.orderColumn, order);
    QCOMPARE(statement.descending, descending);
}

// Every row breaks the one accepted shape: a column list, another verb, an empty where, two order
// columns, an open quote, or two tables.
void TestStatements::rejectedStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("empty") << QString();
    QTest::newRow("columns named") << u"select f_kelime from t_genel"_qs;
    QTest::newRow("update") << u"update t_genel set f_kelime = 'a'"_qs;
    QTest::newRow("where without condition") << u"select * from t_genel where order by f_kelime"_qs;
    QTest::newRow("order by two columns") << u"select * from t_genel order by f_kelime, id"_qs;
    QTest::newRow("unterminated literal") << u"select * from t_genel where f_kelime like 'a"_qs;
    QTest::newRow("join") << u"select * from t_genel, t_diger"_qs;
}

void TestStatements::rejectedStatement()
{
    QFETCH(QString, sql);
    QVERIFY_THROWS_EXCEPTION(EngineError, SelectStatement::parse(sql));
}

void TestStatements::connectionString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<bool>("readOnly");

    // Spaces and non-ASCII letters inside a value are kept; Persist Security Info changes none of
    // the three values compared.
    QTest::newRow("start-up string")
        << u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/Sözlük Klasörü/Kavrel.mdb;Persist Security Info=False"_qs
        << u"Microsoft.Jet.OLEDB.4.0"_qs << u"/opt/Sözlük Klasörü/Kavrel.mdb"_qs << false;
    // Names match in any case, and spaces around names and values are trimmed while the space
    // inside a value stays.
    QTest::newRow("names in other case, spaces")
        << u" provider = x ; DATA SOURCE = /a b/c.mdb ;"_qs << u"x"_qs << u"/a b/c.mdb"_qs << false;
    // A double-quoted value may hold a semicolon and loses its quotes; Mode=Read sets readOnly,
    // and with no Provider part the provider is empty.
    QTest::newRow("quoted value with semicolon")
        << u"Data Source=\"/a;b/c.mdb\";Mode=Read"_qs << QString() << u"/a;b/c.mdb"_qs << true;
    // A Mode other than Read, such as Share Deny None, leaves readOnly false.
    QTest::newRow("share mode") << u"Mode=Share Deny None;Provider=p"_qs << u"p"_qs << QString()
                                << false;
    QTest::newRow("empty") << QString() << QString() << QString() << false;
    // Empty parts between semicolons are skipped without error.
    QTest::newRow("empty parts") << u";;Provider=p;;"_qs << u"p"_qs << QString() << false;
}

void TestStatements::malformedConnectionString_data()
{
    QTest::addColumn<QString>("text");
    // A part with no equals sign is refused, unlike an empty part.
    QTest::newRow("part without a name") << u"Provider=p;Kavrel.mdb"_qs;
    QTest::newRow("unterminated quote") << u"Data Source=\"/a/b.mdb"_qs;
}

void TestStatements::malformedConnectionString()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EngineError, ConnectionString::parse(text));
}

void TestStatements::connectionString()
{
    QFETCH(QString, text);
    QFETCH(QString, provider);
    QFETCH(QString, dataSource);
    QFETCH(bool, readOnly);
    const ConnectionString parsed = ConnectionString::parse(text);
    QCOMPARE(parsed.provider(), provider);
    QCOMPARE(parsed.dataSource(), dataSource);
    QCOMPARE(parsed.readOnly(), readOnly);
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"

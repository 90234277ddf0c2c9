#include "search/SqlLiteral.h"

#include <QtTest>

class TestSqlLiteral : public QObject {
    Q_OBJECT
private slots:
    void literal_data();
    void literal();
};

void TestSqlLiteral::literal_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << u"Null"_qs;
    QTest::newRow("spaces") << u"   "_qs << u"''"_qs;
    QTest::newRow("apostrophe") << u" d'or "_qs << u"'d`or'"_qs;
    QTest::newRow("percent") << u"%kitap%"_qs << u"'%kitap%'"_qs;
    QTest::newRow("lone apostrophe") << u"'"_qs << u"'`'"_qs;
    QTest::newRow("keeps no-break space") << u"\u00a0kitap\u00a0 "_qs << u"'\u00a0kitap\u00a0'"_qs;
}

void TestSqlLiteral::literal()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(SqlLiteral(input), expected);
}

QTEST_GUILESS_MAIN(TestSqlLiteral)
#include "tst_sqlliteral.moc"

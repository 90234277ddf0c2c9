/*
 * Checks SqlLiteralValue row by row: a null string gives no value, and any other input comes back
 * trimmed at both ends, with apostrophes as grave accents, percent signs kept and no-break spaces
 * left in place.
 */
#include "search/SqlLiteral.h"

#include <QtTest>

class TestSqlLiteral : public QObject {
    Q_OBJECT
private slots:
    void literalValue_data();
    void literalValue();
};

void TestSqlLiteral::literalValue_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << true << QString();
    QTest::newRow("spaces") << u"   "_qs << false << u""_qs;
    QTest::newRow("apostrophe") << u" d'or "_qs << false << u"d`or"_qs;
    QTest::newRow("percent") << u"%kitap%"_qs << false << u"%kitap%"_qs;
    QTest::newRow("lone apostrophe") << u"'"_qs << false << u"`"_qs;
    QTest::newRow("keeps no-break space")
        << u"\u00a0kitap\u00a0 "_qs << false << u"\u00a0kitap\u00a0"_qs;
}

void TestSqlLiteral::literalValue()
{
    QFETCH(QString, input);
    QFETCH(bool, null);
    QFETCH(QString, expected);
    const std::optional<QString> value = SqlLiteralValue(input);
    // Blanks alone still give a value, the empty string; of these rows only the null input gives
    // none.
    QCOMPARE(!value, null);
    if (value)
        QCOMPARE(*value, expected);
}

QTEST_GUILESS_MAIN(TestSqlLiteral)
#include "tst_sqlliteral.moc"

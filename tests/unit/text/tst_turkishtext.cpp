/*
 * Checks TurkishText's Turkish case mapping, its ASCII-only case mapping, its first-line cut and
 * its trimming through one data table. Each function is stored as a pointer of the shared
 * QString(const QString&) type, and textFunctions calls the pointer from each row on its input.
 * trimKeepsNoBreakSpace checks that the no-break space survives both trimmed and upper.
 */
#include "text/TurkishText.h"

#include <QtTest>

using Function = QString (*)(const QString&);
// Registering the pointer type lets QTest hold a function in a data column.
Q_DECLARE_METATYPE(Function)

class TestTurkishText : public QObject {
    Q_OBJECT
private slots:
    void textFunctions_data();
    void textFunctions();
    void trimKeepsNoBreakSpace();
};

void TestTurkishText::textFunctions_data()
{
    QTest::addColumn<Function>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const Function upper = TurkishText::upper;
    const Function lower = TurkishText::lower;
    const Function ascUpper = TurkishText::asciiUpper;
    const Function ascLower = TurkishText::asciiLower;
    const Function firstLine = TurkishText::firstLine;
    const Function trim = TurkishText::trimmed;

    QTest::newRow("upper istanbul") << upper << u"istanbul"_qs << u"İSTANBUL"_qs;
    QTest::newRow("upper ılık") << upper << u"ılık"_qs << u"ILIK"_qs;
    // upper also trims outer spaces, just as lower trims tabs and newlines.
    QTest::newRow("upper trims") << upper << u"  çiçek  "_qs << u"ÇİÇEK"_qs;
    QTest::newRow("upper every pair") << upper << u"ıiçğöüş IİÇĞÖÜŞ"_qs << u"IİÇĞÖÜŞ IİÇĞÖÜŞ"_qs;
    // Circumflexed vowels and é stay lower case under upper, as Â stays capital under lower.
    QTest::newRow("upper leaves â é") << upper << u"âîûé"_qs << u"âîûé"_qs;
    QTest::newRow("lower ISPARTA") << lower << u"ISPARTA"_qs << u"ısparta"_qs;
    QTest::newRow("lower İZMİR") << lower << u"İZMİR"_qs << u"izmir"_qs;
    QTest::newRow("lower ŞİŞLİ") << lower << u"ŞİŞLİ"_qs << u"şişli"_qs;
    QTest::newRow("lower Âşık") << lower << u"Âşık"_qs << u"Âşık"_qs;
    QTest::newRow("lower trims tabs and newlines") << lower << u"\t\r\nKİTAP \n"_qs << u"kitap"_qs;
    // asciiUpper maps only a to z, so ç stays and i becomes the dotless capital I, not İ.
    QTest::newRow("ascii upper çiçek") << ascUpper << u"çiçek"_qs << u"çIçEK"_qs;
    QTest::newRow("ascii upper keeps spaces") << ascUpper << u" ab "_qs << u" AB "_qs;
    QTest::newRow("ascii lower ÇİÇEK") << ascLower << u"ÇİÇEK"_qs << u"ÇİÇek"_qs;
    QTest::newRow("first line crlf") << firstLine << u"abc\r\ndef"_qs << u"abc"_qs;
    // firstLine cuts only at CR LF; a lone LF keeps the whole text.
    QTest::newRow("first line lf only") << firstLine << u"abc\ndef"_qs << u"abc\ndef"_qs;
    QTest::newRow("first line empty") << firstLine << QString() << QString();
    // trimmed removes control characters below the space as well as spaces at both ends, and keeps
    // the inner space.
    QTest::newRow("trim controls") << trim << u"\x01\x1f a b \x20"_qs << u"a b"_qs;
    QTest::newRow("trim only controls") << trim << u" \t\r\n"_qs << QString();
}

void TestTurkishText::textFunctions()
{
    QFETCH(Function, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(function(input), expected);
}

void TestTurkishText::trimKeepsNoBreakSpace()
{
    // U+00A0 is not among the characters trimmed, so only the trailing ASCII space is removed.
    const QString text = QStringLiteral("\u00a0kitap\u00a0 ");
    QCOMPARE(TurkishText::trimmed(text), QStringLiteral("\u00a0kitap\u00a0"));
    QCOMPARE(TurkishText::upper(text), QStringLiteral("\u00a0KİTAP\u00a0"));
}

QTEST_GUILESS_MAIN(TestTurkishText)
#include "tst_turkishtext.moc"

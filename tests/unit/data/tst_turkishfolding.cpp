/*
 * Checks that TurkishFolding lower-cases text the Turkish way and gives the same UTF-8 bytes
 * whether it reads UTF-8 or UTF-16. Each data row pairs an input with its expected folding.
 * folding() runs both appendFolded overloads and foldedUtf8 on that input and requires all three
 * to agree. loneSurrogate checks that unpaired UTF-16 halves become U+FFFD.
 */
#include "data/TurkishFolding.h"

#include <QtTest>

class TestTurkishFolding : public QObject {
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void loneSurrogate();
};

void TestTurkishFolding::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("dotless I") << u"KIŞ kış"_qs << u"kış kış"_qs;
    QTest::newRow("dotted I") << u"İSTANBUL istanbul"_qs << u"istanbul istanbul"_qs;
    QTest::newRow("Turkish letters") << u"ÇĞÖŞÜ çğöşü"_qs << u"çğöşü çğöşü"_qs;
    QTest::newRow("circumflex kept") << u"KÂR"_qs << u"kâr"_qs;
    // Each character maps to exactly one: ß is not expanded to "ss", and the last Σ becomes σ, not
    // the final form ς.
    QTest::newRow("simple folding keeps sharp s") << u"STRAßE"_qs << u"straße"_qs;
    QTest::newRow("Greek") << u"ΣΑΣ"_qs << u"σασ"_qs;
    // 𐐀 is a surrogate pair in UTF-16, so both overloads must fold whole pairs.
    QTest::newRow("beyond the BMP") << u"𐐀𐐨"_qs << u"𐐨𐐨"_qs;
    QTest::newRow("digits and signs") << u"1-2_%\t"_qs << u"1-2_%\t"_qs;
    QTest::newRow("empty") << QString() << QString();
}

// The folding of UTF-16 text and of UTF-8 text give the same bytes.
void TestTurkishFolding::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    const QByteArray utf8 = text.toUtf8();
    std::string fromUtf8;
    TurkishFolding::appendFolded(std::string_view(utf8.constData(), size_t(utf8.size())), fromUtf8);
    // Starting from "x" proves that appendFolded appends and keeps what the string already held.
    std::string fromUtf16 = "x";
    TurkishFolding::appendFolded(
        std::u16string_view(QStringView(text).utf16(), size_t(text.size())), fromUtf16);
    QCOMPARE(QString::fromStdString(fromUtf8), folded);
    QCOMPARE(fromUtf16, "x" + fromUtf8);
    QCOMPARE(TurkishFolding::foldedUtf8(text), fromUtf8);
}

void TestTurkishFolding::loneSurrogate()
{
    // 0xD801 is a high half followed by 'B', and 0xDC00 is a low half with nothing before it; each
    // becomes one U+FFFD while the letters around them still fold.
    const std::u16string text = {u'A', char16_t(0xD801), u'B', char16_t(0xDC00)};
    std::string folded;
    TurkishFolding::appendFolded(std::u16string_view(text), folded);
    QCOMPARE(QString::fromStdString(folded), u"a\uFFFDb\uFFFD"_qs);
}

QTEST_GUILESS_MAIN(TestTurkishFolding)
#include "tst_turkishfolding.moc"

/*
 * Checks TurkishFolding's case folding under its two rules, Like and Turkish, on UTF-8 and UTF-16
 * input and through its string and character helpers. folding_data builds each shared case once
 * per rule, then adds the two rows where the rules part. folding runs every row through
 * appendFolded on both encodings, then through foldedUtf8 and fold, and requires all four results
 * to agree. loneSurrogate checks that an unpaired UTF-16 surrogate comes out as the replacement
 * character while the letters around it still fold.
 */
#include "text/TurkishFolding.h"

#include <QtTest>

using Rule = TurkishFolding::Rule;

class TestTurkishFolding : public QObject {
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void loneSurrogate_data();
    void loneSurrogate();
};

void TestTurkishFolding::folding_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    // Each row name is prefixed with its rule, so both rules run the same table of cases; addRow
    // formats the name printf-style.
    for (const Rule rule : {Rule::Like, Rule::Turkish}) {
        const char* name = rule == Rule::Like ? "LIKE" : "Turkish";
        QTest::addRow("%s: dotted capital İ is i", name)
            << rule << u"İSTANBUL istanbul"_qs << u"istanbul istanbul"_qs;
        QTest::addRow("%s: dotless ı stays", name) << rule << u"ılık kış"_qs << u"ılık kış"_qs;
        QTest::addRow("%s: Turkish letters", name)
            << rule << u"ÇĞÖŞÜ çğöşü"_qs << u"çğöşü çğöşü"_qs;
        QTest::addRow("%s: circumflex kept", name) << rule << u"KÂR"_qs << u"kâr"_qs;
        // Simple folding maps one character to one, so ß is kept rather than expanded to two
        // letters.
        QTest::addRow("%s: simple folding keeps sharp s", name)
            << rule << u"STRAßE"_qs << u"straße"_qs;
        // Both capital sigmas fold to the same σ; no final form is chosen.
        QTest::addRow("%s: Greek", name) << rule << u"ΣΑΣ"_qs << u"σασ"_qs;
        // A character beyond the BMP arrives as a surrogate pair in UTF-16 and must fold as one
        // character, not as two halves.
        QTest::addRow("%s: beyond the BMP", name) << rule << u"𐐀𐐨"_qs << u"𐐨𐐨"_qs;
        QTest::addRow("%s: digits and signs", name) << rule << u"1-2_%\t"_qs << u"1-2_%\t"_qs;
        QTest::addRow("%s: empty", name) << rule << QString() << QString();
        // The backtick, U+2018, U+2019 and U+02BC all come out as the ASCII apostrophe.
        QTest::addRow("%s: every apostrophe is one", name)
            << rule << u"a'b`c\u2018d\u2019e\u02BCf"_qs << u"a'b'c'd'e'f"_qs;
        QTest::addRow("%s: other quotation marks stay", name)
            << rule << u"\"\u201C\u201D\u00B4"_qs << u"\"\u201C\u201D\u00B4"_qs;
    }
    // The two rules part only at the ASCII capital I.
    QTest::newRow("LIKE: capital I is i")
        << Rule::Like << u"KIŞ KITAP Isparta"_qs << u"kiş kitap isparta"_qs;
    QTest::newRow("Turkish: capital I is ı")
        << Rule::Turkish << u"KIŞ KITAP Isparta"_qs << u"kış kıtap ısparta"_qs;
}

// The folding of UTF-16 text and of UTF-8 text give the same bytes, and the same characters as
// the folding of single characters.
void TestTurkishFolding::folding()
{
    QFETCH(Rule, rule);
    QFETCH(QString, text);
    QFETCH(QString, folded);
    const QByteArray utf8 = text.toUtf8();
    std::string fromUtf8;
    TurkishFolding::appendFolded(std::string_view(utf8.constData(), size_t(utf8.size())), fromUtf8,
                                 rule);
    // fromUtf16 starts non-empty to show that appendFolded appends to what is already there; the
    // comparison below expects the "x" prefix kept.
    std::string fromUtf16 = "x";
    TurkishFolding::appendFolded(
        std::u16string_view(QStringView(text).utf16(), size_t(text.size())), fromUtf16, rule);
    QCOMPARE(QString::fromStdString(fromUtf8), folded);
    QCOMPARE(fromUtf16, "x" + fromUtf8);
    QCOMPARE(TurkishFolding::foldedUtf8(text, rule), fromUtf8);
    // toUcs4 gives code points, so fold's u32string is compared character by character, including
    // those beyond the BMP.
    const QList<uint> characters = folded.toUcs4();
    QCOMPARE(TurkishFolding::fold(text, rule),
             std::u32string(characters.begin(), characters.end()));
}

void TestTurkishFolding::loneSurrogate_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::newRow("LIKE") << Rule::Like;
    QTest::newRow("Turkish") << Rule::Turkish;
}

void TestTurkishFolding::loneSurrogate()
{
    QFETCH(Rule, rule);
    // 0xD801 is a high surrogate followed by B, not by a low one, and 0xDC00 is a low surrogate
    // with no high one before it; each must become U+FFFD.
    const std::u16string text = {u'A', char16_t(0xD801), u'B', char16_t(0xDC00)};
    std::string folded;
    TurkishFolding::appendFolded(std::u16string_view(text), folded, rule);
    QCOMPARE(QString::fromStdString(folded), u"a\uFFFDb\uFFFD"_qs);
}

QTEST_GUILESS_MAIN(TestTurkishFolding)
#include "tst_turkishfolding.moc"

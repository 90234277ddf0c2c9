/*
 * Tests how RTF \fcharset numbers and symbol font names map to code pages, and how ByteDecoder
 * turns bytes in those code pages into text. Each decode row gives its bytes as a hex string,
 * decodes them in one call and then flushes, so no byte is left pending. The last test feeds a
 * double-byte code page one byte per call, to show that a lead byte waits for its trail byte and
 * that flush turns a lone lead byte into U+FFFD.
 */
#include "richtext/RtfCodePages.h"

#include <QtTest>

using namespace RichText;

class TestRtfCodePages : public QObject {
    Q_OBJECT
private slots:
    void charsets_data();
    void charsets();
    void symbolFonts_data();
    void symbolFonts();
    void decode_data();
    void decode();
    void leadByteWaitsForItsTrailByte();
};

void TestRtfCodePages::charsets_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("codePage");
    QTest::newRow("Turkish") << 162 << 1254;
    QTest::newRow("ANSI") << 0 << 1252;
    QTest::newRow("Central European") << 238 << 1250;
    QTest::newRow("Cyrillic") << 204 << 1251;
    QTest::newRow("Greek") << 161 << 1253;
    QTest::newRow("Hebrew") << 177 << 1255;
    QTest::newRow("Arabic") << 178 << 1256;
    QTest::newRow("Baltic") << 186 << 1257;
    // Charset 2 maps to the SymbolCodePage constant rather than to a Windows number.
    QTest::newRow("symbol") << 2 << SymbolCodePage;
    QTest::newRow("Shift-JIS") << 128 << 932;
    QTest::newRow("Mac") << 77 << 10000;
    // Charset 1 and an unknown charset both give 0, meaning the document's own code page applies.
    QTest::newRow("default: the document's") << 1 << 0;
    QTest::newRow("unknown: the document's") << 256 << 0;
}

void TestRtfCodePages::charsets()
{
    QFETCH(int, charset);
    QTEST(codePageForCharset(charset), "codePage");
}

void TestRtfCodePages::symbolFonts_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("codePage");
    QTest::newRow("Symbol") << u"Symbol"_qs << SymbolCodePage;
    // Wingdings 2 counts as Wingdings, and Webdings gets the private-use page.
    QTest::newRow("Wingdings") << u"Wingdings 2"_qs << WingdingsCodePage;
    QTest::newRow("other") << u"Webdings"_qs << PrivateSymbolCodePage;
}

void TestRtfCodePages::symbolFonts()
{
    QFETCH(QString, font);
    QTEST(symbolCodePageFor(font), "codePage");
}

void TestRtfCodePages::decode_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1254") << 1254 << QByteArray("e7f0fdddfec7d0d6dedc80") << u"çğıİşÇĞÖŞÜ€"_qs;
    QTest::newRow("1252") << 1252 << QByteArray("e7fdf0") << u"çýð"_qs;
    QTest::newRow("1250") << 1250 << QByteArray("9ee8") << u"žč"_qs;
    QTest::newRow("1251") << 1251 << QByteArray("cceef1") << u"Мос"_qs;
    QTest::newRow("1253") << 1253 << QByteArray("c1e8") << u"Αθ"_qs;
    QTest::newRow("Symbol") << SymbolCodePage << QByteArray("6162b7d6") << u"αβ•√"_qs;
    QTest::newRow("Wingdings bullets")
        << WingdingsCodePage << QByteArray("a7d841") << u"▪➢\uF041"_qs;
    QTest::newRow("other symbol font") << PrivateSymbolCodePage << QByteArray("41") << u"\uF041"_qs;
    QTest::newRow("932") << 932 << QByteArray("93fa967b") << u"日本"_qs;
    QTest::newRow("UTF-8") << Utf8CodePage << QByteArray("c3a7c4b1") << u"çı"_qs;
    // A code page number with no table of its own decodes as 1252.
    QTest::newRow("unknown reads as 1252") << 12345 << QByteArray("e7") << u"ç"_qs;
}

void TestRtfCodePages::decode()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, hex);
    // fromHex turns the hex column into the raw bytes.
    const QByteArray bytes = QByteArray::fromHex(hex);
    ByteDecoder decoder(codePage);
    QString out;
    // decode takes a pointer-and-length view of the bytes; flush then emits anything still held.
    decoder.decode({bytes.constData(), std::size_t(bytes.size())}, out);
    decoder.flush(out);
    QTEST(out, "expected");
}

void TestRtfCodePages::leadByteWaitsForItsTrailByte()
{
    ByteDecoder decoder(932);
    QVERIFY(decoder.isMultiByte());
    QString out;
    // A lone lead byte gives no output yet.
    decoder.decode("\x93", out);
    QCOMPARE(out, QString());
    decoder.decode("\xfa", out);
    QCOMPARE(out, u"日"_qs);
    // A second lead byte with no trail byte becomes U+FFFD at flush.
    decoder.decode("\x93", out);
    decoder.flush(out);
    QCOMPARE(out, u"日\uFFFD"_qs);
}

// QTEST_APPLESS_MAIN runs without an application object, which these tests do not need.
QTEST_APPLESS_MAIN(TestRtfCodePages)
#include "tst_rtfcodepages.moc"

/*
 * Tests loadDescription, which fills a QTextDocument from a stored value and reports whether it
 * read RTF or plain text or failed, along with descriptionPlainText and isEvidentlyBinary. The
 * load rows cover null and empty values and RTF given as text or as bytes in code page 1254 or
 * UTF-8. They also cover plain text with every kind of line break, zeros that end the text, markup
 * that is not RTF or nests too deeply, and image bytes. Each load starts from a document that
 * already holds other text, so every row also checks that none of it survives. The remaining slots
 * check the pane font, link detection in plain text and the reset on an empty value.
 */
#include "richtext/Description.h"
#include "richtext/DocumentText.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <QtTest>

using namespace RichText;

namespace {

// Encodes a solid 8 by 8 image in the given format, so the loader gets genuine file headers to
// judge.
QByteArray imageBytes(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pane's initial document as stored: 120 bytes of RTF that end with a zero byte.
QByteArray initialDocument()
{
    // The zero byte must be appended separately, because a QByteArray built from a literal stops
    // at the literal's end. Appending it brings the size to the 120 bytes that initTestCase
    // checks.
    return QByteArray("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil"
                      "\\fcharset162 Tahoma;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs16\\par\r\n}\r\n") +
           '\0';
}

} // namespace

// Registration lets QTest hold the enum in a data column and lets QTEST compare it.
Q_DECLARE_METATYPE(RichText::DescriptionFormat)

class TestDescription : public QObject {
    Q_OBJECT
private slots:
    // Guards the fixture itself: if the literal changed length, the initial document row would no
    // longer match the stored form.
    void initTestCase() { QCOMPARE(initialDocument().size(), 120); }
    void load_data();
    void load();
    void textWithoutAFontUsesThePaneFont();
    void linksInPlainText();
    void emptyValueLeavesNothingBehind();
    void evidentlyBinary_data();
    void evidentlyBinary();
};

void TestDescription::load_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<DescriptionFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");

    const auto rtf = DescriptionFormat::Rtf;
    const auto plain = DescriptionFormat::PlainText;
    const auto failed = DescriptionFormat::Failed;
    // The columns are the value, the format loadDescription must report, the text
    // documentPlainText must give and the block count. A QTextDocument always has at least one
    // block, so even a null value expects 1.
    QTest::newRow("null") << QVariant() << plain << QString() << 1;
    QTest::newRow("empty text") << QVariant(QString()) << plain << QString() << 1;
    QTest::newRow("initial document") << QVariant(initialDocument()) << rtf << QString() << 1;
    QTest::newRow("RTF as text, raw letters")
        << QVariant(u"{\\rtf1\\ansi\\ansicpg1254 çiçek \\'fd}"_qs) << rtf << u"çiçek ı"_qs << 1;
    QTest::newRow("RTF as text after a byte order mark")
        << QVariant(u"\uFEFF{\\rtf1 a}"_qs) << rtf << u"a"_qs << 1;
    // \par makes two blocks, but it adds only one space in the text. In the same way, the
    // four-line plain row gives four blocks and three spaces.
    QTest::newRow("RTF bytes in code page 1254")
        << QVariant(QByteArray("{\\rtf1\\ansi\\ansicpg1254 \xe7i\xe7"
                               "ek\\par da\xf0}"))
        << rtf << u"çiçek dağ"_qs << 2;
    QTest::newRow("RTF bytes in UTF-8")
        << QVariant(u"{\\rtf1 çiçek}"_qs.toUtf8()) << rtf << u"çiçek"_qs << 1;
    QTest::newRow("plain text, every line break")
        << QVariant(u"bir\niki\r\nüç\rdört"_qs) << plain << u"bir iki üç dört"_qs << 4;
    QTest::newRow("plain bytes in code page 1254") << QVariant(QByteArray("\xe7i\xe7"
                                                                          "ek\nda\xf0"))
                                                   << plain << u"çiçek dağ"_qs << 2;
    // The trailing newline opens a second, empty block, and the join before that block is the
    // trailing space in "ağaç ".
    QTest::newRow("plain bytes in UTF-8")
        << QVariant(u"ağaç\n"_qs.toUtf8()) << plain << u"ağaç "_qs << 2;
    QTest::newRow("zero bytes end the text")
        << QVariant(QByteArray("metin\0\0", 7)) << plain << u"metin"_qs << 1;
    QTest::newRow("not RTF: markup shown")
        << QVariant(QByteArray("/{\\rtf1 x}")) << plain << u"/{\\rtf1 x}"_qs << 1;
    // With {\rtf1 the braces nest 301 deep, more than the reader accepts. The value therefore
    // falls back to plain text, and the markup shows unchanged.
    const QByteArray deep = "{\\rtf1" + QByteArray(300, '{') + "a" + QByteArray(300, '}') + "}";
    QTest::newRow("RTF nested too deeply: markup shown")
        << QVariant(deep) << plain << QString::fromLatin1(deep) << 1;
    QTest::newRow("zero byte ends plain bytes")
        << QVariant(QByteArray("abc\0def", 7)) << plain << u"abc"_qs << 1;
    QTest::newRow("zero character ends plain text")
        << QVariant(u"abc"_qs + QChar(0) + u"def"_qs) << plain << u"abc"_qs << 1;
    QTest::newRow("zero byte after line breaks")
        << QVariant(QByteArray("bir\r\nkap\xfd\0\xfc\n\xe7", 13)) << plain << u"bir kapı"_qs << 2;
    // The \xff after the zero is not valid UTF-8. The text before the zero still decodes as UTF-8,
    // which shows that only the bytes before the first zero choose the encoding.
    QTest::newRow("bytes after the zero decide no encoding")
        << QVariant(u"çiçek"_qs.toUtf8() + '\0' + "\xff") << plain << u"çiçek"_qs << 1;
    QTest::newRow("control character after the zero")
        << QVariant(QByteArray("ab\0\x01\x1b", 5)) << plain << u"ab"_qs << 1;
    // The \1 before the zero marks the value as binary, so the format is Failed and the pane shows
    // the failure text.
    QTest::newRow("control character before the zero")
        << QVariant(QByteArray("a\1b\0c", 5)) << failed << u"(Failed to Load Stream)"_qs << 1;
    QTest::newRow("zero byte ends RTF bytes")
        << QVariant(QByteArray("{\\rtf1 abc\0def}", 15)) << rtf << u"abc"_qs << 1;
    QTest::newRow("zero character ends RTF text")
        << QVariant(u"{\\rtf1 \\u231?i\\u231?ek\\par x"_qs + QChar(0) + u"y}"_qs) << rtf
        << u"çiçek x"_qs << 2;
    QTest::newRow("zero byte ends RTF bytes in UTF-8")
        << QVariant(u"{\\rtf1 çiçek"_qs.toUtf8() + '\0' + "\xff}") << rtf << u"çiçek"_qs << 1;
    // A JFIF header holds no control character before its first zero byte: the four letters
    // before it show.
    QTest::newRow("JPEG") << QVariant(imageBytes("JPEG")) << plain << u"ÿØÿà"_qs << 1;
    // Unlike the JPEG header, the PNG signature holds a control character before its first zero
    // byte, so the bytes count as binary.
    QTest::newRow("PNG") << QVariant(imageBytes("PNG")) << failed << u"(Failed to Load Stream)"_qs
                         << 1;
}

// What the pane shows, and the same text without a document.
void TestDescription::load()
{
    QFETCH(QVariant, value);
    QTextDocument document;
    // Starting from existing text means a row that loads nothing still proves the document was
    // cleared.
    document.setPlainText(u"önceki açıklama"_qs);
    QTEST(loadDescription(document, value, RtfFixtures::paneFont()), "format");
    QTEST(documentPlainText(document), "text");
    QTEST(document.blockCount(), "blocks");
    // descriptionPlainText works from the value alone and must give exactly what the loaded pane
    // shows.
    QCOMPARE(descriptionPlainText(value), documentPlainText(document));
}

// Plain text, the failure text and RTF text without a font of its own: the pane's font.
void TestDescription::textWithoutAFontUsesThePaneFont()
{
    // The three values are plain text, a value that fails on its control byte, and RTF that sets
    // bold but no font.
    for (const QVariant& value : {QVariant(u"düz metin"_qs), QVariant(QByteArray("a\1b")),
                                  QVariant(QByteArray("{\\rtf1 \\b kal\\'fdn}"))}) {
        QTextDocument document;
        loadDescription(document, value, RtfFixtures::paneFont());
        QCOMPARE(document.defaultFont(), RtfFixtures::paneFont());
        QTextCursor cursor(&document);
        // The format at position 1 is that of the first character. It must not set a family or
        // pixel size, so the text takes the document default that paneFont supplied.
        cursor.setPosition(1);
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontFamilies));
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontPixelSize));
    }
}

void TestDescription::linksInPlainText()
{
    QTextDocument document;
    // Position 7 falls inside the web address, which starts at index 5. Position 30 lies inside
    // the file path, which must not become a link.
    loadDescription(document, u"Bkz. www.tdk.gov.tr ya da C:\\kavrel.exe"_qs,
                    RtfFixtures::paneFont());
    QTextCursor cursor(&document);
    cursor.setPosition(7);
    QVERIFY(cursor.charFormat().isAnchor());
    QCOMPARE(cursor.charFormat().anchorHref(), u"www.tdk.gov.tr"_qs);
    cursor.setPosition(30);
    QVERIFY(!cursor.charFormat().isAnchor());
}

// A row without a description shows no bullet, alignment or colour of the row before.
void TestDescription::emptyValueLeavesNothingBehind()
{
    QTextDocument document;
    loadDescription(document,
                    QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\li720\\cf1 "
                               "{\\pntext \\'b7\\tab}k\\'fdrm\\'fdz\\'fd}"),
                    RtfFixtures::paneFont());
    // This confirms that the first load took effect, so the checks after the reset cannot pass by
    // default.
    QCOMPARE(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    // A null value must reset the block and character formats, not just remove the text. Otherwise
    // the centring, the 720-twip indent and the red colour of the previous row would carry over to
    // the empty block.
    loadDescription(document, QVariant(), RtfFixtures::paneFont());
    QVERIFY(document.isEmpty());
    QCOMPARE(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
    QCOMPARE(document.firstBlock().blockFormat().leftMargin(), 0.0);
    QVERIFY(!document.firstBlock().charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

void TestDescription::evidentlyBinary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");
    // Tabs and line breaks count as text. A zero and everything after it are ignored. Any other
    // control character that comes before the first zero, or in text without a zero, marks the
    // text as binary. The empty string is not binary.
    QTest::newRow("text") << u"çiçek\tdağ\r\n"_qs << false;
    QTest::newRow("terminating zeros") << u"abc"_qs + QChar(0) + QChar(0) << false;
    QTest::newRow("zero inside") << u"a"_qs + QChar(0) + u"b"_qs << false;
    QTest::newRow("control after a zero") << u"a"_qs + QChar(0) + u"\x1b"_qs << false;
    QTest::newRow("control before a zero") << u"a\x1b"_qs + QChar(0) << true;
    QTest::newRow("escape") << u"a\x1b[0m"_qs << true;
    QTest::newRow("form feed") << u"a\fb"_qs << true;
    QTest::newRow("empty") << QString() << false;
}

void TestDescription::evidentlyBinary()
{
    QFETCH(QString, text);
    QTEST(isEvidentlyBinary(text), "binary");
}

QTEST_MAIN(TestDescription)
#include "tst_description.moc"

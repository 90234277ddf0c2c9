/*
 * Checks the RTF writer. The tested paths are the escaping of text, the header, links, pictures,
 * writing a selection, building clipboard data and the document-free writer for plain paragraphs.
 * `signature` flattens a document into one line per paragraph and one per character, each with the
 * formats the pane shows. Two documents can then be compared as string lists, and `QCOMPARE` lists
 * the lines that differ. `read` parses RTF bytes, and `rtfOf` writes plain text through a document
 * with the pane's font.
 */
#include "richtext/DocumentText.h"
#include "richtext/RichTextMimeData.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfDocumentWriter.h"
#include "richtext/RtfEscape.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace RichText;
using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    auto document = std::make_unique<QTextDocument>();
    if (!readRtf(*document, RtfFixtures::view(rtf)))
        return nullptr;
    document->setDefaultFont(RtfFixtures::paneFont());
    return document;
}

QString colorName(const QTextFormat& format, int property)
{
    // An absent brush gives an empty string, so "unset" differs from any explicit colour,
    // including black.
    return format.hasProperty(property) ? format.brushProperty(property).color().name() : QString();
}

// Every paragraph's format and every character's format, as far as the pane shows them.
QStringList signature(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat paragraph = block.blockFormat();
        QStringList tabs;
        for (const QTextOption::Tab& tab : paragraph.tabPositions())
            tabs.append(u"%1/%2"_qs.arg(tab.position).arg(int(tab.type)));
        lines.append(u"paragraph %1 align %2 margins %3 %4 %5 %6 %7 line %8 %9 tabs %10"_qs
                         .arg(block.blockNumber())
                         .arg(int(paragraph.alignment() & Qt::AlignHorizontal_Mask))
                         .arg(paragraph.leftMargin())
                         .arg(paragraph.rightMargin())
                         .arg(paragraph.textIndent())
                         .arg(paragraph.topMargin())
                         .arg(paragraph.bottomMargin())
                         .arg(paragraph.lineHeightType())
                         .arg(paragraph.lineHeight())
                         .arg(tabs.join(u',')));
        // Fragments are visited in order. Each character gets its own line, so a format boundary
        // that moves by one character changes the list.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font().resolve(document.defaultFont());
            QString look = u"%1 %2px b%3 i%4 u%5 s%6 v%7 fg%8 bg%9 caps%10"_qs.arg(font.family())
                               .arg(font.pixelSize())
                               .arg(format.fontWeight() >= QFont::DemiBold)
                               .arg(format.fontItalic())
                               .arg(int(format.underlineStyle()))
                               .arg(format.fontStrikeOut())
                               .arg(int(format.verticalAlignment()))
                               .arg(colorName(format, QTextFormat::ForegroundBrush))
                               .arg(colorName(format, QTextFormat::BackgroundBrush))
                               .arg(int(format.fontCapitalization()));
            if (format.isAnchor())
                look += u" link "_qs + format.anchorHref();
            // Pictures are compared by their requested width and height only, not by their image
            // data.
            if (format.isImageFormat())
                look += u" image %1x%2"_qs.arg(format.toImageFormat().width())
                            .arg(format.toImageFormat().height());
            for (const QChar c : fragment.text())
                lines.append(QString(c) + u' ' + look);
        }
    }
    return lines;
}

QByteArray rtfOf(const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(RtfFixtures::paneFont());
    // The text is inserted with no formats of its own, so everything written comes from the
    // default font and the plain text.
    document.setPlainText(text);
    return writeRtf(document);
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void escapedText_data();
    void escapedText();
    void charactersAsHexOrUnicode();
    void headerIsTurkish();
    void lastEmptyParagraphSurvives();
    void linkTargetKeepsQuotesAndBackslashes();
    void selectionAlone();
    void mimeDataCarriesRtfHtmlAndText();
    void plainParagraphsAsTheDocument_data();
    void plainParagraphsAsTheDocument();
};

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<QByteArray>("rtf");
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf;
}

void TestRtfWriter::escapedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii") << u"tree, 2 b."_qs << u"tree, 2 b."_qs;
    QTest::newRow("braces and backslash") << u"a\\b{c}"_qs << u"a\\\\b\\{c\\}"_qs;
    QTest::newRow("turkish lower") << u"çğıöşü"_qs << u"\\'e7\\'f0\\'fd\\'f6\\'fe\\'fc"_qs;
    QTest::newRow("turkish upper") << u"ÇĞİÖŞÜ"_qs << u"\\'c7\\'d0\\'dd\\'d6\\'de\\'dc"_qs;
    QTest::newRow("circumflex and euro") << u"â€"_qs << u"\\'e2\\'80"_qs;
    QTest::newRow("latin-1 letter not in 1254") << u"ð"_qs << u"\\u240?"_qs;
    QTest::newRow("ipa") << u"/ʒˈ/"_qs << u"/\\u658?\\u712?/"_qs;
    // Code units above 32767 are written as signed 16-bit values: 0xFFFD is 65533, and 65533 −
    // 65536 gives −3.
    QTest::newRow("above 32767") << QString(QChar(0xFFFD)) << u"\\u-3?"_qs;
    // A character outside the BMP goes out as its two UTF-16 units, each signed. 0xD83D becomes
    // −10179 and 0xDE00 becomes −8704.
    QTest::newRow("surrogate pair")
        << QString::fromUcs4(U"\U0001F600") << u"\\u-10179?\\u-8704?"_qs;
    // A tab becomes `\tab` with its delimiting space, and the other control characters are
    // dropped.
    QTest::newRow("tab and control") << u"a\tb\u0001c\u007fd"_qs << u"a\\tab bcd"_qs;
    QTest::newRow("line separator and no-break space")
        << u"a\u2028b\u00a0c"_qs << u"a\\line b\\~c"_qs;
    // The object replacement character is dropped from escaped text.
    QTest::newRow("object replacement dropped") << u"a\ufffcb"_qs << u"ab"_qs;
    QTest::newRow("long text of escapes")
        << u"ş{\U0001F600a"_qs.repeated(300) << u"\\'fe\\{\\u-10179?\\u-8704?a"_qs.repeated(300);
}

void TestRtfWriter::escapedText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The buffer starts with "x" to check that escaping appends to existing bytes without touching
    // them.
    QByteArray out = "x";
    RichText::appendRtfEscaped(text, out);
    QCOMPARE(QString::fromLatin1(out), u'x' + expected);
}

// Read, write, read: the same text and the same formats.
void TestRtfWriter::roundTrip()
{
    QFETCH(QByteArray, rtf);
    const auto first = read(rtf);
    QVERIFY(first);
    const auto second = read(writeRtf(*first));
    QVERIFY(second);
    // Plain text is compared separately first, so a text change fails with a readable message
    // before the signature check.
    QCOMPARE(documentPlainText(*second), documentPlainText(*first));
    QCOMPARE(signature(*second), signature(*first));
}

void TestRtfWriter::charactersAsHexOrUnicode()
{
    const QString text = u"çğıİşÖ€ Москва \U0001F4A9 {}\\\tson"_qs;
    const QByteArray rtf = rtfOf(text);
    QVERIFY(rtf.contains("\\'e7\\'f0\\'fd\\'dd\\'fe\\'d6\\'80 "));
    QVERIFY(rtf.contains("\\u1052?\\u1086?"));
    QVERIFY(rtf.contains("\\u-10179?\\u-9047?"));
    QVERIFY(rtf.contains("\\{\\}\\\\\\tab son"));
    for (const char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    const auto again = read(rtf);
    QVERIFY(again);
    QCOMPARE(documentPlainText(*again), text);
}

void TestRtfWriter::headerIsTurkish()
{
    const QByteArray rtf = rtfOf(u"a"_qs);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl"
                           "{\\f0\\fnil\\fcharset162 Tahoma;}}"));
    QVERIFY(rtf.contains("\\fs16"));
    QVERIFY(rtf.endsWith("}\r\n"));
}

void TestRtfWriter::lastEmptyParagraphSurvives()
{
    // "a\n" and "\n\n" end in an empty block and "" is one empty block. The block count must
    // survive the write and read, so the trailing empty paragraph is not lost.
    for (const QString& text : {u"a\n"_qs, u"\n\n"_qs, u""_qs}) {
        QTextDocument document;
        document.setPlainText(text);
        const auto again = read(writeRtf(document));
        QVERIFY(again);
        QCOMPARE(again->blockCount(), document.blockCount());
    }
}

void TestRtfWriter::linkTargetKeepsQuotesAndBackslashes()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(u"http://örnek.com.tr/a\"b\\c"_qs);
    cursor.insertText(u"bağ"_qs, link);
    cursor.insertText(u" sonra"_qs, QTextCharFormat());
    const QByteArray rtf = writeRtf(document);
    // The target goes into the field instruction quoted. Its quote and backslash get a backslash
    // each, and RTF escaping then doubles every backslash, giving two before the quote and four in
    // place of the one.
    QVERIFY(rtf.contains(
        "{\\field{\\*\\fldinst{HYPERLINK \"http://\\'f6rnek.com.tr/a\\\\\"b\\\\\\\\c\"}}"));
    const auto again = read(rtf);
    QVERIFY(again);
    QTextCursor inside(again.get());
    // A cursor reports the format of the character before it. Position 2 gives the link text's
    // second character, and position 5 gives the "s" after the link.
    inside.setPosition(2);
    QCOMPARE(inside.charFormat().anchorHref(), link.anchorHref());
    inside.setPosition(5);
    QVERIFY(!inside.charFormat().isAnchor());
}

void TestRtfWriter::selectionAlone()
{
    const auto document = read(RtfFixtures::named("bold, colour and other runs"));
    QVERIFY(document);
    QTextCursor selection = document->find(u"kalın düz"_qs);
    QVERIFY(selection.hasSelection());
    // Writing a cursor writes only its selection; the result is read back as a document of its
    // own.
    const auto part = read(writeRtf(selection));
    QVERIFY(part);
    QCOMPARE(documentPlainText(*part), u"kalın düz"_qs);
    QTextCursor cursor(part.get());
    // Position 1 gives the first character, which is bold. Position 8 gives the eighth, inside the
    // normal word after the space.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
}

void TestRtfWriter::mimeDataCarriesRtfHtmlAndText()
{
    const auto document = read(RtfFixtures::named("png picture"));
    QVERIFY(document);
    QTextCursor selection(document.get());
    selection.select(QTextCursor::Document);
    const std::unique_ptr<QMimeData> data(createMimeData(selection));
    QVERIFY(data->hasFormat(RtfMimeType));
    QVERIFY(data->hasHtml());
    // The picture contributes no character to the plain text, so the two spaces around it end up
    // next to each other.
    QCOMPARE(data->text(), u"Resim:  bitti"_qs);
    const QByteArray rtf = data->data(RtfMimeType);
    QVERIFY(rtf.contains("{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300"));
    const auto again = read(rtf);
    QVERIFY(again);
    // Reading the clipboard's RTF back gives the same signature as the source, picture size
    // included.
    QCOMPARE(signature(*again), signature(*document));
}

void TestRtfWriter::plainParagraphsAsTheDocument_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QFont>("font");

    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(13);
    QFont points(u"DejaVu Sans"_s, 11);
    QFont oddPixels(u"Font; with semicolons {and} braces"_s);
    oddPixels.setPixelSize(11);
    const QString longLine = u"kelime\tçeviri "_s.repeated(20000);

    // Each row from this helper uses the pixel-sized Tahoma font; the last three rows use a
    // point-sized font and a family name with RTF special characters.
    const auto row = [&](const char* name, const QStringList& paragraphs) {
        QTest::addRow("%s, Tahoma", name) << paragraphs << tahoma;
    };
    row("no paragraphs", {});
    row("one empty", {QString()});
    row("two empty", {QString(), QString()});
    row("one word", {u"kelime"_s});
    row("several", {u"bir"_s, u"iki"_s, u"üç"_s});
    row("empty between", {u"bir"_s, QString(), QString(), u"iki"_s});
    row("empty first", {QString(), u"iki"_s});
    row("empty last", {u"bir"_s, QString()});
    row("tabs", {u"\tgirinti\tsekme\t"_s});
    row("spaces around", {u"  baş ve son  "_s, u" "_s});
    row("very long", {longLine, longLine});
    row("Turkish letters", {u"ğüşıöçİĞÜŞÖÇ â î û"_s});
    row("outside the code page", {u"€ ж ε 漢 ﬁ"_s});
    row("outside the plane", {u"😀 🇹🇷 𝄞"_s});
    row("RTF specials", {u"{\\}"_s, u"\\par {\\b kalın}"_s, u"\\'e7"_s});
    row("control characters", {u"a\x01 b\x1f\x7f c"_s, u"\x02"_s, u"\x0b\x0c"_s});
    row("no-break and soft hyphen", {u"a\u00a0b\u00adc"_s});
    row("line separator", {u"satır\u2028satır"_s});
    row("object replacement", {u"\ufffc"_s, u"a\ufffcb"_s});
    row("replacement character", {u"\ufffd"_s});
    QTest::addRow("points") << QStringList{u"bir"_s, QString(), u"iki"_s} << points;
    QTest::addRow("odd family") << QStringList{u"bir"_s} << oddPixels;
    QTest::addRow("odd family, empty") << QStringList() << oddPixels;
}

// Paragraphs written without a document give the bytes of the document that a cursor makes of
// them.
void TestRtfWriter::plainParagraphsAsTheDocument()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QFont, font);
    QTextDocument document;
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    // Every paragraph after the first opens a new block first, so n paragraphs give n blocks. An
    // empty list still leaves the document's single empty block.
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs[i]);
    }
    QCOMPARE(document.blockCount(), std::max<qsizetype>(paragraphs.size(), 1));
    // The document-free writer must match the document writer byte for byte, header and font table
    // included.
    QCOMPARE(writePlainRtf(paragraphs, font), writeRtf(document));
    // A writer serves many documents: what it wrote before changes nothing.
    const RichText::PlainRtfWriter writer(font);
    // The result of this first call is discarded; only its effect on the writer's later output
    // matters.
    writer.write({u"önce"_s, QString(), u"{başka}"_s});
    QCOMPARE(writer.write(paragraphs), writeRtf(document));
    // The second identical call checks that the writer's own earlier calls leave no trace either.
    QCOMPARE(writer.write(paragraphs), writeRtf(document));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"

/*
 * Checks readRtf, which fills a QTextDocument from RTF bytes, against the shared fixtures and
 * inline documents. It covers plain text, character and paragraph formats, tables, link fields,
 * pictures, raw UTF-8 input, refusal and group nesting. Each test reads one document through read
 * or readRtf, then looks into the QTextDocument with the helpers below: formatAt for one
 * character, firstTable and cellText for tables, and firstImage with the document's image resource
 * for pictures. Expected sizes are in pixels and match 15 twips to a pixel, as 600 twips giving 40
 * pixels shows.
 */
#include "richtext/DocumentText.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfPictures.h"
#include "richtext/RtfReader.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <memory>

using namespace RichText;

namespace {

// Returns null when readRtf refuses the data, so each test's QVERIFY(document) fails at that point
// rather than reading an empty document.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    auto document = std::make_unique<QTextDocument>();
    if (!readRtf(*document, RtfFixtures::view(rtf)))
        return nullptr;
    return document;
}

// The format of one character: the one at offset within the first place that text is found.
QTextCharFormat formatAt(const QTextDocument& document, const QString& text, int offset)
{
    // Only the first match is used, so the text must occur first where the format is wanted.
    const QTextCursor found = document.find(text);
    // A text that is not found gives a default format; characterFormats rules this out with its
    // own find check.
    if (found.isNull())
        return {};
    // QTextCursor needs a non-const document; here the cursor only moves and reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // charFormat gives the format of the character before the cursor, hence the +1: text found at
    // 10 with offset 6 puts the cursor at 17 and reads character 16.
    cursor.setPosition(found.selectionStart() + offset + 1);
    return cursor.charFormat();
}

QTextTable* firstTable(const QTextDocument& document)
{
    // Looks only at frames directly under the root frame; a table nested inside another frame is
    // not found.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            return table;
    }
    return nullptr;
}

QTextImageFormat firstImage(const QTextDocument& document)
{
    // Walks every fragment of every block; with no image the result is an invalid format, which
    // tests catch by isValid or by its sizes.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

QString cellText(QTextTable& table, int row, int column)
{
    // Selects from the cell's first cursor position to its last, so the text is the cell's whole
    // content.
    QTextCursor cursor = table.cellAt(row, column).firstCursorPosition();
    cursor.setPosition(table.cellAt(row, column).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Encodes the image in the given format in memory; deviceIndependentBitmap uses it to make BMP
// bytes.
QByteArray bytesOf(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray& bytes)
{
    // This is the bitwise CRC-32 carried by PNG chunks: start at all ones, shift with the
    // reflected polynomial 0xEDB88320, invert at the end. The oversized picture test needs it so
    // that the edited header chunk still has a matching checksum.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void emptyParagraphKeepsItsFont();
    void table();
    void shortRowLeavesPaddingCells();
    void linkField();
    void cutLinkIsNoLink_data();
    void cutLinkIsNoLink();
    void pngPictureAtItsGoalSize();
    void deviceIndependentBitmap();
    void metafileKeepsItsPlaceAsAnEmptyBox();
    void oversizedPictureIsNotDecoded();
    void shownSizeIsBounded_data();
    void shownSizeIsBounded();
    void rawUtf8Text();
    void refusesWhatIsNotRtf_data();
    void refusesWhatIsNotRtf();
    void nestingUpToTheLimitIsRead();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Every fixture's own expected text becomes a row; the edge cases follow.
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf << fixture.text;

    // Unclosed groups are read up to the end of the data rather than refused.
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b a") << u"a"_qs;
    // Anything after the brace that closes the outer group is ignored.
    QTest::newRow("text after the last brace") << QByteArray("{\\rtf1 a}b}c") << u"a"_qs;
    QTest::newRow("unknown control words")
        << QByteArray("{\\rtf1 \\kavrel42 a\\x-5 b}") << u"ab"_qs;
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999 a\\u99999999999?b}")
                                  << u"a\uFFFDb"_qs;
    // The explicit size of 11 keeps the zero byte and "b}" in the array; built from the literal
    // alone, the bytes would stop at the zero.
    QTest::newRow("a zero byte ends the data") << QByteArray("{\\rtf1 a\0b}", 11) << u"a"_qs;
    QTest::newRow("raw tab") << QByteArray("{\\rtf1 a\tb}") << u"a\tb"_qs;
    QTest::newRow("delete is a control character") << QByteArray("{\\rtf1 a\x7f"
                                                                 "b\\'7fc\\u127?d}")
                                                   << u"abcd"_qs;
    // Raw CR and LF bytes are dropped rather than read as text or breaks.
    QTest::newRow("raw line ends are no text") << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << u"abcd"_qs;
    // A \' without two hex digits after it is dropped, and what follows reads as text: \'zz gives
    // "zz" and \'4 gives "4".
    QTest::newRow("invalid hex escape") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << u"azzb4"_qs;
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1\\uc1 \\u-10179?\\u-9047?}") << u"\U0001F4A9"_qs;
    QTest::newRow("lone surrogates")
        << QByteArray("{\\rtf1\\uc0 \\u-10179 x\\u-9047 y}") << u"\uFFFDx\uFFFDy"_qs;
    // Each pair of \' bytes in this font's double-byte code page makes one character.
    QTest::newRow("double-byte code page")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'93\\'fa\\'96\\'7b}")
        << u"日本"_qs;
    // Traced: 7 and 65532 vanish, 8232 and 8233 each become a space, and 64976 becomes U+FFFD.
    QTest::newRow("characters a document cannot hold")
        << QByteArray("{\\rtf1 a\\u7?b\\u65532?c\\u8232?d\\u8233?e\\u64976?f}")
        << u"abc d e\uFFFDf"_qs;
    // The link's result holds a second field, and only that inner result, "42", shows.
    QTest::newRow("field inside a link result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"#a\"}{\\fldrslt "
                      "{\\field{\\*\\fldinst PAGEREF a}{\\fldrslt 42}}}} x}")
        << u"42 x"_qs;
    QTest::newRow("\\upr gives its Unicode text")
        << QByteArray("{\\rtf1 {\\upr{a}{\\*\\ud{\\u287?}}}b}") << u"ğb"_qs;
    QTest::newRow("\\ansicpg without a font")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254 \\'fd}") << u"ı"_qs;
    // A document that names no code page was written on a Turkish system: code page 1254.
    QTest::newRow("\\ansi without \\ansicpg")
        << QByteArray("{\\rtf1\\ansi {\\b kal\\'fdn yar\\'fdm}}") << u"kalın yarım"_qs;
    // With no \ansi, \ansicpg or font, the 1254 default still decodes \' bytes.
    QTest::newRow("no character set at all") << QByteArray("{\\rtf1 \\'fd\\'fe}") << u"ış"_qs;
    // A font with \fcharset1 falls back to the default code page 1254 for \'d0 and \'dd.
    QTest::newRow("font of the default character set")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'d0\\'dd}")
        << u"Ğİ"_qs;
    // These rows show that a code page the document names wins over the 1254 default: \'fd reads
    // as ý under 1252, not as ı.
    QTest::newRow("\\ansicpg1252 is kept")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'fd}") << u"ý"_qs;
    QTest::newRow("\\ansicpg before \\ansi is kept")
        << QByteArray("{\\rtf1\\ansicpg1252\\ansi \\'fd}") << u"ý"_qs;
    QTest::newRow("\\fcharset0 is kept")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'fd}") << u"ý"_qs;
    QTest::newRow("\\fcharset204 is kept")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e4}") << u"д"_qs;
    // \mac switches \' bytes to the Mac character set instead of 1254.
    QTest::newRow("\\mac is kept") << QByteArray("{\\rtf1\\mac \\'8a}") << u"ä"_qs;
    // A font with no \fcharset uses the code page that \ansicpg names.
    QTest::newRow("font without a character set")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Tahoma;}}\\f0 \\'fd}") << u"ı"_qs;
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    const auto document = read(rtf);
    QVERIFY(document);
    QCOMPARE(documentPlainText(*document), expected);
}

void TestRtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize"); // 0: none of its own
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<int>("position");
    QTest::addColumn<QColor>("foreground"); // invalid: none of its own
    QTest::addColumn<QColor>("background");

    // Most rows look into this one fixture, each at one character of a run.
    const QByteArray runs = RtfFixtures::named("bold, colour and other runs");
    const int none = QTextCharFormat::NoUnderline;
    const int single = QTextCharFormat::SingleUnderline;
    const int normal = QTextCharFormat::AlignNormal;
    const QColor noColor;
    QTest::newRow("bold") << runs << u"kalın"_qs << 0 << u"Tahoma"_qs << 13 << true << false << none
                          << false << normal << noColor << noColor;
    QTest::newRow("bold ends") << runs << u"düz"_qs << 0 << u"Tahoma"_qs << 13 << false << false
                               << none << false << normal << noColor << noColor;
    // Offset 6 reads the last letter of the seven in "kırmızı".
    QTest::newRow("colour") << runs << u"kırmızı"_qs << 6 << u"Tahoma"_qs << 13 << false << false
                            << none << false << normal << QColor(255, 0, 0) << noColor;
    QTest::newRow("italic after \\u") << runs << u"eğik"_qs << 2 << u"Tahoma"_qs << 13 << false
                                      << true << none << false << normal << noColor << noColor;
    QTest::newRow("underline") << runs << u"altı"_qs << 0 << u"Tahoma"_qs << 13 << false << false
                               << single << false << normal << noColor << noColor;
    QTest::newRow("strike") << runs << u"çizik"_qs << 0 << u"Tahoma"_qs << 13 << false << false
                            << none << true << normal << noColor << noColor;
    // In this row and the next, offset 1 is the "2", the only raised or lowered character.
    QTest::newRow("superscript") << runs << u"x2"_qs << 1 << u"Tahoma"_qs << 13 << false << false
                                 << none << false << int(QTextCharFormat::AlignSuperScript)
                                 << noColor << noColor;
    QTest::newRow("subscript") << runs << u"H2O"_qs << 1 << u"Tahoma"_qs << 13 << false << false
                               << none << false << int(QTextCharFormat::AlignSubScript) << noColor
                               << noColor;
    QTest::newRow("highlight") << runs << u"sarı"_qs << 0 << u"Tahoma"_qs << 13 << false << false
                               << none << false << normal << noColor << QColor(255, 255, 0);
    QTest::newRow("colour, bold and size")
        << runs << u"lacivert"_qs << 0 << u"Tahoma"_qs << 19 << true << false << none << false
        << normal << QColor(0, 0, 128) << noColor;
    // Offset 1 is the b after \plain: no size of its own and every flag off; the next row reads
    // the a before it at offset 0.
    QTest::newRow("\\plain") << RtfFixtures::named("plain resets the character format") << u"ab"_qs
                             << 1 << u"Tahoma"_qs << 0 << false << false << none << false << normal
                             << noColor << noColor;
    QTest::newRow("before \\plain")
        << RtfFixtures::named("plain resets the character format") << u"ab"_qs << 0 << u"Tahoma"_qs
        << 19 << true << true << none << false << normal << noColor << noColor;
    // The font table comes after "a", yet \f0 still names Arial for "b" at offset 1.
    QTest::newRow("font table after text")
        << QByteArray("{\\rtf1\\f0 a{\\fonttbl{\\f0 Arial;}}b}") << u"ab"_qs << 1 << u"Arial"_qs
        << 0 << false << false << none << false << normal << noColor << noColor;
    QTest::newRow("symbol font") << RtfFixtures::named("symbol font") << u"α"_qs << 0
                                 << u"Symbol"_qs << 13 << false << false << none << false << normal
                                 << noColor << noColor;
    QTest::newRow("cyrillic font")
        << RtfFixtures::named("fonts of other character sets") << u"Москва"_qs << 0 << u"Arial"_qs
        << 13 << false << false << none << false << normal << noColor << noColor;
}

void TestRtfReader::characterFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, find);
    QFETCH(int, offset);
    const auto document = read(rtf);
    QVERIFY(document);
    // Checked here so that a missing text fails plainly rather than comparing the default format
    // that formatAt returns.
    QVERIFY(!document->find(find).isNull());
    const QTextCharFormat format = formatAt(*document, find, offset);

    QTEST(format.fontFamilies().toStringList().value(0), "family");
    // intProperty gives 0 when the format has no pixel size of its own.
    QTEST(format.intProperty(QTextFormat::FontPixelSize), "pixelSize");
    QTEST(format.fontWeight() == QFont::Bold, "bold");
    QTEST(format.fontItalic(), "italic");
    QTEST(int(format.underlineStyle()), "underline");
    QTEST(format.fontStrikeOut(), "strike");
    QTEST(int(format.verticalAlignment()), "position");
    // Only a brush the format sets itself counts; otherwise an invalid QColor, which matches the
    // noColor rows.
    QTEST(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(),
          "foreground");
    QTEST(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor(),
          "background");
}

void TestRtfReader::paragraphFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<qreal>("indent");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("bottom");

    // The rows read blocks 0 to 4 of this fixture, one block each.
    const QByteArray paragraphs = RtfFixtures::named("paragraph formats");
    const int left = Qt::AlignLeft;
    QTest::newRow("centred") << paragraphs << 0 << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0 << 0.0
                             << 0.0;
    QTest::newRow("right") << paragraphs << 1 << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0 << 0.0
                           << 0.0;
    QTest::newRow("justified") << paragraphs << 2 << int(Qt::AlignJustify) << 0.0 << 0.0 << 0.0
                               << 0.0 << 0.0;
    // At 15 twips a pixel: 48 is 720 twips, the hanging -24 is -360, 8 is 120 and 16 is 240.
    QTest::newRow("indents and spacing")
        << paragraphs << 3 << left << 48.0 << 24.0 << -24.0 << 8.0 << 16.0;
    QTest::newRow("\\pard resets") << paragraphs << 4 << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("bullet hangs") << RtfFixtures::named("bulleted list") << 1 << left << 48.0 << 0.0
                                  << -24.0 << 0.0 << 0.0;
    QTest::newRow("after the list")
        << RtfFixtures::named("bulleted list") << 2 << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestRtfReader::paragraphFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, block);
    const auto document = read(rtf);
    QVERIFY(document);
    const QTextBlockFormat format = document->findBlockByNumber(block).blockFormat();
    // Only the horizontal bits are compared; any other alignment flags the block carries are
    // masked off.
    QTEST(int(format.alignment() & Qt::AlignHorizontal_Mask), "alignment");
    QTEST(format.leftMargin(), "left");
    QTEST(format.rightMargin(), "right");
    QTEST(format.textIndent(), "indent");
    QTEST(format.topMargin(), "top");
    QTEST(format.bottomMargin(), "bottom");
}

// The pane's initial document: one empty paragraph in Tahoma 8 point.
void TestRtfReader::emptyParagraphKeepsItsFont()
{
    // \fs16 is 8 points, and 8 × 96 / 72 = 10.67, which rounds to the 11 pixels checked below.
    const auto document =
        read("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 "
             "Tahoma;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs16\\par\r\n}");
    QVERIFY(document);
    // The lone \par leaves no second, empty block behind.
    QCOMPARE(document->blockCount(), 1);
    // With no characters in the block, the font can only be on the block's own character format.
    const QTextCharFormat format = document->firstBlock().charFormat();
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{u"Tahoma"_qs});
    QCOMPARE(format.intProperty(QTextFormat::FontPixelSize), 11);
}

void TestRtfReader::table()
{
    const auto document = read(RtfFixtures::named("table"));
    QVERIFY(document);
    QTextTable* table = firstTable(*document);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    // The expected widths are fixed lengths of 100 pixels per column.
    QCOMPARE(table->columns(), 2);
    QCOMPARE(cellText(*table, 0, 0), u"İl"_qs);
    QCOMPARE(cellText(*table, 0, 1), u"İlçe"_qs);
    QCOMPARE(cellText(*table, 1, 0), u"Ankara"_qs);
    QCOMPARE(cellText(*table, 1, 1), u"Çankaya"_qs);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.border(), 1.0);
    QCOMPARE(format.columnWidthConstraints(),
             (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 100),
                                 QTextLength(QTextLength::FixedLength, 100)}));
    // The paragraph before the table stays the document's first block.
    QCOMPARE(document->firstBlock().text(), u"Tablo:"_qs);
}

void TestRtfReader::shortRowLeavesPaddingCells()
{
    const auto document = read(RtfFixtures::named("short table row"));
    QVERIFY(document);
    QTextTable* table = firstTable(*document);
    QVERIFY(table);
    // The widest row sets three columns; the row with fewer cells is filled out.
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(cellText(*table, 1, 0), u"d"_qs);
    const auto padding = [&](int row, int column) {
        // Cells the reader adds to fill a row carry PaddingCellProperty; cells from the document
        // do not.
        return table->cellAt(row, column).format().boolProperty(PaddingCellProperty);
    };
    QVERIFY(!padding(0, 2));
    QVERIFY(!padding(1, 0));
    QVERIFY(padding(1, 1));
    QVERIFY(padding(1, 2));
}

void TestRtfReader::linkField()
{
    const auto document = read(RtfFixtures::named("link field"));
    QVERIFY(document);
    // Offset 5 lies inside the link text.
    const QTextCharFormat link = formatAt(*document, u"Türk Dil Kurumu"_qs, 5);
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), u"http://www.tdk.gov.tr/"_qs);
    QCOMPARE(link.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(link.foreground().color(), QColor(255, 0, 0)); // its own colour stays
    // The neighbouring text carries no anchor.
    QVERIFY(!formatAt(*document, u"sitesi"_qs, 0).isAnchor());
    QVERIFY(!formatAt(*document, u"Bkz"_qs, 0).isAnchor());

    const auto page = read(RtfFixtures::named("other fields by their result"));
    QVERIFY(page);
    // A field that is not a link shows its result as plain text, with no anchor.
    QVERIFY(!formatAt(*page, u"7"_qs, 0).isAnchor());
}

void TestRtfReader::cutLinkIsNoLink_data()
{
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("target"); // empty: the result is no link

    // What an instruction holds around its address: HYPERLINK "...".
    const qsizetype around = qsizetype(sizeof("HYPERLINK \"\"") - 1);
    const auto address = [](qsizetype length) {
        return "http://a.com/" + QByteArray(length - 13, 'x');
    };
    const auto link = [](const QByteArray& to) {
        return "HYPERLINK \"" + to + '"';
    };
    // link(address(fits)) is exactly MaxFieldInstruction bytes, the longest instruction kept
    // whole.
    const qsizetype fits = RtfReader::MaxFieldInstruction - around;
    QTest::newRow("short") << link(address(20)) << QString::fromLatin1(address(20));
    QTest::newRow("as long as an instruction may be")
        << link(address(fits)) << QString::fromLatin1(address(fits));
    QTest::newRow("one character longer") << link(address(fits + 1)) << QString();
    QTest::newRow("200,000 characters") << link(address(200000)) << QString();
    // The same words split over groups: the pieces together pass the limit, though none of them
    // alone does.
    QTest::newRow("longer in pieces")
        << "{HYPERLINK }{\"" + address(fits / 2) + "}{" + QByteArray(fits, 'y') + "\"}"
        << QString();
    // The address is whole but the switches after it were cut, and a switch may change where
    // the link leads (\l adds a bookmark).
    QTest::newRow("cut in its switches")
        << link(address(fits)) + " \\\\o \"" + QByteArray(fits, 't') + '"' << QString();
}

// The address of a link field whose instruction was too long to keep is not the field's: the
// result shows as plain text, never as a link to part of the address.
void TestRtfReader::cutLinkIsNoLink()
{
    QFETCH(QByteArray, instruction);
    QFETCH(QString, target);
    const auto document =
        read("{\\rtf1 {\\field{\\*\\fldinst " + instruction + "}{\\fldrslt baglanti}} son}");
    QVERIFY(document);
    QCOMPARE(documentPlainText(*document), u"baglanti son"_qs);
    const QTextCharFormat format = formatAt(*document, u"baglanti"_qs, 2);
    QCOMPARE(format.isAnchor(), !target.isEmpty());
    // anchorHref of a character that is no link is empty, which matches an empty target.
    QCOMPARE(format.anchorHref(), target);
}

void TestRtfReader::pngPictureAtItsGoalSize()
{
    const auto document = read(RtfFixtures::named("png picture"));
    QVERIFY(document);
    const QTextImageFormat format = firstImage(*document);
    QVERIFY(format.isValid());
    // The goal size, not the 3 by 2 pixels, sets the shown size of 30 by 20 pixels.
    QCOMPARE(format.width(), 30.0);
    QCOMPARE(format.height(), 20.0);
    // The decoded picture is stored as an image resource under the name the format gives.
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(2, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
}

void TestRtfReader::deviceIndependentBitmap()
{
    // A 2 by 2 picture with one pixel in a different colour, so that pixel positions can be
    // checked.
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(qRgb(0, 128, 255));
    source.setPixel(1, 1, qRgb(10, 20, 30));
    const QByteArray dib = bytesOf(source, "BMP").mid(14); // without the file header
    // \picwgoal600 is 600 twips, 40 pixels at 15 twips a pixel.
    const auto document = read(RtfFixtures::document(
        "{\\pict\\dibitmap0\\picw2\\pich2\\picwgoal600\\pichgoal600 " + dib.toHex() + "}"));
    QVERIFY(document);
    const QTextImageFormat format = firstImage(*document);
    QCOMPARE(format.width(), 40.0);
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(image.size(), QSize(2, 2));
    // BMP usually stores its rows bottom up; corners of different colours catch rows read upside
    // down.
    QCOMPARE(image.pixel(0, 0), qRgb(0, 128, 255));
    QCOMPARE(image.pixel(1, 1), qRgb(10, 20, 30));
}

void TestRtfReader::metafileKeepsItsPlaceAsAnEmptyBox()
{
    const auto document = read(RtfFixtures::named("metafile picture"));
    QVERIFY(document);
    // A metafile is not drawn; its place is held by an image resource with an outline and a clear
    // inside.
    const QTextImageFormat format = firstImage(*document);
    QVERIFY(format.isValid());
    QCOMPARE(format.width(), 76.0); // 1134 twips
    // 1134 / 15 = 75.6 rounds to the 76 pixels checked above, and the height of 38 is half of
    // that.
    QCOMPARE(format.height(), 38.0);
    const QImage box =
        document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QVERIFY(!box.isNull());
    QCOMPARE(qAlpha(box.pixel(box.width() / 2, box.height() / 2)), 0); // empty inside
    QCOMPARE(qAlpha(box.pixel(0, 0)), 255);                            // outlined
}

// A PNG that claims 100000 by 100000 pixels is shown as a box of its goal size, not decoded.
void TestRtfReader::oversizedPictureIsNotDecoded()
{
    // pngHex is the fixtures' small PNG, here changed only in its header chunk.
    QByteArray png = QByteArray::fromHex(RtfFixtures::pngHex());
    // After the 8-byte signature and the 4-byte length, offset 12 starts the chunk type; the type
    // plus 13 bytes of data make 17 bytes.
    QByteArray header = png.mid(12, 17); // "IHDR" and its data
    // Width and height sit at offsets 4 and 8 of this slice, big-endian as PNG stores them.
    qToBigEndian<quint32>(100000, header.data() + 4);
    qToBigEndian<quint32>(100000, header.data() + 8);
    png.replace(12, 17, header);
    QByteArray crc(4, 0);
    qToBigEndian<quint32>(crc32(header), crc.data());
    // The chunk's CRC follows at 12 + 17 = 29; a matching CRC keeps the check on the claimed size
    // rather than on a broken chunk.
    png.replace(29, 4, crc);
    const auto document = read(
        RtfFixtures::document("{\\pict\\pngblip\\picwgoal1500\\pichgoal1500 " + png.toHex() + "}"));
    QVERIFY(document);
    const QTextImageFormat format = firstImage(*document);
    // 1500 twips is 100 pixels, the size of the box.
    QCOMPARE(format.width(), 100.0);
    const QImage box =
        document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(box.size(), QSize(100, 100));
    // A clear centre shows an empty box rather than decoded pixels.
    QCOMPARE(qAlpha(box.pixel(50, 50)), 0);
}

void TestRtfReader::shownSizeIsBounded_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSize>("size");
    // 2147483647 is the largest signed 32-bit value; the shown size is cut to MaxShownSide each
    // way.
    QTest::newRow("metafile of the largest extent")
        << QByteArray("{\\pict\\wmetafile8\\picw2147483647\\pich2147483647 00}")
        << QSize(MaxShownSide, MaxShownSide);
    // The 99999999-twip width is cut to MaxShownSide, while the 30-twip height gives 2 pixels.
    QTest::newRow("goal beyond 44 inches, wide")
        << QByteArray("{\\pict\\emfblip\\picwgoal99999999\\pichgoal30 00}")
        << QSize(MaxShownSide, 2);
    // A picture with no size shows at 32 by 32.
    QTest::newRow("no size at all") << QByteArray("{\\pict\\macpict 00}") << QSize(32, 32);
}

void TestRtfReader::shownSizeIsBounded()
{
    QFETCH(QByteArray, picture);
    const auto document = read(RtfFixtures::document(picture));
    QVERIFY(document);
    const QTextImageFormat format = firstImage(*document);
    QTEST(QSize(qRound(format.width()), qRound(format.height())), "size");
    const QImage box =
        document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    // Whatever the shown size, the box image itself stays within 512 pixels a side.
    QVERIFY(box.width() <= 512 && box.height() <= 512);
}

// RTF stored as Unicode text: bytes above 127 are UTF-8, \'hh still the font's code page.
void TestRtfReader::rawUtf8Text()
{
    // One document holds raw UTF-8 letters, a \'fd escape through font 0's \fcharset162 and an 'a'
    // in the Symbol font, so every rule is checked together.
    const QByteArray rtf = u"{\\rtf1{\\fonttbl{\\f0\\fcharset162 Tahoma;}{\\f1\\fcharset2 "
                           u"Symbol;}}\\f0 çiçek \\'fd {\\f1 a}}"_qs.toUtf8();
    QTextDocument document;
    // RawBytes::Utf8 is passed here; read uses readRtf's default reading.
    QVERIFY(readRtf(document, RtfFixtures::view(rtf), RtfReader::RawBytes::Utf8));
    QCOMPARE(documentPlainText(document), u"çiçek ı α"_qs);
}

void TestRtfReader::refusesWhatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("merhaba");
    // The data must begin with the brace; a single leading space is enough to refuse it.
    QTest::newRow("space before the header") << QByteArray(" {\\rtf1 a}");
    QTest::newRow("cut header") << QByteArray("{\\rt");
    // MaxGroupDepth braces inside the outer group make one level more than is allowed.
    QTest::newRow("nesting too deep") << "{\\rtf1 " + QByteArray(RtfReader::MaxGroupDepth, '{') +
                                             "a" + QByteArray(RtfReader::MaxGroupDepth, '}') + "}";
}

void TestRtfReader::refusesWhatIsNotRtf()
{
    QFETCH(QByteArray, data);
    QTextDocument document;
    // Text is set first so that the test shows a refusal leaves the document empty, not as it was.
    document.setPlainText(u"önceki"_qs);
    QVERIFY(!readRtf(document, RtfFixtures::view(data)));
    QVERIFY(document.isEmpty());
}

void TestRtfReader::nestingUpToTheLimitIsRead()
{
    // With the outer group, inner + 1 equals MaxGroupDepth, the deepest nesting that is still
    // read.
    const int inner = RtfReader::MaxGroupDepth - 1;
    const auto document =
        read("{\\rtf1 " + QByteArray(inner, '{') + "derin" + QByteArray(inner, '}') + "}");
    QVERIFY(document);
    QCOMPARE(documentPlainText(*document), u"derin"_qs);
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"

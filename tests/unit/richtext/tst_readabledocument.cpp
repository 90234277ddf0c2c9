#include "richtext/ReadableColour.h"
#include "richtext/ReadableDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace RichText;

namespace {

const QColor kNavy(0, 0, 0x80);
const QColor kDark(0x32, 0x32, 0x32);
const Surface kDarkSurface{kDark, QColor(0xf0, 0xf0, 0xf0)};
const Surface kLightSurface{QColor(0xef, 0xef, 0xef), QColor(Qt::black)};

// The pieces: navy, text without a colour, text on a yellow background of its own, white on that
// yellow, and a light orange that reads on the dark surface only.
void fill(QTextDocument& document)
{
    QTextCursor cursor(&document);
    QTextCharFormat navy;
    navy.setForeground(kNavy);
    navy.setFontWeight(QFont::Bold);
    cursor.insertText(u"kitap"_qs, navy);
    cursor.insertText(u" isim. "_qs, QTextCharFormat());
    QTextCharFormat marked;
    marked.setBackground(QColor(Qt::yellow));
    cursor.insertText(u"imli"_qs, marked);
    QTextCharFormat whiteOnYellow = marked;
    whiteOnYellow.setForeground(QColor(Qt::white));
    cursor.insertText(u"beyaz"_qs, whiteOnYellow);
    QTextCharFormat orange;
    orange.setForeground(QColor(0xff, 0xc0, 0x60));
    cursor.insertText(u"turuncu"_qs, orange);
}

// The format of the character at a position, as it is drawn.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Every character's format, for comparing documents.
QList<QTextFormat> allFormats(const QTextDocument& document)
{
    QList<QTextFormat> formats;
    for (int i = 0; i < document.characterCount() - 1; ++i)
        formats.append(formatAt(document, i));
    return formats;
}

constexpr int Navy = 0;
constexpr int Plain = 6;
constexpr int Marked = 12;
constexpr int White = 16;
constexpr int Orange = 21;

} // namespace

class TestReadableDocument : public QObject {
    Q_OBJECT
private slots:
    void darkSurface();
    void lightSurfaceKeepsWhatReads();
    void ownColoursComeBack();
};

void TestReadableDocument::darkSurface()
{
    QTextDocument document;
    fill(document);
    const QList<QTextFormat> own = allFormats(document);
    QVERIFY(showReadable(document, kDarkSurface));

    const QTextCharFormat navy = formatAt(document, Navy);
    QVERIFY(navy.foreground().color() != kNavy);
    QVERIFY(contrastRatio(navy.foreground().color(), kDark) >= ReadableContrast);
    QCOMPARE(navy.fontWeight(), int(QFont::Bold));
    // Text without a colour follows the surface's text colour.
    QVERIFY(!formatAt(document, Plain).hasProperty(QTextFormat::ForegroundBrush));
    // On a background of its own, text is measured against that background.
    const QTextCharFormat marked = formatAt(document, Marked);
    QVERIFY(contrastRatio(marked.foreground().color(), QColor(Qt::yellow)) >= ReadableContrast);
    const QTextCharFormat white = formatAt(document, White);
    QVERIFY(contrastRatio(white.foreground().color(), QColor(Qt::yellow)) >= ReadableContrast);
    QCOMPARE(white.background().color(), QColor(Qt::yellow));
    // A colour that reads stays exactly as it is.
    QCOMPARE(formatAt(document, Orange), own.at(Orange));
    QCOMPARE(document.toPlainText(), u"kitap isim. imlibeyazturuncu"_qs);
}

void TestReadableDocument::lightSurfaceKeepsWhatReads()
{
    QTextDocument document;
    fill(document);
    const QList<QTextFormat> own = allFormats(document);
    // White on yellow does not read on any surface, nor light orange on a light one; the rest
    // does and stays exactly as it is.
    QVERIFY(showReadable(document, kLightSurface));
    QList<QTextFormat> shown = allFormats(document);
    QVERIFY(shown.at(White) != own.at(White));
    QVERIFY(shown.at(Orange) != own.at(Orange));
    shown.remove(White, own.size() - White);
    QCOMPARE(shown, own.first(White));
}

void TestReadableDocument::ownColoursComeBack()
{
    QTextDocument document;
    fill(document);
    const QList<QTextFormat> own = allFormats(document);
    showReadable(document, kDarkSurface);
    QVERIFY(allFormats(document) != own);

    // The palette turning light again shows the own colours where they read.
    showReadable(document, kLightSurface);
    QCOMPARE(formatAt(document, Navy), own.at(Navy));
    QCOMPARE(formatAt(document, Marked), own.at(Marked));

    showReadable(document, kDarkSurface);
    restoreOwnColours(document);
    QCOMPARE(allFormats(document), own);
}

QTEST_MAIN(TestReadableDocument)
#include "tst_readabledocument.moc"

/*
 * Checks that RTF written from a read document reads back the same. `read` parses RTF into a
 * document set up like the description pane. `firstDifference` then walks two documents in step,
 * block by block and character by character. It checks each block's text and position, each
 * paragraph property in `ParagraphProperties` and each character property in
 * `CharacterProperties`, and stops at the first mismatch. The test slots feed it fixtures and,
 * when a corpus folder exists, real RTF files; `differenceIsFound` checks the comparison itself
 * first.
 */
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfDocumentWriter.h"
#include "tests/unit/richtext/RtfCorpus.h"
#include "tests/unit/richtext/RtfFixtures.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include <functional>
#include <memory>

using namespace RichText;

namespace {

// Reads RTF as the description pane does: into a document with the pane's font.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    // The default font is set before parsing, so anything the builder leaves unspecified resolves
    // against the pane's font rather than Qt's default.
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(RtfFixtures::paneFont());
    // A failed parse gives null rather than a partial document; callers check it with `QVERIFY`.
    if (!readRtf(*document, RtfFixtures::view(rtf)))
        return nullptr;
    return document;
}

// Returns the colour name, or "default" when the brush is absent or has `Qt::NoBrush`. A format
// that explicitly clears a colour therefore compares equal to one that never set it.
QString colorOf(const QTextFormat& format, int property)
{
    if (!format.hasProperty(property) || format.brushProperty(property).style() == Qt::NoBrush)
        return u"default"_qs;
    return format.brushProperty(property).color().name();
}

// One named character property and how to turn it into a comparable string, given the raw format
// and its font resolved against the document default.
struct Property {
    const char* name;
    std::function<QString(const QTextCharFormat&, const QFont&)> value;
};

// The character properties that the round trip keeps; the font comes resolved against the
// document's default font, so that a size given and the same size by default are equal.
const QList<Property> CharacterProperties = {
    {"font family",
     [](const QTextCharFormat&, const QFont& font) {
         return font.family();
     }},
    {"size",
     [](const QTextCharFormat&, const QFont& font) {
         // Pixel and point sizes print differently, "13px" against "10pt". A size that changes
         // unit in the round trip is reported even when it renders the same.
         return font.pixelSize() > 0 ? u"%1px"_qs.arg(font.pixelSize())
                                     : u"%1pt"_qs.arg(font.pointSizeF());
     }},
    {"bold",
     [](const QTextCharFormat& format, const QFont&) {
         // Any weight from `DemiBold` up counts as bold, so 600 and 700 compare equal.
         return QString::number(format.fontWeight() >= QFont::DemiBold);
     }},
    {"italic",
     [](const QTextCharFormat& format, const QFont&) {
         return QString::number(format.fontItalic());
     }},
    {"underline",
     [](const QTextCharFormat& format, const QFont&) {
         return QString::number(format.underlineStyle());
     }},
    {"strike",
     [](const QTextCharFormat& format, const QFont&) {
         return QString::number(format.fontStrikeOut());
     }},
    {"vertical alignment",
     [](const QTextCharFormat& format, const QFont&) {
         return QString::number(format.verticalAlignment());
     }},
    {"capitals",
     [](const QTextCharFormat& format, const QFont&) {
         return QString::number(format.fontCapitalization());
     }},
    {"foreground",
     [](const QTextCharFormat& format, const QFont&) {
         return colorOf(format, QTextFormat::ForegroundBrush);
     }},
    {"background",
     [](const QTextCharFormat& format, const QFont&) {
         return colorOf(format, QTextFormat::BackgroundBrush);
     }},
    {"anchor",
     [](const QTextCharFormat& format, const QFont&) {
         return format.isAnchor() ? format.anchorHref() : u"none"_qs;
     }},
};

// Each tab stop becomes "position/type", joined by commas, so order, position and type all count.
QString tabsOf(const QTextBlockFormat& format)
{
    QStringList tabs;
    for (const QTextOption::Tab& tab : format.tabPositions())
        tabs.append(u"%1/%2"_qs.arg(tab.position).arg(tab.type));
    return tabs.join(u',');
}

// The paragraph counterpart of `Property`: a name and a function from a whole block to a string.
struct ParagraphProperty {
    const char* name;
    std::function<QString(const QTextBlock&)> value;
};

const QList<ParagraphProperty> ParagraphProperties = {
    {"alignment",
     [](const QTextBlock& block) {
         // Only the horizontal bits are kept, so vertical alignment flags never cause a
         // difference.
         return QString::number(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
     }},
    {"left margin",
     [](const QTextBlock& block) {
         return QString::number(block.blockFormat().leftMargin());
     }},
    {"right margin",
     [](const QTextBlock& block) {
         return QString::number(block.blockFormat().rightMargin());
     }},
    {"first-line indent",
     [](const QTextBlock& block) {
         return QString::number(block.blockFormat().textIndent());
     }},
    {"space before",
     [](const QTextBlock& block) {
         return QString::number(block.blockFormat().topMargin());
     }},
    {"space after",
     [](const QTextBlock& block) {
         return QString::number(block.blockFormat().bottomMargin());
     }},
    {"line height",
     [](const QTextBlock& block) {
         return u"%1/%2"_qs.arg(block.blockFormat().lineHeightType())
             .arg(block.blockFormat().lineHeight());
     }},
    {"tabs",
     [](const QTextBlock& block) {
         return tabsOf(block.blockFormat());
     }},
    {"list style",
     [](const QTextBlock& block) {
         // A block outside any list reads "none"; otherwise only the list style number is
         // compared, not the list's indent or numbering.
         return block.textList() != nullptr ? QString::number(block.textList()->format().style())
                                            : u"none"_qs;
     }},
};

// Where the second document first differs from the first, block by block and character by
// character: the position (a cursor position), the property and both values; empty when the
// two agree in text, paragraph formats and character formats.
QString firstDifference(const QTextDocument& expected, const QTextDocument& actual)
{
    QTextBlock want = expected.begin();
    QTextBlock got = actual.begin();
    // Both iterators advance together; the loop ends as soon as either document runs out of
    // blocks, and the check after the loop reports the leftover.
    for (; want.isValid() && got.isValid(); want = want.next(), got = got.next()) {
        const QString where = u"paragraph %1 at %2"_qs.arg(want.blockNumber()).arg(want.position());
        // Position is checked with the text, so a change in any earlier block's length shows up at
        // the first block that moves.
        if (got.position() != want.position() || got.text() != want.text()) {
            return u"%1: text \"%2\" became \"%3\" at %4"_qs.arg(where, want.text(), got.text())
                .arg(got.position());
        }
        for (const ParagraphProperty& property : ParagraphProperties) {
            const QString was = property.value(want);
            const QString is = property.value(got);
            if (was != is)
                return u"%1: %2 %3 became %4"_qs.arg(where, QLatin1String(property.name), was, is);
        }
        QTextCursor wantCursor(want);
        QTextCursor gotCursor(got);
        // `length()` counts the block separator, hence the minus one. Text already matched here,
        // so `want`'s length also bounds `got`.
        for (int offset = 0; offset < want.length() - 1; ++offset) {
            // A cursor gives the format of the character before it.
            const int position = want.position() + offset;
            wantCursor.setPosition(position + 1);
            gotCursor.setPosition(position + 1);
            const QTextCharFormat a = wantCursor.charFormat();
            const QTextCharFormat b = gotCursor.charFormat();
            // Each font is resolved against its own document's default, so a size given explicitly
            // and the same size by default compare equal.
            const QFont fontA = a.font().resolve(expected.defaultFont());
            const QFont fontB = b.font().resolve(actual.defaultFont());
            for (const Property& property : CharacterProperties) {
                const QString was = property.value(a, fontA);
                const QString is = property.value(b, fontB);
                if (was != is)
                    return u"position %1 ('%2'): %3 %4 became %5"_qs.arg(position)
                        .arg(want.text().at(offset))
                        .arg(QLatin1String(property.name), was, is);
            }
        }
    }
    // Only one iterator can still be valid here, meaning one document has extra blocks; the
    // message gives both block counts.
    if (want.isValid() || got.isValid())
        return u"%1 paragraphs became %2"_qs.arg(expected.blockCount()).arg(actual.blockCount());
    return {};
}

} // namespace

// Each slot after `differenceIsFound` is data-driven; the `_data` slot supplies one "rtf" row per
// input.
class TestRtfRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void differenceIsFound();
    void writtenAndReadAgain_data();
    void writtenAndReadAgain();
    void corpusWrittenAndReadAgain_data();
    void corpusWrittenAndReadAgain();
};

// The comparison itself: a change of one property of one character is reported there.
void TestRtfRoundTrip::differenceIsFound()
{
    // "kitap " is six characters, so the bold "i" is at position 6. That is where the difference
    // must be reported, with its old and new value.
    const auto plain = read(RtfFixtures::document("kitap isim"));
    const auto bold = read(RtfFixtures::document("kitap {\\b i}sim"));
    QVERIFY(plain && bold);
    QCOMPARE(firstDifference(*plain, *plain), QString());
    QCOMPARE(firstDifference(*plain, *bold), u"position 6 ('i'): bold 0 became 1"_qs);
    // The first block "kitap isim" has ten characters plus its separator, so the second block
    // starts at position 11.
    const auto centred = read(RtfFixtures::document("kitap isim\\par\\qc x"));
    const auto left = read(RtfFixtures::document("kitap isim\\par x"));
    QVERIFY(centred && left);
    // Only the prefix is compared, because the alignment values printed after it are Qt enum
    // numbers.
    QVERIFY(firstDifference(*centred, *left).startsWith(u"paragraph 1 at 11: alignment"_qs));
}

void TestRtfRoundTrip::writtenAndReadAgain_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Every shared fixture becomes a row named after the fixture.
    for (const RtfFixtures::Fixture& fixture : RtfFixtures::all())
        QTest::newRow(fixture.name) << fixture.rtf;
}

// Read, write, read again: the same text, paragraph formats and character formats.
void TestRtfRoundTrip::writtenAndReadAgain()
{
    QFETCH(QByteArray, rtf);
    const auto first = read(rtf);
    QVERIFY(first);
    // The written bytes are parsed by the same `read`, so the second document gets the same
    // default font as the first.
    const QByteArray written = writeRtf(*first);
    const auto second = read(written);
    QVERIFY(second);
    const QString difference = firstDifference(*first, *second);
    // On failure the message names the first differing position, property and values instead of a
    // bare false.
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestRtfRoundTrip::corpusWrittenAndReadAgain_data()
{
    // `QSKIP` in a data function skips the whole corpus test when no corpus folder is configured,
    // with the reason `RtfCorpus` gives.
    if (RtfCorpus::folder().isEmpty())
        QSKIP(RtfCorpus::missing().constData());
    QTest::addColumn<QByteArray>("rtf");
    for (const QString& file : RtfCorpus::files()) {
        const QByteArray bytes = RtfCorpus::contents(file);
        // Only files whose bytes begin with the RTF group opener become rows; each row is named
        // after its file.
        if (bytes.startsWith("{\\rtf"))
            QTest::newRow(qPrintable(file)) << bytes;
    }
}

// The corpus's RTF files, the same way.
void TestRtfRoundTrip::corpusWrittenAndReadAgain()
{
    // The data function declares the same "rtf" column, so the shared body's `QFETCH` reads this
    // slot's row.
    writtenAndReadAgain();
}

QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtfroundtrip.moc"

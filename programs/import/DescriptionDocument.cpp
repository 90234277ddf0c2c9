/*
 * Builds the RTF description of a dictionary entry from its parts. rtf() chooses one of two paths.
 * When every part is plain text, plainRtf() works out the paragraphs directly and gives them to
 * the plain writer. Otherwise documentRtf() clears the reused document, fills it through fill(),
 * flattens its lists and writes it. Both paths count the characters that will be shown and warn
 * past the shown bound. Both also call the stop check between their long steps.
 */
#include "programs/import/DescriptionDocument.h"

#include "programs/import/HtmlNesting.h"
#include "programs/import/PangoMarkup.h"
#include "richtext/DescriptionValue.h"
#include "richtext/RtfDocumentWriter.h"
#include "richtext/ShownBound.h"

#include <QLocale>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <algorithm>
#include <utility>
#include <vector>

namespace Import {
namespace {

// The font of the sample dictionaries' descriptions: Tahoma 10 pt, 13 pixels at 96 dpi.
QFont descriptionFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    return font;
}

// HTML parts pass through unchanged and Pango parts are converted. When the conversion gives
// nothing, the raw text is read as HTML with each newline turned into <br>, so its line breaks
// survive the HTML reader, which folds newlines into spaces.
QString markupAsHtml(const EntryPart& part, const QString& place, QStringList& warnings)
{
    if (part.markup == Markup::Html)
        return part.text;
    if (const auto html = pangoToHtml(part.text))
        return *html;
    warnings.append(QStringLiteral("%1: Pango biçimlemesi bozuk, HTML olarak okundu").arg(place));
    return QString(part.text).replace(u'\n', QStringLiteral("<br>"));
}

// The HTML that the document reads: flattened past the depth that its reader handles quickly.
QString htmlOf(const EntryPart& part, const QString& place, QStringList& warnings)
{
    return boundedNesting(markupAsHtml(part, place, warnings));
}

// The lines of plain text, each a paragraph; the blank lines that end many definitions are left
// out.
QStringList linesOf(const QString& text)
{
    // Only blank lines at the end are dropped; blank lines in the middle stay as empty paragraphs.
    QStringList lines = RichText::plainTextLines(text);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// A block break goes between lines only, so the first line lands in the cursor's current block. A
// text with no lines inserts nothing and leaves that block empty, as paragraphsOf() expects.
void insertLines(QTextCursor& cursor, const QString& text)
{
    const QStringList lines = linesOf(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines[i]);
    }
}

// An empty list of parts counts as all plain, so it takes the plainRtf() path with no paragraphs.
bool allPlainText(const QList<EntryPart>& parts)
{
    return std::all_of(parts.begin(), parts.end(),
                       [](const EntryPart& part) { return part.markup == Markup::PlainText; });
}

// The paragraphs that the document holds once the parts are inserted: each part's lines, a part
// without any keeping the empty paragraph that begins it.
QStringList paragraphsOf(const QList<EntryPart>& parts)
{
    QStringList paragraphs;
    for (const EntryPart& part : parts) {
        const QStringList lines = linesOf(part.text);
        // Matches fill(), where a part without lines still leaves the empty block opened for it.
        if (lines.isEmpty())
            paragraphs.append(QString());
        paragraphs.append(lines);
    }
    return paragraphs;
}

// The characters that a document of these paragraphs shows, each break counting one.
qsizetype shownLengthOf(const QStringList& paragraphs)
{
    // n paragraphs have n - 1 breaks; max() keeps an empty list at 0 rather than -1. For example,
    // "ab", "" and "cde" give 2 breaks plus 5 characters, 7 in all.
    qsizetype length = std::max<qsizetype>(paragraphs.size() - 1, 0);
    for (const QString& paragraph : paragraphs)
        length += paragraph.size();
    return length;
}

// Disc, circle and square lists get fixed glyphs. Other styles use itemText(), whose number
// depends on the block's place among the items still in the list.
QString markerOf(const QTextList& list, const QTextBlock& block)
{
    switch (list.format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("•");
    case QTextListFormat::ListCircle:
        return QStringLiteral("◦");
    case QTextListFormat::ListSquare:
        return QStringLiteral("▪");
    default:
        return list.itemText(block);
    }
}

} // namespace

DescriptionWriter::DescriptionWriter(StopCheck stop)
    : m_stop(std::move(stop))
    , m_plainWriter(descriptionFont())
{
    // Each entry clears and refills the document, so undo history would otherwise grow over the
    // whole import.
    m_document.setUndoRedoEnabled(false);
}

QByteArray DescriptionWriter::rtf(const QList<EntryPart>& parts, const QString& place,
                                  QStringList& warnings)
{
    return allPlainText(parts) ? plainRtf(parts, place, warnings)
                               : documentRtf(parts, place, warnings);
}

QByteArray DescriptionWriter::documentRtf(const QList<EntryPart>& parts, const QString& place,
                                          QStringList& warnings)
{
    m_document.clear();
    // The default font is set on every call, after the clear, so each entry starts in the
    // description font.
    m_document.setDefaultFont(descriptionFont());
    fill(parts, place, warnings);
    stopIfAsked(m_stop);
    flattenLists(m_document);
    stopIfAsked(m_stop);
    // The length is taken after flattening, so the inserted markers and their spaces count toward
    // it.
    warnIfLong(RichText::shownLength(m_document), place, warnings);
    QByteArray rtf = RichText::writeRtf(m_document);
    stopIfAsked(m_stop);
    return rtf;
}

QByteArray DescriptionWriter::plainRtf(const QList<EntryPart>& parts, const QString& place,
                                       QStringList& warnings)
{
    const QStringList paragraphs = paragraphsOf(parts);
    stopIfAsked(m_stop);
    warnIfLong(shownLengthOf(paragraphs), place, warnings);
    QByteArray rtf = m_plainWriter.write(paragraphs);
    stopIfAsked(m_stop);
    return rtf;
}

void DescriptionWriter::warnIfLong(qsizetype length, const QString& place, QStringList& warnings)
{
    if (const qsizetype shown = RichText::ShownBound().characters; length > shown) {
        const QLocale turkish(QLocale::Turkish);
        warnings.append(QStringLiteral("%1: açıklama %2 karakterden uzun (%3 karakter); Kavrel "
                                       "yalnızca ilk %2 karakterini gösterir")
                            .arg(place, turkish.toString(shown), turkish.toString(length)));
    }
}

void DescriptionWriter::fill(const QList<EntryPart>& parts, const QString& place,
                             QStringList& warnings)
{
    // A single part is loaded with setHtml(), which replaces the whole document. Several parts are
    // appended through one cursor, with a block break before each part after the first.
    if (parts.size() == 1 && parts.first().markup != Markup::PlainText) {
        const QString html = htmlOf(parts.first(), place, warnings);
        stopIfAsked(m_stop);
        m_document.setHtml(html);
        return;
    }
    QTextCursor cursor(&m_document);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        stopIfAsked(m_stop);
        if (i > 0)
            cursor.insertBlock();
        if (parts[i].markup == Markup::PlainText)
            insertLines(cursor, parts[i].text);
        else
            cursor.insertHtml(htmlOf(parts[i], place, warnings));
    }
}

// All markers are collected before any block leaves its list. Then each block is removed from its
// list, its indent is turned into a left margin, and its marker is prepended.
void flattenLists(QTextDocument& document)
{
    struct Item {
        QTextBlock block;
        QString marker;
    };
    std::vector<Item> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList())
            items.push_back({block, markerOf(*list, block)});
    }
    // The markers are taken first: a number depends on the items still in the list.
    for (const Item& item : items) {
        QTextList* list = item.block.textList();
        list->remove(item.block); // adds the list's indent to the paragraph's
        QTextBlockFormat format = item.block.blockFormat();
        // Indent levels become margin: indent 2 with an indent width of 40 and a margin of 0 gives
        // a margin of 80 and indent 0.
        format.setLeftMargin(format.leftMargin() + format.indent() * document.indentWidth());
        format.setIndent(0);
        QTextCursor cursor(item.block);
        cursor.setBlockFormat(format);
        // The marker takes the paragraph's character format, so it shows in the paragraph's font.
        cursor.insertText(item.marker + u' ', item.block.charFormat());
    }
}

} // namespace Import

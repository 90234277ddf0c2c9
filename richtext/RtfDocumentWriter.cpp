/*
 * Turns a QTextDocument into RTF bytes. Writer walks the frame tree and writes each paragraph's
 * words, text runs, link fields, pictures and tables into a body. While it does so, it collects
 * fonts and colours in first-use order. The head, with the font and colour tables, can only be
 * built after the body, so it is put in front of the body at the end. PlainRtfWriter builds the
 * head and the words of the default paragraph and run formats once. It then writes plain
 * paragraphs without a document, using the same paragraph-mark rule, so its bytes match what
 * writeRtf gives for such a document. The selection overload copies the selection and its pictures
 * into a scratch document and writes that.
 */
#include "richtext/RtfDocumentWriter.h"

#include "richtext/FrameWalk.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfEscape.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace RichText {

namespace {

// Width given to a column whose constraint is not a fixed length; 1440 twips is one inch.
constexpr int DefaultColumnWidth = 1440; // twips

constexpr qreal MaxTwips = 1e9; // lengths of foreign documents stay within an int

// At 96 dots per inch one pixel is 15 twips, so 10 pixels give 150. The clamp keeps qRound within
// an int.
int twips(qreal pixels)
{
    return qRound(std::clamp(pixels * 15, -MaxTwips, MaxTwips));
}

// Clamped to the range that fits \fs: 12 points give 24, 0.2 points give 1, and 2000 points give
// 3276.
int halfPointsForPoints(qreal points)
{
    return qRound(std::clamp(points, 0.5, 1638.0) * 2);
}

// The half-point size whose pixel size is the given one; whole points where two sizes share
// a pixel size (11 pixels: 8 points, not 8.5).
int halfPointsForPixels(int pixels)
{
    // The upper clamp is the pixel size of the largest half-point size that halfPointsForPoints
    // can give.
    pixels = std::clamp(pixels, 1, pixelsForHalfPoints(3276));
    int best = 0;
    // Half-points are about 1.5 times pixels, so five candidates around that value are tried; for
    // 11 pixels that is 14 to 18. The first match is kept, and it is replaced only by an even
    // (whole-point) match when the kept one is odd.
    for (int halfPoints = pixels * 3 / 2 - 2; halfPoints <= pixels * 3 / 2 + 2; ++halfPoints) {
        if (halfPoints > 0 && pixelsForHalfPoints(halfPoints) == pixels &&
            (best == 0 || (halfPoints % 2 == 0 && best % 2 != 0)))
            best = halfPoints;
    }
    // No candidate matched: falls back to the plain ratio, never below 1.
    return best != 0 ? best : std::max(1, qRound(pixels * 1.5));
}

// The reader opens a last, empty paragraph only after a paragraph mark; so every paragraph but
// the last of its frame ends with \par, and the last only when it is empty and follows another
// paragraph of the frame.
bool endsWithMark(bool last, bool empty, bool afterBlock)
{
    // A paragraph that is not last always gets a mark. A lone empty paragraph gets none. An empty
    // last paragraph after a table or child frame gets none either, since afterBlock is false
    // there.
    return !last || (empty && afterBlock);
}

constexpr char ParagraphMark[] = "\\par\r\n";
constexpr char DocumentEnd[] = "}\r\n";

// One use per document: fonts and colours pile up across calls, and the head lists all of them.
class Writer {
public:
    Writer(const QFont& font, const QTextOption& option)
        : m_tabStopDistance(option.tabStopDistance())
    {
        m_defaultFamily = font.family();
        m_defaultHalfPoints = font.pixelSize() > 0 ? halfPointsForPixels(font.pixelSize())
                                                   : halfPointsForPoints(font.pointSizeF());
        // Registers the default family first, so it is \f0, which the head names as \deff0.
        fontIndex(m_defaultFamily);
    }

    QByteArray write(const QTextDocument& document)
    {
        m_document = &document;
        QByteArray body;
        // The body comes first because head() can only list the fonts and colours the body has
        // used.
        writeFrame(*document.rootFrame(), body);
        return wrap(body);
    }

    // The words that begin each paragraph of plain text in the default formats, and those of
    // the group of its text: what write() gives for a document that cursor insertions of plain
    // paragraphs made.
    QByteArray plainParagraphWords()
    {
        // These must stay byte for byte the same as the first two appends in writeBlock for an
        // unformatted, out-of-table block, or writePlainRtf stops matching writeRtf.
        return paragraphWords(QTextBlockFormat(), false) + plainRunWords() + ' ';
    }
    QByteArray plainRunWords() { return characterWords(QTextCharFormat()); }

    // What goes before the body: the tables of the fonts and colours that the words made so far
    // name.
    QByteArray head() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset162 ";
            appendRtfEscaped(QString(m_fonts[i]).remove(u';'), out); // a semicolon ends the name
            out += ";}";
        }
        // The empty first entry makes colour indexes start at 1, which is why colorIndex adds one.
        out += "}\r\n{\\colortbl ;";
        for (const QRgb rgb : m_colors) {
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                   QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                   ';';
        }
        out += "}\r\n\\viewkind4\\uc1";
        // \deftab is left out when the option's tab distance is zero or less.
        if (m_tabStopDistance > 0)
            out += "\\deftab" + QByteArray::number(twips(m_tabStopDistance));
        out += "\r\n";
        return out;
    }

private:
    QByteArray wrap(const QByteArray& body) const { return head() + body + DocumentEnd; }

    int fontIndex(const QString& family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            m_fonts.append(family);
            index = m_fonts.size() - 1;
        }
        return static_cast<int>(index);
    }

    int colorIndex(const QColor& color)
    {
        // Alpha is forced opaque, so colours that differ only in alpha share one table entry; the
        // table holds only red, green and blue.
        const QRgb rgb = color.rgb() | 0xFF000000;
        qsizetype index = m_colors.indexOf(rgb);
        if (index < 0) {
            m_colors.append(rgb);
            index = m_colors.size() - 1;
        }
        return static_cast<int>(index) + 1;
    }

    QString familyOf(const QTextCharFormat& format) const
    {
        // Only the first named family is written; an empty or missing list falls back to the
        // document's default family.
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
        return m_defaultFamily;
    }

    int halfPointsOf(const QTextCharFormat& format) const
    {
        // A pixel size takes precedence over a point size when a format has both.
        if (format.hasProperty(QTextFormat::FontPixelSize))
            return halfPointsForPixels(format.intProperty(QTextFormat::FontPixelSize));
        if (format.hasProperty(QTextFormat::FontPointSize))
            return halfPointsForPoints(format.fontPointSize());
        return m_defaultHalfPoints;
    }

    // The whole character format of a run, which goes in a group of its own. \plain comes
    // first: a run states only the attributes it has, so none may carry over from the
    // paragraph's format before it.
    QByteArray characterWords(const QTextCharFormat& format)
    {
        QByteArray words = "\\plain\\f" + QByteArray::number(fontIndex(familyOf(format))) + "\\fs" +
                           QByteArray::number(halfPointsOf(format));
        // Weights from DemiBold up count as bold; lighter weights are written as normal.
        if (format.fontWeight() >= QFont::DemiBold)
            words += "\\b";
        if (format.fontItalic())
            words += "\\i";
        switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DotLine:
            words += "\\uld";
            break;
        case QTextCharFormat::DashUnderline:
            words += "\\uldash";
            break;
        case QTextCharFormat::WaveUnderline:
            words += "\\ulwave";
            break;
        default:
            words += "\\ul";
            break;
        }
        if (format.fontStrikeOut())
            words += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            words += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            words += "\\sub";
        if (format.fontCapitalization() == QFont::AllUppercase)
            words += "\\caps";
        else if (format.fontCapitalization() == QFont::SmallCaps)
            words += "\\scaps";
        // Only an explicitly set brush with a style is written, so an inherited foreground or
        // background adds no colour to the table.
        if (format.hasProperty(QTextFormat::ForegroundBrush) &&
            format.foreground().style() != Qt::NoBrush)
            words += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) &&
            format.background().style() != Qt::NoBrush)
            words += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
        return words;
    }

    static QByteArray paragraphWords(const QTextBlockFormat& format, bool inTable)
    {
        QByteArray words = "\\pard";
        if (inTable)
            words += "\\intbl";
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        // Checked in this order, so a centred flag wins over right and justify; left alignment
        // writes nothing, as left is the default.
        if (alignment & Qt::AlignHCenter)
            words += "\\qc";
        else if (alignment & Qt::AlignRight)
            words += "\\qr";
        else if (alignment & Qt::AlignJustify)
            words += "\\qj";
        // Zero lengths are omitted because the reader's defaults are zero; the others go from
        // pixels to twips.
        const auto length = [&](const char* word, qreal pixels) {
            if (pixels != 0)
                words += word + QByteArray::number(twips(pixels));
        };
        length("\\li", format.leftMargin());
        length("\\ri", format.rightMargin());
        length("\\fi", format.textIndent());
        length("\\sb", format.topMargin());
        length("\\sa", format.bottomMargin());
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Single spacing is 240 in this form, so 150 percent gives 360.
            words +=
                "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            words += "\\sl" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl asks for exactly that height, while a positive one in MinimumHeight
            // asks for at least it.
            words += "\\sl-" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        // Left tabs get only \tx; any other kind puts its kind word before the position.
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::CenterTab)
                words += "\\tqc";
            else if (tab.type == QTextOption::RightTab)
                words += "\\tqr";
            else if (tab.type == QTextOption::DelimiterTab)
                words += "\\tqdec";
            words += "\\tx" + QByteArray::number(twips(tab.position));
        }
        return words;
    }

    void writePicture(const QTextImageFormat& format, QByteArray& out)
    {
        // The picture comes from the document's resources under the format's name. An image
        // missing there, or one that does not encode as PNG, writes nothing.
        const QImage image =
            m_document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;
        // The shown size in twips comes from the format when set, and from the image's pixel size
        // otherwise; \picw and \pich always carry the pixel size.
        const qreal width = format.width() > 0 ? format.width() : image.width();
        const qreal height = format.height() > 0 ? format.height() : image.height();
        out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
               QByteArray::number(image.height()) + "\\picwgoal" +
               QByteArray::number(twips(width)) + "\\pichgoal" + QByteArray::number(twips(height)) +
               "\r\n";
        const QByteArray hex = png.toHex();
        // The hex is split into lines of 128 characters, which is 64 bytes of PNG each.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\r\n";
        out += '}';
    }

    static QByteArray hyperlinkInstruction(const QString& target)
    {
        QString argument;
        for (const QChar c : target) {
            // Backslashes and quotes are escaped inside the quoted field argument before the RTF
            // escaping is applied.
            if (c == u'\\' || c == u'"')
                argument += u'\\';
            argument += c;
        }
        QByteArray out = "HYPERLINK \"";
        appendRtfEscaped(argument, out);
        return out + '"';
    }

    void writeBlock(const QTextBlock& block, bool inTable, QByteArray& out)
    {
        out += paragraphWords(block.blockFormat(), inTable);
        // The paragraph's own character format: it sets the height of an empty paragraph.
        out += characterWords(block.charFormat()) + ' ';
        QString link;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString target = format.isAnchor() ? format.anchorHref() : QString();
            // A change of target closes the open field, whose three groups are \fldrslt's inner
            // group, \fldrslt and \field. It then opens a new one, so adjacent runs with the same
            // target share one field.
            if (target != link) {
                if (!link.isEmpty())
                    out += "}}}";
                if (!target.isEmpty())
                    out +=
                        "{\\field{\\*\\fldinst{" + hyperlinkInstruction(target) + "}}{\\fldrslt{";
                link = target;
            }
            if (format.isImageFormat()) {
                // Each object character in the fragment is one picture, so a fragment of length 2
                // writes the picture twice.
                for (int i = 0; i < fragment.length(); ++i)
                    writePicture(format.toImageFormat(), out);
                continue;
            }
            out += '{' + characterWords(format) + ' ';
            appendRtfEscaped(fragment.text(), out);
            out += '}';
        }
        if (!link.isEmpty())
            out += "}}}";
    }

    void writeTable(const QTextTable& table, QByteArray& out)
    {
        const QTextTableFormat format = table.format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        QByteArray cellWords;
        if (format.border() > 0)
            cellWords = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
        for (int row = 0; row < table.rows(); ++row) {
            // Counts the leading cells until the first padding cell, so a short row writes only
            // its real cells.
            int cells = 0;
            while (cells < table.columns() &&
                   !table.cellAt(row, cells).format().boolProperty(PaddingCellProperty))
                ++cells;
            out += "\\trowd\\trgaph" + QByteArray::number(twips(format.cellPadding()));
            int right = 0;
            for (int column = 0; column < cells; ++column) {
                const bool fixed =
                    column < widths.size() && widths[column].type() == QTextLength::FixedLength;
                // Right edges add up: a fixed 100-pixel column then a percentage column give
                // \cellx1500 and \cellx2940.
                right += fixed ? twips(widths[column].rawValue()) : DefaultColumnWidth;
                out += cellWords + "\\cellx" + QByteArray::number(right);
            }
            out += "\r\n";
            for (int column = 0; column < cells; ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    // Positions at a child frame give no valid block and are passed over.
                    if (!it.currentBlock().isValid())
                        continue;
                    // Paragraphs of a cell are separated by \par; the last one is closed by \cell
                    // instead.
                    if (!first)
                        out += ParagraphMark;
                    writeBlock(it.currentBlock(), true, out);
                    first = false;
                }
                out += "\\cell\r\n";
            }
            out += "\\row\r\n";
        }
    }

    // Paragraphs end with \par but the last of the frame; the empty paragraph that holds a
    // table's place is left out, as the reader makes it again.
    void writeFrame(const QTextFrame& frame, QByteArray& out)
    {
        // Reset after a table or child frame, so an empty last paragraph there gets no mark.
        bool afterBlock = false; // a paragraph of this frame was written just before
        walkFrame(
            frame,
            [&](const QTextTable& table) {
                writeTable(table, out);
                afterBlock = false;
            },
            [&](const QTextFrame& child) {
                writeFrame(child, out);
                afterBlock = false;
            },
            [&](const QTextBlock& block, bool last) {
                writeBlock(block, false, out);
                if (endsWithMark(last, block.length() <= 1, afterBlock))
                    out += ParagraphMark;
                afterBlock = true;
            });
    }

    // Set by write() and read by writePicture to fetch image resources.
    const QTextDocument* m_document = nullptr;
    qreal m_tabStopDistance = 0;
    QString m_defaultFamily;
    // Always replaced in the constructor.
    int m_defaultHalfPoints = 24;
    // Position in the list is the \f number.
    QStringList m_fonts;
    // Position plus one is the \cf or \highlight number.
    QList<QRgb> m_colors;
};

} // namespace

QByteArray writeRtf(const QTextDocument& document)
{
    // A fresh Writer each call, so the tables list only what this document uses.
    return Writer(document.defaultFont(), document.defaultTextOption()).write(document);
}

QByteArray writePlainRtf(const QStringList& paragraphs, const QFont& font)
{
    return PlainRtfWriter(font).write(paragraphs);
}

PlainRtfWriter::PlainRtfWriter(const QFont& font)
{
    // Made once: the text option of a new document, so \deftab matches what writeRtf gives for a
    // document that keeps its default option.
    static const QTextOption option = QTextDocument().defaultTextOption();
    Writer writer(font, option);
    m_paragraph = writer.plainParagraphWords();
    m_run = '{' + writer.plainRunWords() + ' ';
    // head() runs after the words, so the font table already holds the family they name.
    m_head = writer.head();
}

QByteArray PlainRtfWriter::write(const QStringList& paragraphs) const
{
    // A document always holds a paragraph, if an empty one.
    if (paragraphs.isEmpty())
        return write(QStringList(QString()));
    // Room for the words and the text, most of whose characters go as themselves.
    qsizetype size = m_head.size() + qsizetype(sizeof DocumentEnd);
    // Reserves room for the text plus a quarter more for escaped characters; this is only an
    // estimate.
    for (const QString& paragraph : paragraphs)
        size += m_paragraph.size() + m_run.size() + qsizetype(sizeof ParagraphMark) +
                paragraph.size() + paragraph.size() / 4;
    QByteArray out;
    out.reserve(size);
    out += m_head;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString& paragraph = paragraphs[i];
        out += m_paragraph;
        // An empty paragraph gets no run group, as a document's empty block has no fragments.
        if (!paragraph.isEmpty()) {
            out += m_run;
            appendRtfEscaped(paragraph, out);
            out += '}';
        }
        // i > 0 plays the part of afterBlock: plain paragraphs have no tables or frames between
        // them.
        if (endsWithMark(i + 1 == paragraphs.size(), paragraph.isEmpty(), i > 0))
            out += ParagraphMark;
    }
    out += DocumentEnd;
    return out;
}

QByteArray writeRtf(const QTextCursor& selection)
{
    const QTextDocument* source = selection.document();
    // Without a document, the output is that of an empty document.
    if (source == nullptr)
        return writeRtf(QTextDocument());
    QTextDocument part;
    // The source's defaults are copied so the default font, sizes and \deftab come out as they
    // would for the source.
    part.setDefaultFont(source->defaultFont());
    part.setDefaultTextOption(source->defaultTextOption());
    QTextCursor cursor(&part);
    cursor.insertFragment(QTextDocumentFragment(selection));
    // The fragment carries image names but not the images, so each one is copied from the source's
    // resources into the scratch document for writePicture to find.
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            part.addResource(QTextDocument::ImageResource, name,
                             source->resource(QTextDocument::ImageResource, name));
        }
    }
    return writeRtf(part);
}

} // namespace RichText

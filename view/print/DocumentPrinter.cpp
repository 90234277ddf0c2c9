#include "view/print/DocumentPrinter.h"

#include "richtext/CharFormatRewrite.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>
#include <memory>

PrintError::PrintError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// For the job, the printer's margins shrink to the least it can print with, so that the
// painter's origin is the start of the printable area; the caller's page layout, with its
// margins and full-page mode, comes back afterwards.
class PrintableAreaOrigin {
public:
    explicit PrintableAreaOrigin(QPrinter& printer)
        : m_printer(printer)
        , m_layout(printer.pageLayout())
    {
        QPageLayout layout = m_layout;
        layout.setMode(QPageLayout::StandardMode);
        layout.setMargins(layout.minimumMargins());
        printer.setPageLayout(layout);
    }
    ~PrintableAreaOrigin() { m_printer.setPageLayout(m_layout); }
    PrintableAreaOrigin(const PrintableAreaOrigin&) = delete;
    PrintableAreaOrigin& operator=(const PrintableAreaOrigin&) = delete;

private:
    QPrinter& m_printer;
    QPageLayout m_layout;
};

// Why the printer cannot print, in the words of the platform's own messages.
QString unusablePrinterMessage(const QPrinter& printer)
{
    if (!printer.outputFileName().isEmpty())
        return QStringLiteral("Cannot print to the file \"%1\".").arg(printer.outputFileName());
    if (printer.printerName().isEmpty())
        return QStringLiteral("There is no default printer currently selected.");
    return QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName());
}

// A title's height is stored in pixels of a 96-dpi screen, negative for the character height.
QFont titleFont(const PrintTitle& title)
{
    QFont font(title.fontName);
    if (title.fontHeight != 0)
        font.setPointSizeF(std::abs(title.fontHeight) * 72.0 / 96.0);
    return font;
}

enum class PaperEdge { Top, Bottom };

// Draws a header or footer's three texts across the page rectangle's width, VertMargin inches
// from the paper's edge.
void drawTitle(QPainter& painter, const PrintTitle& title, PaperEdge edge,
               const PrinterGeometry& geometry, const QRect& page)
{
    if (title.leftText.isEmpty() && title.centerText.isEmpty() && title.rightText.isEmpty())
        return;
    painter.save();
    painter.setFont(titleFont(title));
    // Paper is white whatever the desktop's palette: a title without a colour is black.
    painter.setPen(title.color.isValid() ? title.color : QColor(Qt::black));
    const int height = painter.fontMetrics().height();
    const int distance = int(std::lround(title.verticalMargin * geometry.dpiY));
    // The paper's top edge lies the printing offset above the painter's origin.
    const int top = edge == PaperEdge::Top
                        ? distance - geometry.offset.y()
                        : geometry.physical.height() - geometry.offset.y() - distance - height;
    const QRect band(page.x(), top, page.width(), height);
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(band, flags | Qt::AlignLeft, title.leftText);
    painter.drawText(band, flags | Qt::AlignHCenter, title.centerText);
    painter.drawText(band, flags | Qt::AlignRight, title.rightText);
    painter.restore();
}

// Descriptions measure text and indents in pixels of a 96-dpi screen.
constexpr qreal ScreenDpi = 96.0;

// Text sized in pixels of the screen gets the same size in points: a pixel size would stay that
// many of the printer's much smaller pixels.
constexpr qreal PointsPerScreenPixel = 72.0 / ScreenDpi;

void sizeInPoints(QTextDocument& document)
{
    QFont font = document.defaultFont();
    if (font.pixelSize() > 0) {
        font.setPointSizeF(font.pixelSize() * PointsPerScreenPixel);
        document.setDefaultFont(font);
    }
    RichText::rewriteCharFormats(document, [](QTextCharFormat format) {
        if (format.hasProperty(QTextFormat::FontPixelSize)) {
            const int pixels = format.intProperty(QTextFormat::FontPixelSize);
            format.clearProperty(QTextFormat::FontPixelSize);
            format.setFontPointSize(pixels * PointsPerScreenPixel);
        }
        return format;
    });
}

// The layout scales spacing, tab stops and tables to the printer's resolution but takes the
// paragraphs' indents as they are; in screen pixels they would shrink to the printer's pixels.
void indentsInPrinterPixels(QTextDocument& document, int printerDpiX)
{
    const qreal scale = printerDpiX / ScreenDpi;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// Draws the page's lines with the first at the page rectangle's top, clipped to the lines so
// that no part of the next page's first line shows.
void drawLines(QPainter& painter, QTextDocument& document, const QList<LineBox>& lines,
               const PageRange& range, const QRect& page)
{
    if (range.count == 0)
        return;
    const LineBox& first = lines[range.first];
    const LineBox& last = lines[range.first + range.count - 1];
    const QRectF shown(0, first.top, page.width(), last.top + last.height - first.top);
    painter.save();
    painter.translate(page.x(), page.y() - first.top);
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout also draws lines that only touch the clip, and the painter's clip hides them
    // without leaving them out of the page; a clip a quarter pixel smaller at each end keeps the
    // neighbouring pages' lines out.
    context.clip = shown.adjusted(0, 0.25, 0, -0.25);
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// The indexes of the pages to print: those of the printer's page range, numbered from 1 there,
// or all of them.
QList<qsizetype> chosenPages(const QPrinter& printer, qsizetype pageCount)
{
    const QPageRanges range =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    QList<qsizetype> chosen;
    for (qsizetype i = 0; i < pageCount; ++i)
        if (range.isEmpty() || range.contains(int(i + 1)))
            chosen.append(i);
    return chosen;
}

} // namespace

PrinterGeometry printerGeometry(const QPrinter& printer)
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    return PrinterGeometry{printer.logicalDpiX(), printer.logicalDpiY(), paper.size(),
                           printable.topLeft() - paper.topLeft()};
}

QList<LineBox> documentLines(const QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize(); // finishes the layout of the whole text
    QList<LineBox> lines;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            const QRectF box = layout->frameBoundingRect(frame);
            lines.append({box.top(), box.height()});
            continue;
        }
        const QTextLayout* blockLayout = it.currentBlock().layout();
        const qreal top = blockLayout->position().y();
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            lines.append({top + line.y(), line.height()});
        }
    }
    return lines;
}

int printDocument(const QTextDocument& document, QPrinter& printer, const PrintJob& job)
{
    if (!printer.isValid())
        throw PrintError(unusablePrinterMessage(printer));
    const PrintableAreaOrigin origin(printer);
    printer.setDocName(job.name);
    const PrinterGeometry geometry = printerGeometry(printer);
    const QRect page =
        twipsToDevice(pageRectTwips(job.margins, geometry), geometry.dpiX, geometry.dpiY);

    // A copy laid out with the printer's resolution and the page's width, from its top-left.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    sizeInPoints(*copy);
    indentsInPrinterPixels(*copy, geometry.dpiX);
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    copy->setTextWidth(page.width());
    const QList<LineBox> lines = documentLines(*copy);
    const QList<PageRange> pages = paginate(lines, page.height());
    const QList<qsizetype> chosen = chosenPages(printer, pages.size());
    if (chosen.isEmpty())
        return 0;

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(unusablePrinterMessage(printer));
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (i > 0 && !printer.newPage())
            throw PrintError(QStringLiteral("The printer stopped before page %1.").arg(i + 1));
        drawTitle(painter, job.header, PaperEdge::Top, geometry, page);
        drawTitle(painter, job.footer, PaperEdge::Bottom, geometry, page);
        drawLines(painter, *copy, lines, pages[chosen[i]], page);
    }
    painter.end();
    return int(chosen.size());
}

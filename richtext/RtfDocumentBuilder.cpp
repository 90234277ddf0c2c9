/*
 * Turns the events of RtfReader into a QTextDocument through one QTextCursor inside one edit
 * block. readRtf clears the document, connects a DocumentBuilder to a reader, and clears the
 * document again if the reader rejects the data. At each event the builder reads the reader's
 * current paragraph, character and row state. It also caches the last character format it built,
 * keeps a stack of hyperlink targets from field results, and counts shown characters through
 * ShownBudget, so events past the bound are dropped and documentEnd appends a cut notice. Tables
 * grow row by row and column by column as content arrives, within a column limit and a cell budget
 * for the whole document.
 */
#include "richtext/RtfDocumentBuilder.h"

#include "richtext/DocumentLinks.h"
#include "richtext/RtfFieldInstruction.h"
#include "richtext/RtfPictures.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace RichText {

namespace {

constexpr int MaxColumns = RowDefinition::MaxCells;
// m_cellsUsed counts every cell created in the document across all its tables, including padding
// cells and appended columns, against this limit.
constexpr int MaxTableCells = 16384;

qreal pixels(int twips)
{
    // RTF measures in twips, 1/20 of a point; at 15 twips per pixel, 1440 twips (one inch) give 96
    // pixels.
    return twips / 15.0;
}

Qt::Alignment alignmentOf(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextOption::TabType tabTypeOf(TabKind kind)
{
    switch (kind) {
    case TabKind::Center:
        return QTextOption::CenterTab;
    case TabKind::Right:
        return QTextOption::RightTab;
    case TabKind::Decimal:
        // Decimal tabs become delimiter tabs; blockFormat gives every tab '.' as its delimiter.
        return QTextOption::DelimiterTab;
    case TabKind::Left:
        break;
    }
    return QTextOption::LeftTab;
}

QTextCharFormat::UnderlineStyle underlineStyleOf(Underline underline)
{
    switch (underline) {
    case Underline::None:
        return QTextCharFormat::NoUnderline;
    case Underline::Dotted:
        return QTextCharFormat::DotLine;
    case Underline::Dashed:
        return QTextCharFormat::DashUnderline;
    case Underline::Wave:
        return QTextCharFormat::WaveUnderline;
    case Underline::Single:
    // Double underline has no Qt style of its own and falls back to single.
    case Underline::Double:
        break;
    }
    return QTextCharFormat::SingleUnderline;
}

// Builds a text document from what the reader reports. Tables: a row that is shorter than
// the table leaves padding cells; cells beyond the column limit, and every cell once the
// document's cell budget is spent, go on in the cell reached last ("spill"), each a new
// paragraph, so that the text keeps one separator per cell. A table that finds the budget
// spent at its start is laid out as paragraphs in the same way.
class DocumentBuilder final : public RtfHandler {
public:
    DocumentBuilder(QTextDocument& document, const ShownBound& bound)
        : m_document(document)
        , m_cursor(&document)
        , m_shown(bound)
    {
        // The edit block is closed in documentEnd, or by the destructor when reading stops before
        // documentEnd.
        m_cursor.beginEditBlock();
    }

    ~DocumentBuilder() override
    {
        if (!m_ended)
            m_cursor.endEditBlock();
    }

    void attach(const RtfReader& reader) { m_reader = &reader; }

    bool full() const override { return m_shown.cut(); }

    void text(QStringView text) override
    {
        if (m_shown.cut())
            return;
        enterContent();
        // show is passed the characters already in the block (its length minus the separator). The
        // callback inserts each piece show gives back, and before a piece flagged breakBefore it
        // formats the current block and opens a new one.
        m_shown.show(text, m_cursor.block().length() - 1,
                     [this](QStringView piece, bool breakBefore) {
                         if (breakBefore) {
                             finishBlock();
                             m_cursor.insertBlock();
                         }
                         m_cursor.insertText(piece.toString(), charFormat());
                     });
        m_blockFinished = false;
    }

    void paragraphEnd() override
    {
        if (m_shown.cut())
            return;
        enterContent();
        // The current block is formatted, but no new block is inserted; newParagraph makes the
        // break. That way the last paragraph of a cell or of the document gets its format without
        // leaving an empty block behind.
        finishBlock();
        m_blockFinished = true;
    }

    void newParagraph() override
    {
        // The paragraph break counts as a shown character; when takeCharacter refuses, the break
        // is dropped.
        if (!m_shown.takeCharacter())
            return;
        enterContent();
        m_cursor.insertBlock();
        m_blockFinished = false;
    }

    void lineBreak() override
    {
        const QChar separator = QChar::LineSeparator;
        // A line break is a U+2028 character in the same block, so it is counted and cut like
        // other text.
        text(QStringView(&separator, 1));
    }

    void tableBegin() override
    {
        if (m_shown.cut())
            return;
        const RowDefinition& row = m_reader->rowDefinition();
        // A row with 0 cells still gets 1 column, and a row with more than MaxColumns cells is
        // capped at MaxColumns.
        const int columns = std::clamp(row.cellCount, 1, MaxColumns);
        // If even the first row would pass the cell budget, no table is created: the whole table
        // spills as paragraphs into the current flow.
        if (m_cellsUsed + columns > MaxTableCells) {
            m_spill = Spill::Tableless;
            m_breakPending = false;
            return;
        }
        m_table = m_cursor.insertTable(1, columns, tableFormat(row, columns));
        m_cellsUsed += columns;
        // insertTable leaves the cursor at the start of the first cell, so the cursor's cell is
        // (0, 0) as well.
        m_row = m_column = m_cursorRow = m_cursorColumn = 0;
    }

    void cellEnd() override
    {
        if (!m_shown.takeCharacter())
            return;
        enterContent();
        finishBlock();
        m_blockFinished = false;
        // In a spill, a cell end only schedules a paragraph break. The break is made when more
        // content arrives (enterContent) or, for Tableless, at tableEnd, so trailing empty cells
        // add no blank paragraphs.
        if (m_spill != Spill::None)
            m_breakPending = true;
        else if (m_table != nullptr)
            ++m_column;
    }

    void rowEnd() override
    {
        if (m_shown.cut())
            return;
        // A Row spill ends with its row, and the next row goes back into the table. Table and
        // Tableless spills last until tableEnd, so their rows end here without touching the table.
        if (m_spill == Spill::Row) {
            m_spill = Spill::None;
            m_breakPending = false;
        } else if (m_spill != Spill::None) {
            return;
        }
        if (m_table == nullptr)
            return;
        // Rows are appended only when content arrives. A row that saw no cell end was never
        // created, so m_row stays put and the next row takes the same index.
        if (m_row < m_table->rows()) {
            // Columns from m_column on received nothing in this row and are marked as padding; for
            // example, a 2-cell row in a 3-column table marks column 2.
            markPadding(m_row, m_column);
            ++m_row;
        }
        m_column = 0;
    }

    void tableEnd() override
    {
        if (m_shown.cut())
            return;
        // A Tableless spill writes the last cell's pending break here, so text after the table
        // starts on its own paragraph.
        if (m_spill == Spill::Tableless && m_breakPending)
            m_cursor.insertBlock();
        m_spill = Spill::None;
        m_breakPending = false;
        if (m_table == nullptr)
            return;
        if (m_row < m_table->rows())
            markPadding(m_row, m_column);
        // One past the table's last position lies outside the table, so later text goes below it.
        m_cursor.setPosition(m_table->lastPosition() + 1);
        m_table = nullptr;
        m_blockFinished = false;
    }

    bool wantsPictures() const override { return true; }

    void picture(const RtfPicture& picture) override
    {
        if (!m_shown.takeCharacter())
            return;
        enterContent();
        // The same m_budget is passed with every picture, so it carries over the whole document.
        const ShownPicture shown = showPicture(picture, m_budget);
        // Each picture is stored as a document resource under a numbered name, unique within the
        // document, and the image format refers to it by that name.
        const QString name = QStringLiteral("kavrel-picture:%1").arg(++m_pictures);
        m_document.addResource(QTextDocument::ImageResource, QUrl(name), shown.image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(shown.size.width());
        format.setHeight(shown.size.height());
        if (!currentLink().isEmpty())
            applyLinkLook(format, currentLink());
        m_cursor.insertImage(format);
        m_blockFinished = false;
    }

    void fieldResultBegin(QStringView instruction) override
    {
        const QString target = hyperlinkTarget(instruction);
        // Every field result pushes one entry, so fieldResultEnd pops in step with it. A field
        // that is no hyperlink repeats the enclosing link, so text nested in it stays linked.
        m_links.append(target.isEmpty() ? currentLink() : target);
    }

    void fieldResultEnd() override
    {
        // An end without a matching begin is ignored instead of popping an outer link.
        if (!m_links.isEmpty())
            m_links.removeLast();
    }

    void documentEnd() override
    {
        // The last paragraph had no paragraph mark, but it still takes the paragraph format in
        // force.
        if (!m_blockFinished)
            finishBlock();
        QTextOption option = m_document.defaultTextOption();
        // The document's default tab width in twips becomes Qt's tab stop distance in pixels.
        option.setTabStopDistance(pixels(m_reader->defaultTabWidth()));
        m_document.setDefaultTextOption(option);
        if (m_shown.cut())
            appendCutNotice(m_document, m_shown.bound().characters);
        m_cursor.endEditBlock();
        m_ended = true;
    }

private:
    enum class Spill { None, Row, Table, Tableless };

    QString currentLink() const { return m_links.isEmpty() ? QString() : m_links.last(); }

    QTextTableFormat tableFormat(const RowDefinition& row, int columns) const
    {
        QTextTableFormat format;
        format.setBorder(row.borders ? 1 : 0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        // Cell padding is the RTF gap between cells in pixels, at least 1; a gap of 108 twips
        // gives 7.2.
        format.setCellPadding(std::max(1.0, pixels(row.gap)));
        // Widths are fixed only when the row's cell count was not capped. Each width is a cell's
        // right edge minus the previous edge, starting at row.left: left 0 with right edges 1500
        // and 3000 gives 100 and 100 pixels. Any width of zero or less drops all the constraints,
        // and Qt lays out the columns itself.
        if (row.cellCount == columns) {
            QList<QTextLength> widths;
            int left = row.left;
            for (int i = 0; i < columns; ++i) {
                const int width = row.cellRight[i] - left;
                if (width <= 0)
                    return format;
                widths.append(QTextLength(QTextLength::FixedLength, pixels(width)));
                left = row.cellRight[i];
            }
            format.setColumnWidthConstraints(widths);
        }
        return format;
    }

    void enterContent()
    {
        // During a spill the cursor stays in the cell it is in; only the pending break is written.
        if (m_spill != Spill::None) {
            if (m_breakPending) {
                m_cursor.insertBlock();
                m_breakPending = false;
            }
            return;
        }
        if (m_table == nullptr)
            return;
        // Content below the last row appends a row if the budget has room for one more row of the
        // table's width; otherwise the rest of the table spills into the current cell.
        if (m_row >= m_table->rows()) {
            if (m_cellsUsed + m_table->columns() > MaxTableCells) {
                startSpill(Spill::Table);
                return;
            }
            m_table->appendRows(1);
            m_cellsUsed += m_table->columns();
        }
        // Content past the last column appends a column, costing one cell per existing row, and
        // the cells it adds to earlier rows become padding. At MaxColumns, or when the budget has
        // no room, the rest of this row spills instead.
        if (m_column >= m_table->columns()) {
            if (m_table->columns() >= MaxColumns || m_cellsUsed + m_table->rows() > MaxTableCells) {
                startSpill(Spill::Row);
                return;
            }
            m_table->appendColumns(1);
            m_cellsUsed += m_table->rows();
            for (int row = 0; row < m_row; ++row)
                markPadding(row, m_column);
        }
        // The cursor is moved only when the target cell changes, so text within one cell continues
        // from where the last insert left it.
        if (m_cursorRow != m_row || m_cursorColumn != m_column) {
            m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
            m_cursorRow = m_row;
            m_cursorColumn = m_column;
        }
    }

    // Goes on in the cell the cursor is in, after a paragraph break for the cell just ended.
    void startSpill(Spill spill)
    {
        m_spill = spill;
        m_breakPending = false;
        m_cursor.insertBlock();
    }

    void markPadding(int row, int fromColumn)
    {
        for (int column = fromColumn; column < m_table->columns(); ++column) {
            QTextTableCell cell = m_table->cellAt(row, column);
            QTextCharFormat format = cell.format();
            format.setProperty(PaddingCellProperty, true);
            cell.setFormat(format);
        }
    }

    // Gives the paragraph that ends its format; an empty one also gets the character format,
    // which sets its height.
    void finishBlock()
    {
        m_cursor.setBlockFormat(blockFormat());
        // A length of 1 means the block holds only its separator. Anchor and link target are
        // removed, so the empty paragraph gets its height from the format without becoming a link
        // itself.
        if (m_cursor.block().length() <= 1) {
            QTextCharFormat format = charFormat();
            format.setAnchor(false);
            format.clearProperty(QTextFormat::AnchorHref);
            m_cursor.setBlockCharFormat(format);
        }
    }

    QTextBlockFormat blockFormat() const
    {
        const ParagraphState& state = m_reader->paragraph();
        QTextBlockFormat format;
        if (state.alignment != Alignment::Left)
            format.setAlignment(alignmentOf(state.alignment));
        if (state.leftIndent > 0)
            format.setLeftMargin(pixels(state.leftIndent));
        if (state.rightIndent > 0)
            format.setRightMargin(pixels(state.rightIndent));
        if (state.firstIndent != 0)
            format.setTextIndent(pixels(state.firstIndent));
        if (state.spaceBefore > 0)
            format.setTopMargin(pixels(state.spaceBefore));
        if (state.spaceAfter > 0)
            format.setBottomMargin(pixels(state.spaceAfter));
        // With the multiple flag, the spacing is a multiple of single spacing, where 240 means
        // 100%: 360 gives 150%. Without it, a positive value is a minimum height and a negative
        // one an exact height.
        if (state.lineSpacing > 0 && state.lineMultiple)
            format.setLineHeight(state.lineSpacing * 100.0 / 240,
                                 QTextBlockFormat::ProportionalHeight);
        else if (state.lineSpacing > 0)
            format.setLineHeight(pixels(state.lineSpacing), QTextBlockFormat::MinimumHeight);
        else if (state.lineSpacing < 0)
            format.setLineHeight(pixels(-state.lineSpacing), QTextBlockFormat::FixedHeight);
        if (state.tabCount > 0) {
            QList<QTextOption::Tab> tabs;
            for (int i = 0; i < state.tabCount; ++i)
                tabs.append(QTextOption::Tab(pixels(state.tabs[i].position),
                                             tabTypeOf(state.tabs[i].kind), QChar(u'.')));
            format.setTabPositions(tabs);
        }
        return format;
    }

    const QTextCharFormat& charFormat()
    {
        const CharacterState& state = m_reader->character();
        const QString link = currentLink();
        const int tables = m_reader->tablesVersion();
        // The format is rebuilt only when the character state, the current link or the reader's
        // table version changes. The version covers the font and colour tables looked up below.
        if (m_formatValid && state == m_formatState && link == m_formatLink &&
            tables == m_formatTables)
            return m_format;
        m_formatState = state;
        m_formatLink = link;
        m_formatTables = tables;
        m_formatValid = true;

        QTextCharFormat format;
        if (const RtfFont* font = m_reader->font(state.font); font && !font->name.isEmpty())
            format.setFontFamilies(QStringList{font->name});
        // The size is set in pixels, not points: 24 half-points (12 pt) give 16 pixels.
        if (state.halfPoints > 0)
            format.setProperty(QTextFormat::FontPixelSize, pixelsForHalfPoints(state.halfPoints));
        if (state.bold)
            format.setFontWeight(QFont::Bold);
        if (state.italic)
            format.setFontItalic(true);
        if (state.underline != Underline::None)
            format.setUnderlineStyle(underlineStyleOf(state.underline));
        if (state.strike)
            format.setFontStrikeOut(true);
        if (state.position == VerticalPosition::Superscript)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (state.position == VerticalPosition::Subscript)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (state.capitals == Capitals::All)
            format.setFontCapitalization(QFont::AllUppercase);
        else if (state.capitals == Capitals::Small)
            format.setFontCapitalization(QFont::SmallCaps);
        // An automatic colour sets no foreground, so the text takes the default colour of wherever
        // it is drawn.
        if (const RtfColor* color = m_reader->color(state.foreground); color && !color->automatic)
            format.setForeground(QColor(color->red, color->green, color->blue));
        // Background index 0 is skipped, unlike foreground index 0, so only an index above 0 can
        // give a background.
        if (state.background > 0) {
            if (const RtfColor* color = m_reader->color(state.background);
                color && !color->automatic)
                format.setBackground(QColor(color->red, color->green, color->blue));
        }
        if (!link.isEmpty())
            applyLinkLook(format, link);
        m_format = format;
        return m_format;
    }

    QTextDocument& m_document;
    QTextCursor m_cursor;
    const RtfReader* m_reader = nullptr;
    bool m_ended = false;
    bool m_blockFinished = false; // the current paragraph has had its paragraph mark

    QTextCharFormat m_format;
    CharacterState m_formatState;
    QString m_formatLink;
    int m_formatTables = 0;
    bool m_formatValid = false;
    QStringList m_links;

    QTextTable* m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_cursorRow = 0;
    int m_cursorColumn = 0;
    int m_cellsUsed = 0;
    Spill m_spill = Spill::None;
    bool m_breakPending = false;

    PixelBudget m_budget;
    int m_pictures = 0;
    ShownBudget m_shown;
};

} // namespace

int pixelsForHalfPoints(int halfPoints)
{
    // Half-points to pixels at 96 dpi: halfPoints / 2 points times 4/3, so 21 half-points give 14
    // pixels. The result is at least 1, so a size of 0 or a tiny size still draws.
    return std::max(1, qRound(halfPoints * 2 / 3.0));
}

bool readRtf(QTextDocument& document, std::string_view data, RtfReader::RawBytes rawBytes,
             const ShownBound& bound)
{
    document.clear();
    // With undo off, loading the document leaves no undo history.
    document.setUndoRedoEnabled(false);
    bool accepted = false;
    {
        DocumentBuilder builder(document, bound);
        RtfReader reader(builder, rawBytes);
        builder.attach(reader);
        accepted = reader.read(data);
    }
    if (!accepted)
        document.clear();
    return accepted;
}

} // namespace RichText

#include "richtext/RtfReader.h"

#include <algorithm>
#include <optional>

// The control words of text: character and paragraph formats, structure, destinations.

namespace RichText {

namespace {

int clampLength(int twips)
{
    return std::clamp(twips, -RtfReader::MaxLength, RtfReader::MaxLength);
}

bool isOn(const RtfToken& token)
{
    return !token.hasParameter || token.parameter != 0;
}

// The underline that a control word turns on, when it is one of the underline words.
std::optional<Underline> underlineOf(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Underline:
        return Underline::Single;
    case Keyword::UnderlineDouble:
        return Underline::Double;
    case Keyword::UnderlineDotted:
        return Underline::Dotted;
    case Keyword::UnderlineDashed:
        return Underline::Dashed;
    case Keyword::UnderlineWave:
        return Underline::Wave;
    case Keyword::UnderlineNone:
        return Underline::None;
    default:
        return std::nullopt;
    }
}

// The vertical position that a control word sets, when it is one of the position words.
std::optional<VerticalPosition> positionOf(Keyword keyword, int value)
{
    switch (keyword) {
    case Keyword::Superscript:
        return VerticalPosition::Superscript;
    case Keyword::Subscript:
        return VerticalPosition::Subscript;
    case Keyword::NoSuperSub:
        return VerticalPosition::Normal;
    case Keyword::Up:
        return value > 0 ? VerticalPosition::Superscript : VerticalPosition::Normal;
    case Keyword::Down:
        return value > 0 ? VerticalPosition::Subscript : VerticalPosition::Normal;
    default:
        return std::nullopt;
    }
}

// The alignment that a control word sets, when it is one of the alignment words.
std::optional<Alignment> alignmentOf(Keyword keyword)
{
    switch (keyword) {
    case Keyword::AlignLeft:
        return Alignment::Left;
    case Keyword::AlignCenter:
        return Alignment::Center;
    case Keyword::AlignRight:
        return Alignment::Right;
    case Keyword::AlignJustify:
        return Alignment::Justify;
    default:
        return std::nullopt;
    }
}

// The kind of the next tab stop that a control word sets, when it is one of the tab kind words.
std::optional<TabKind> tabKindOf(Keyword keyword)
{
    switch (keyword) {
    case Keyword::TabRight:
        return TabKind::Right;
    case Keyword::TabCenter:
        return TabKind::Center;
    case Keyword::TabDecimal:
        return TabKind::Decimal;
    default:
        return std::nullopt;
    }
}

} // namespace

// A control word in text: a destination, a document setting, a character or paragraph format,
// a break or a table row's definition.
void RtfReader::textWord(Keyword keyword, const RtfToken& token)
{
    flush();
    if (destinationWord(keyword) || documentWord(keyword, token.parameter) ||
        characterWord(keyword, token) || paragraphWord(keyword, token) || breakWord(keyword))
        return;
    rowDefinitionWord(keyword, token.parameter);
}

// The start of a destination, or of a part of a field.
bool RtfReader::destinationWord(Keyword keyword)
{
    Group& group = m_groups.back();
    switch (keyword) {
    case Keyword::FontTable:
        group.destination = Destination::FontTable;
        m_fontEntry = -1;
        return true;
    case Keyword::ColorTable:
        group.destination = Destination::ColorTable;
        m_colors.clear();
        ++m_tablesVersion;
        m_colorPending = RtfColor{};
        return true;
    case Keyword::Picture:
        pictureBegin();
        return true;
    case Keyword::Field:
        m_fields.push_back({m_groups.size() - 1, {}});
        return true;
    case Keyword::UnicodeAlternative:
        group.unicodeAlternative = true;
        return true;
    case Keyword::FieldInstruction:
        if (!m_fields.empty() && m_fields.back().depth < m_groups.size() - 1)
            group.destination = Destination::FieldInstruction;
        else
            skipCurrentGroup();
        return true;
    case Keyword::FieldResult:
        if (!m_fields.empty() && m_fields.back().depth < m_groups.size() - 1 &&
            !group.fieldResult) {
            group.fieldResult = true;
            m_handlerTold = true;
            // A cut instruction is no instruction: its result shows as plain text.
            const Field& field = m_fields.back();
            m_handler.fieldResultBegin(field.cut ? QStringView() : QStringView(field.instruction));
        }
        return true;
    default:
        return false;
    }
}

// The settings of the whole document: its code page, default font and default tab width.
bool RtfReader::documentWord(Keyword keyword, int value)
{
    switch (keyword) {
    case Keyword::Ansi:
        if (!m_codePageNamed)
            m_documentCodePage = TurkishAnsiCodePage;
        return true;
    case Keyword::Mac:
        m_documentCodePage = 10000;
        return true;
    case Keyword::Pc:
        m_documentCodePage = 437;
        return true;
    case Keyword::Pca:
        m_documentCodePage = 850;
        return true;
    case Keyword::AnsiCodePage:
        if (value > 0) {
            m_documentCodePage = value;
            m_codePageNamed = true;
        }
        return true;
    case Keyword::DefaultFont:
        m_defaultFont = value;
        m_groups.back().character.font = value;
        return true;
    case Keyword::DefaultTab:
        if (value > 0)
            m_defaultTab = std::min(value, MaxLength);
        return true;
    default:
        return false;
    }
}

// The character format of the current group.
bool RtfReader::characterWord(Keyword keyword, const RtfToken& token)
{
    CharacterState& character = m_groups.back().character;
    const int value = token.parameter;
    if (const std::optional<Underline> underline = underlineOf(keyword)) {
        character.underline = isOn(token) ? *underline : Underline::None;
        return true;
    }
    if (const std::optional<VerticalPosition> position = positionOf(keyword, value)) {
        character.position = *position;
        return true;
    }
    switch (keyword) {
    case Keyword::Font:
        character.font = value;
        return true;
    case Keyword::FontSize:
        character.halfPoints = token.hasParameter ? std::clamp(value, 0, 3276) : 24;
        return true;
    case Keyword::Plain:
        character = CharacterState{};
        character.font = m_defaultFont;
        return true;
    case Keyword::Bold:
        character.bold = isOn(token);
        return true;
    case Keyword::Italic:
        character.italic = isOn(token);
        return true;
    case Keyword::Strike:
        character.strike = isOn(token);
        return true;
    case Keyword::Foreground:
        character.foreground = std::max(0, value);
        return true;
    case Keyword::Background:
        character.background = std::max(0, value);
        return true;
    case Keyword::Hidden:
        character.hidden = isOn(token);
        return true;
    case Keyword::Caps:
        character.capitals = isOn(token) ? Capitals::All : Capitals::None;
        return true;
    case Keyword::SmallCaps:
        character.capitals = isOn(token) ? Capitals::Small : Capitals::None;
        return true;
    default:
        return false;
    }
}

// The paragraph format of the current group, its tab stops included.
bool RtfReader::paragraphWord(Keyword keyword, const RtfToken& token)
{
    ParagraphState& paragraph = m_groups.back().paragraph;
    const int value = token.parameter;
    if (const std::optional<Alignment> alignment = alignmentOf(keyword)) {
        paragraph.alignment = *alignment;
        return true;
    }
    if (const std::optional<TabKind> kind = tabKindOf(keyword)) {
        m_nextTabKind = *kind;
        return true;
    }
    switch (keyword) {
    case Keyword::ParagraphDefault:
        paragraph = ParagraphState{};
        m_nextTabKind = TabKind::Left;
        return true;
    case Keyword::LeftIndent:
        paragraph.leftIndent = clampLength(value);
        return true;
    case Keyword::RightIndent:
        paragraph.rightIndent = clampLength(value);
        return true;
    case Keyword::FirstIndent:
        paragraph.firstIndent = clampLength(value);
        return true;
    case Keyword::SpaceBefore:
        paragraph.spaceBefore = std::clamp(value, 0, MaxLength);
        return true;
    case Keyword::SpaceAfter:
        paragraph.spaceAfter = std::clamp(value, 0, MaxLength);
        return true;
    case Keyword::LineSpacing:
        paragraph.lineSpacing = clampLength(value);
        return true;
    case Keyword::LineMultiple:
        paragraph.lineMultiple = isOn(token);
        return true;
    case Keyword::InTable:
        paragraph.inTable = true;
        return true;
    case Keyword::TableLevel:
        paragraph.inTable = value > 0;
        return true;
    case Keyword::TabPosition:
        if (paragraph.tabCount < ParagraphState::MaxTabs)
            paragraph.tabs[paragraph.tabCount++] = {std::clamp(value, 0, MaxLength), m_nextTabKind};
        m_nextTabKind = TabKind::Left;
        return true;
    default:
        return false;
    }
}

// The ends of lines, paragraphs, table cells and rows.
bool RtfReader::breakWord(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Paragraph:
    case Keyword::NestedCell:
        paragraphBreak();
        return true;
    case Keyword::Line:
        lineBreak();
        return true;
    case Keyword::Cell:
        cellEnd();
        return true;
    case Keyword::Row:
        rowEnd();
        return true;
    default:
        return false;
    }
}

// The definition of the table row that comes next: its cells' right edges, gap, left edge and
// borders.
bool RtfReader::rowDefinitionWord(Keyword keyword, int value)
{
    switch (keyword) {
    case Keyword::RowDefaults:
        m_row = RowDefinition{};
        return true;
    case Keyword::CellRight:
        if (m_row.cellCount < RowDefinition::MaxCells)
            m_row.cellRight[m_row.cellCount++] = clampLength(value);
        return true;
    case Keyword::RowGap:
        m_row.gap = std::clamp(value, 0, MaxLength);
        return true;
    case Keyword::RowLeft:
        m_row.left = clampLength(value);
        return true;
    case Keyword::Border:
        m_row.borders = true;
        return true;
    default:
        return false;
    }
}

} // namespace RichText

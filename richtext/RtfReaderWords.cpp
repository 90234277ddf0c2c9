#include "richtext/RtfReader.h"

#include <algorithm>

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

} // namespace

// A control word in text: formatting, structure or the start of a destination.
void RtfReader::textWord(Keyword keyword, const RtfToken& token)
{
    flush();
    Group& group = m_groups.back();
    CharacterState& character = group.character;
    ParagraphState& paragraph = group.paragraph;
    const int value = token.parameter;
    switch (keyword) {
    case Keyword::FontTable:
        group.destination = Destination::FontTable;
        m_fontEntry = -1;
        return;
    case Keyword::ColorTable:
        group.destination = Destination::ColorTable;
        m_colors.clear();
        ++m_tablesVersion;
        m_colorPending = RtfColor{};
        return;
    case Keyword::Picture:
        pictureBegin();
        return;
    case Keyword::Field:
        m_fields.push_back({m_groups.size() - 1, {}});
        return;
    case Keyword::UnicodeAlternative:
        group.unicodeAlternative = true;
        return;
    case Keyword::FieldInstruction:
        if (!m_fields.empty() && m_fields.back().depth < m_groups.size() - 1)
            group.destination = Destination::FieldInstruction;
        else
            skipCurrentGroup();
        return;
    case Keyword::FieldResult:
        if (!m_fields.empty() && m_fields.back().depth < m_groups.size() - 1 &&
            !group.fieldResult) {
            group.fieldResult = true;
            m_handler.fieldResultBegin(m_fields.back().instruction);
        }
        return;

    case Keyword::Ansi:
        m_documentCodePage = 1252;
        return;
    case Keyword::Mac:
        m_documentCodePage = 10000;
        return;
    case Keyword::Pc:
        m_documentCodePage = 437;
        return;
    case Keyword::Pca:
        m_documentCodePage = 850;
        return;
    case Keyword::AnsiCodePage:
        if (value > 0)
            m_documentCodePage = value;
        return;
    case Keyword::DefaultFont:
        m_defaultFont = value;
        character.font = value;
        return;
    case Keyword::DefaultTab:
        if (value > 0)
            m_defaultTab = std::min(value, MaxLength);
        return;

    case Keyword::Font:
        character.font = value;
        return;
    case Keyword::FontSize:
        character.halfPoints = token.hasParameter ? std::clamp(value, 0, 3276) : 24;
        return;
    case Keyword::Plain:
        character = CharacterState{};
        character.font = m_defaultFont;
        return;
    case Keyword::Bold:
        character.bold = isOn(token);
        return;
    case Keyword::Italic:
        character.italic = isOn(token);
        return;
    case Keyword::Underline:
        character.underline = isOn(token) ? Underline::Single : Underline::None;
        return;
    case Keyword::UnderlineDouble:
        character.underline = isOn(token) ? Underline::Double : Underline::None;
        return;
    case Keyword::UnderlineDotted:
        character.underline = isOn(token) ? Underline::Dotted : Underline::None;
        return;
    case Keyword::UnderlineDashed:
        character.underline = isOn(token) ? Underline::Dashed : Underline::None;
        return;
    case Keyword::UnderlineWave:
        character.underline = isOn(token) ? Underline::Wave : Underline::None;
        return;
    case Keyword::UnderlineNone:
        character.underline = Underline::None;
        return;
    case Keyword::Strike:
        character.strike = isOn(token);
        return;
    case Keyword::Superscript:
        character.position = VerticalPosition::Superscript;
        return;
    case Keyword::Subscript:
        character.position = VerticalPosition::Subscript;
        return;
    case Keyword::NoSuperSub:
        character.position = VerticalPosition::Normal;
        return;
    case Keyword::Up:
        character.position = value > 0 ? VerticalPosition::Superscript : VerticalPosition::Normal;
        return;
    case Keyword::Down:
        character.position = value > 0 ? VerticalPosition::Subscript : VerticalPosition::Normal;
        return;
    case Keyword::Foreground:
        character.foreground = std::max(0, value);
        return;
    case Keyword::Background:
        character.background = std::max(0, value);
        return;
    case Keyword::Hidden:
        character.hidden = isOn(token);
        return;
    case Keyword::Caps:
        character.capitals = isOn(token) ? Capitals::All : Capitals::None;
        return;
    case Keyword::SmallCaps:
        character.capitals = isOn(token) ? Capitals::Small : Capitals::None;
        return;

    case Keyword::ParagraphDefault:
        paragraph = ParagraphState{};
        m_nextTabKind = TabKind::Left;
        return;
    case Keyword::AlignLeft:
        paragraph.alignment = Alignment::Left;
        return;
    case Keyword::AlignCenter:
        paragraph.alignment = Alignment::Center;
        return;
    case Keyword::AlignRight:
        paragraph.alignment = Alignment::Right;
        return;
    case Keyword::AlignJustify:
        paragraph.alignment = Alignment::Justify;
        return;
    case Keyword::LeftIndent:
        paragraph.leftIndent = clampLength(value);
        return;
    case Keyword::RightIndent:
        paragraph.rightIndent = clampLength(value);
        return;
    case Keyword::FirstIndent:
        paragraph.firstIndent = clampLength(value);
        return;
    case Keyword::SpaceBefore:
        paragraph.spaceBefore = std::clamp(value, 0, MaxLength);
        return;
    case Keyword::SpaceAfter:
        paragraph.spaceAfter = std::clamp(value, 0, MaxLength);
        return;
    case Keyword::LineSpacing:
        paragraph.lineSpacing = clampLength(value);
        return;
    case Keyword::LineMultiple:
        paragraph.lineMultiple = isOn(token);
        return;
    case Keyword::InTable:
        paragraph.inTable = true;
        return;
    case Keyword::TableLevel:
        paragraph.inTable = value > 0;
        return;
    case Keyword::TabRight:
        m_nextTabKind = TabKind::Right;
        return;
    case Keyword::TabCenter:
        m_nextTabKind = TabKind::Center;
        return;
    case Keyword::TabDecimal:
        m_nextTabKind = TabKind::Decimal;
        return;
    case Keyword::TabPosition:
        if (paragraph.tabCount < ParagraphState::MaxTabs)
            paragraph.tabs[paragraph.tabCount++] = {std::clamp(value, 0, MaxLength), m_nextTabKind};
        m_nextTabKind = TabKind::Left;
        return;

    case Keyword::Paragraph:
    case Keyword::NestedCell:
        paragraphBreak();
        return;
    case Keyword::Line:
        lineBreak();
        return;
    case Keyword::Cell:
        cellEnd();
        return;
    case Keyword::Row:
        rowEnd();
        return;
    case Keyword::RowDefaults:
        m_row = RowDefinition{};
        return;
    case Keyword::CellRight:
        if (m_row.cellCount < RowDefinition::MaxCells)
            m_row.cellRight[m_row.cellCount++] = clampLength(value);
        return;
    case Keyword::RowGap:
        m_row.gap = std::clamp(value, 0, MaxLength);
        return;
    case Keyword::RowLeft:
        m_row.left = clampLength(value);
        return;
    case Keyword::Border:
        m_row.borders = true;
        return;
    default:
        return;
    }
}

} // namespace RichText

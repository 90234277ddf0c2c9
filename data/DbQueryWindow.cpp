// The result set's row window: the rows that the bound controls hold, kept around the current row.
#include "data/DbQuery.h"

#include "data/EngineError.h"
#include "data/ResultFields.h"

#include <algorithm>

// Moves the top only as far as needed to bring the row into view and returns how far it moved: top
// 10, size 5, index 17 gives top 13 and returns 3; a row already in view returns 0.
int DbQuery::scrollWindowTo(int index)
{
    const int oldTop = m_windowTop;
    if (index < m_windowTop)
        m_windowTop = index;
    else if (index >= m_windowTop + m_windowSize)
        m_windowTop = index - m_windowSize + 1;
    return m_windowTop - oldTop;
}

void DbQuery::centreWindowOn(int index)
{
    const int maxTop = std::max(0, totalRows() - m_windowSize);
    // The row goes in the middle, with an even size's extra row below it: size 6 puts index 20
    // third from a top of 18; the clamp keeps the top between row zero and the last full window.
    m_windowTop = std::clamp(index - (m_windowSize - 1) / 2, 0, maxTop);
}

void DbQuery::setWindowSize(int rows)
{
    // A size below one becomes one; the top is pulled back so that the window ends at the last row
    // where it can, and then the current row is brought into view.
    m_windowSize = std::max(1, rows);
    const int maxTop = std::max(0, totalRows() - m_windowSize);
    m_windowTop = std::min(m_windowTop, maxTop);
    if (m_current >= 0)
        scrollWindowTo(m_current);
}

int DbQuery::windowRowCount() const
{
    if (!isActive())
        return 0;
    // Fewer rows than the size at the end of the result, and zero when it is closed.
    return std::clamp(totalRows() - m_windowTop, 0, m_windowSize);
}

QString DbQuery::windowText(int windowRow, const QString& column) const
{
    requireActive();
    const int field = requireField(column);
    if (windowRow < 0 || windowRow >= windowRowCount())
        throw EngineError(QStringLiteral("Row %1 lies outside the row window.").arg(windowRow));
    const int index = m_windowTop + windowRow;
    if (index >= recordCount())
        return {};
    // The current row's text comes from its own read, not from the keys' version.
    if (index == m_current)
        return fieldText(column);
    // The list's headwords come from the keys' version, as the keys do.
    if (field == ResultFields::Kelime)
        return headword(index);
    // A picture's bytes are given as UTF-8 text.
    if (field == ResultFields::Resim)
        return QString::fromUtf8(m_reader.read(rowidAt(index)).bytes);
    // Other rows are read again from the file by their rowid on each call.
    return m_reader.read(rowidAt(index)).text[field];
}

RowState DbQuery::windowRowState(int windowRow) const
{
    requireActive();
    if (windowRow < 0 || windowRow >= windowRowCount())
        throw EngineError(QStringLiteral("Row %1 lies outside the row window.").arg(windowRow));
    const int index = m_windowTop + windowRow;
    if (index >= recordCount())
        return RowState::None;
    if (index == m_current)
        return currentRecord().state;
    // Its headword is in the keys' version.
    return RowState::Present;
}

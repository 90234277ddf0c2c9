/*
 * Keeps one find cycle's state between requests: open records where the cycle starts and clears
 * the wrap, and findNext searches past the selection, wraps once and stops at the start.
 */
#include "view/description/FindLoop.h"

namespace {

bool holdsLineBreak(const QString& text)
{
    // Paragraph breaks in a selected text arrive as QChar::ParagraphSeparator.
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QChar::ParagraphSeparator);
}

} // namespace

QString FindLoop::noMoreMatchesMessage()
{
    return QStringLiteral("No more matches found");
}

QString FindLoop::open(qsizetype selectionStart, const QString& selectedText)
{
    m_findStart = selectionStart;
    m_wrapped = false;
    if (!selectedText.isEmpty() && !holdsLineBreak(selectedText))
        return selectedText;
    return m_lastText;
}

std::optional<FindMatch> FindLoop::findNext(const QString& text, const FindOptions& options,
                                            qsizetype selectionStart, const Search& search)
{
    m_lastText = text;
    qsizetype match = search(selectionStart + 1, text, options);
    // Example: opened at 40, with matches at 10 and 50. The first request finds 50, the next wraps
    // and finds 10, and the one after finds 50 again, which lies past 40 and ends the cycle.
    if (m_wrapped && match > m_findStart)
        match = -1;
    if (match < 0 && !m_wrapped && selectionStart > 0) {
        match = search(0, text, options);
        m_wrapped = true;
        if (match > m_findStart)
            match = -1;
    }
    if (match < 0) {
        m_findStart = selectionStart;
        m_wrapped = false;
        return std::nullopt;
    }
    return FindMatch{match, text.length()};
}

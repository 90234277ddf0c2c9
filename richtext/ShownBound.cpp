/*
 * Implements the display bound: the length a document counts, the cut notice, and the budget that
 * splits text into display pieces. show() calls nextPiece() repeatedly. Both nextPiece() and
 * takeCharacter() draw on the same count of shown characters and the same cut flag, and once the
 * flag is set, every later request gets nothing.
 */
#include "richtext/ShownBound.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace RichText {

qsizetype shownLength(const QTextDocument& document)
{
    // characterCount includes the paragraph separator that ends every QTextDocument, so one is
    // taken off.
    return document.characterCount() - 1;
}

QString cutNotice(qsizetype characters)
{
    return QStringLiteral("(Açıklama %1 karakterden uzun; geri kalanı gösterilmedi.)")
        .arg(QLocale(QLocale::Turkish).toString(characters));
}

void appendCutNotice(QTextDocument& document, qsizetype characters)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // Default formats make the notice a new paragraph that takes on none of the last block's
    // formatting.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(cutNotice(characters));
}

qsizetype fittingLength(QStringView text, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (room >= text.size())
        return text.size();
    // With room 5, a high surrogate at index 4 and a low surrogate at 5, the pair is left out
    // whole and 4 is returned.
    if (text[room - 1].isHighSurrogate() && text[room].isLowSurrogate())
        return room - 1;
    return room;
}

bool ShownBudget::takeCharacter()
{
    if (m_cut || m_shown >= m_bound.characters) {
        m_cut = true;
        return false;
    }
    ++m_shown;
    return true;
}

ShownBudget::Piece ShownBudget::nextPiece(QStringView text, qsizetype paragraphLength)
{
    Piece piece;
    qsizetype room = m_bound.paragraph - paragraphLength;
    // Text that cannot start in what is left of a non-empty paragraph (no room, or only room for
    // half a pair) breaks first and gets the full paragraph limit.
    if (paragraphLength > 0 && fittingLength(text, room) == 0) {
        piece.breakBefore = true;
        room = m_bound.paragraph;
    }
    const qsizetype left = m_bound.characters - m_shown;
    piece.length = m_cut ? 0 : fittingLength(text, std::min(room, left));
    if (piece.length == 0) {
        m_cut = true;
        return {};
    }
    // Only a cut by the paragraph limit looks for a space; a cut by the total bound ends exactly
    // there. With room 10000 the tail is 1000 characters, and a space at tail index 900 shortens
    // the piece by 99, ending it just after the space.
    if (piece.length < text.size() && room < left) {
        // A paragraph break for display goes after the last space of the piece's last tenth.
        piece.fills = true;
        const QStringView tail = text.first(piece.length).last(std::max<qsizetype>(1, room / 10));
        if (const qsizetype space = tail.lastIndexOf(u' '); space >= 0)
            piece.length += space + 1 - tail.size();
    }
    m_shown += piece.length;
    return piece;
}

} // namespace RichText

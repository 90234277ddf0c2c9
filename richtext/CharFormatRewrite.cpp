/*
 * Rewrites character formats in two passes: it first walks every fragment of every block, asks
 * `change` once per distinct format index and records the ranges whose format differs, then
 * applies those ranges inside one edit block. Collecting before writing keeps the walk off a
 * document that setCharFormat is splitting and merging, and the cache keyed by format index means
 * fragments sharing a format cost one call.
 */
#include "richtext/CharFormatRewrite.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace RichText {

void rewriteCharFormats(QTextDocument& document,
                        const std::function<QTextCharFormat(const QTextCharFormat&)>& change)
{
    struct Piece {
        int start;
        int end;
        QTextCharFormat format;
    };
    // By the document's index of a format, its changed format; none when it stays as it is.
    QHash<int, std::optional<QTextCharFormat>> changes;
    QList<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto known = changes.constFind(fragment.charFormatIndex());
            if (known == changes.cend()) {
                const QTextCharFormat format = fragment.charFormat();
                const QTextCharFormat changed = change(format);
                // An unchanged format is cached as nullopt, so later fragments with the same index
                // skip both the call and the comparison.
                known = changes.insert(fragment.charFormatIndex(),
                                       changed != format ? std::optional(changed) : std::nullopt);
            }
            if (known->has_value())
                pieces.append(
                    {fragment.position(), fragment.position() + fragment.length(), **known});
        }
    }
    // No format changed: no edit is made at all, so the document is left untouched.
    if (pieces.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Piece& piece : pieces) {
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
}

} // namespace RichText

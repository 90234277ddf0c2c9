#pragma once

#include <QString>
#include <QStringView>

#include <limits>

class QTextDocument;

// How much of a description a text document shows. Qt lays out a paragraph whole and at once,
// in time that grows with its length and with int sizes that overflow near a hundred million
// characters; a document of many paragraphs is laid out a few at a time. So a paragraph longer
// than a limit is shown as several (broken for display only), and a description longer than a
// bound is shown up to the bound, with a line that says the rest was not shown. The stored value
// is never changed.

namespace RichText {

struct ShownBound {
    // The characters shown of one description, each paragraph or line break counting one.
    qsizetype characters = 1'000'000;
    // The characters of one shown paragraph; a longer paragraph breaks, at a space near the
    // limit when there is one.
    qsizetype paragraph = 10'000;

    // No bound: every description whole, its paragraphs as they are. What the RTF reader's
    // handlers are compared with, as the bound changes only what is shown.
    static constexpr ShownBound none()
    {
        return {std::numeric_limits<qsizetype>::max(), std::numeric_limits<qsizetype>::max()};
    }
};

// The characters of a document as the bound counts them.
qsizetype shownLength(const QTextDocument& document);

// The line that follows a description cut at `characters`.
QString cutNotice(qsizetype characters);

// Adds the cut notice as a paragraph of its own at the end of the document.
void appendCutNotice(QTextDocument& document, qsizetype characters);

// How many of the text's first characters fit in `room`, a surrogate pair never split.
qsizetype fittingLength(QStringView text, qsizetype room);

// Counts what a description shows against a bound, and says where its paragraphs break for
// display and where it is cut.
class ShownBudget {
public:
    explicit ShownBudget(const ShownBound& bound)
        : m_bound(bound)
    {
    }

    const ShownBound& bound() const { return m_bound; }
    // The description was cut: nothing more is shown.
    bool cut() const { return m_cut; }

    // Takes one character that is not text (a paragraph or line break, a picture); false, and
    // the description is cut, when the bound leaves no room for it.
    bool takeCharacter();

    // Shows text that goes on in a paragraph already holding `paragraphLength` characters: calls
    // show(piece, breakBefore) for each piece, breakBefore asking for a paragraph break for
    // display before the piece. Stops, cut, at the bound.
    template <typename Show>
    void show(QStringView text, qsizetype paragraphLength, Show&& show)
    {
        while (!text.isEmpty()) {
            const Piece piece = nextPiece(text, paragraphLength);
            if (piece.length == 0)
                return;
            show(text.first(piece.length), piece.breakBefore);
            paragraphLength = piece.fills
                                  ? m_bound.paragraph
                                  : (piece.breakBefore ? 0 : paragraphLength) + piece.length;
            text = text.sliced(piece.length);
        }
    }

private:
    struct Piece {
        qsizetype length = 0;
        bool breakBefore = false;
        bool fills = false; // the piece ends its paragraph: what follows breaks first
    };
    // The next piece of the text; a length of 0 when the text is cut before it.
    Piece nextPiece(QStringView text, qsizetype paragraphLength);

    ShownBound m_bound;
    qsizetype m_shown = 0;
    bool m_cut = false;
};

} // namespace RichText

#pragma once

#include "richtext/TextFind.h"

#include <QString>

#include <functional>
#include <optional>

// The choices of the find dialog: match case and whole word.
using FindOptions = RichText::FindFlags;

struct FindMatch {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The find procedure of a rich text control: matches are visited forward from the selection,
// the search wraps once to the beginning, and a match beyond the position where the dialog was
// opened ends the cycle. The control supplies the search and selects what is found.
class FindLoop {
public:
    // A forward search for text from index `from` to the end; -1 when there is none.
    using Search =
        std::function<qsizetype(qsizetype from, const QString& text, const FindOptions& options)>;

    // The message shown when a request finds nothing.
    static QString noMoreMatchesMessage();

    // Starts a cycle at the selection and returns the text the dialog offers: the selected text
    // unless it is empty or holds a line break, else the last find text.
    QString open(qsizetype selectionStart, const QString& selectedText);

    // One find-next request with the dialog's text and choices. Without a match the next
    // request starts a new cycle at this selection, and the caller shows the message.
    std::optional<FindMatch> findNext(const QString& text, const FindOptions& options,
                                      qsizetype selectionStart, const Search& search);

    QString lastFindText() const { return m_lastText; }
    qsizetype findStart() const { return m_findStart; }
    bool wrapped() const { return m_wrapped; }

private:
    QString m_lastText;
    qsizetype m_findStart = 0;
    bool m_wrapped = false;
};

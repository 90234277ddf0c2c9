#pragma once

#include <QByteArray>
#include <QStringList>

class QFont;
class QTextCursor;
class QTextDocument;

namespace RichText {

// Writes a document as RTF in code page 1254: fonts, sizes, bold, italic, underline, strike,
// super- and subscript, capitals, colours, paragraphs with alignment, indents, spacing and tab
// stops, tables, links (as HYPERLINK fields) and pictures (as PNG). Every character goes as
// itself (ASCII), as \'hh (the rest of code page 1254) or as \uN with "?" for readers that
// know no Unicode. Reading the result gives the same text and formats.
QByteArray writeRtf(const QTextDocument& document);

// The same for the selected part of a document.
QByteArray writeRtf(const QTextCursor& selection);

// Paragraphs of plain text in one font, written without a document: byte for byte what
// writeRtf gives for a document with that default font whose paragraphs a cursor inserted in
// the default formats. A paragraph holds no line or paragraph breaks; no paragraphs write one
// empty paragraph, as an empty document holds.
QByteArray writePlainRtf(const QStringList& paragraphs, const QFont& font);

// The same for many documents of one font: the words that all of them share are made once.
class PlainRtfWriter {
public:
    explicit PlainRtfWriter(const QFont& font);

    QByteArray write(const QStringList& paragraphs) const;

private:
    // Everything before the first paragraph.
    QByteArray m_head;
    // What begins each paragraph, and the group of each paragraph's text.
    QByteArray m_paragraph;
    QByteArray m_run;
};

} // namespace RichText

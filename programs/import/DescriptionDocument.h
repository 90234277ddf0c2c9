#pragma once

#include "programs/import/SourceEntry.h"
#include "programs/import/StopCheck.h"
#include "richtext/RtfDocumentWriter.h"

#include <QByteArray>
#include <QStringList>
#include <QTextDocument>

namespace Import {

// Turns the parts of an entry into the RTF document stored as its description: each part goes
// into a text document (plain text line by line, HTML and Pango markup through the document's
// HTML reader) and the program's own RTF writer writes the document. An entry of plain text
// alone is written straight from its lines, with the same bytes, as building and writing a
// document takes most of an import's time. One writer serves many entries, reusing its document.
// `stop` is asked between the steps, each of which may take long for a large entry: when it says
// to stop, rtf() throws Interrupted.
class DescriptionWriter {
public:
    explicit DescriptionWriter(StopCheck stop = {});

    // The RTF of the parts, in Tahoma 10 pt unless the markup says otherwise. Pango markup that
    // is not well formed is read leniently as HTML, with a warning naming the place; so is a
    // description longer than the program shows, which is written whole. Elements nested deeper
    // than MaxHtmlDepth lose their formats and keep their text.
    QByteArray rtf(const QList<EntryPart>& parts, const QString& place, QStringList& warnings);

    // The same, always through the document, whatever the parts hold.
    QByteArray documentRtf(const QList<EntryPart>& parts, const QString& place,
                           QStringList& warnings);

    // The document of the last call that went through it.
    const QTextDocument& document() const { return m_document; }

private:
    // A document that loads no resources: a picture named in the markup is left out instead
    // of being read from wherever its address points.
    class Document : public QTextDocument {
    protected:
        QVariant loadResource(int, const QUrl&) override { return {}; }
    };

    QByteArray plainRtf(const QList<EntryPart>& parts, const QString& place, QStringList& warnings);
    // A warning when the description shows more than the program shows.
    static void warnIfLong(qsizetype length, const QString& place, QStringList& warnings);
    void fill(const QList<EntryPart>& parts, const QString& place, QStringList& warnings);

    StopCheck m_stop;
    RichText::PlainRtfWriter m_plainWriter;
    Document m_document;
};

// Turns the list items of a document into paragraphs that begin with their bullet or number
// and keep the list's indent, since the RTF written holds paragraphs and not lists.
void flattenLists(QTextDocument& document);

} // namespace Import

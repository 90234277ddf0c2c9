#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a dictionary source holds, read and checked, before anything is written.
namespace Import {

// How the text of an entry part is marked up.
enum class Markup { PlainText, Html, Pango };

struct EntryPart {
    Markup markup = Markup::PlainText;
    QString text;
};

// One entry of a source: a headword and its description in one or more parts (a StarDict entry
// may hold several fields).
struct SourceEntry {
    QString headword;
    QList<EntryPart> parts;
    // Where the entry stands, for messages: the file and the line or record.
    QString place;
};

struct Source {
    QList<SourceEntry> entries;
    // Things left out or changed that the user should know of, one line each.
    QStringList warnings;
};

} // namespace Import

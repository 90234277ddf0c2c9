#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The RTF files of the shared corpus beside the project (../shared/corpora/rtf).
namespace RtfCorpus {

QString folder();

// Every .rtf file, as a path relative to folder(), sorted.
QStringList files();

// The bytes of the file at this path, relative to folder(); empty when it cannot be read.
QByteArray contents(const QString& file);

} // namespace RtfCorpus

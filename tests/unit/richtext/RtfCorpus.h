#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The RTF files of the shared corpus beside the project (../shared/corpora/rtf).
namespace RtfCorpus {

// The corpus folder, or an empty string when it is not beside the project.
QString folder();

// Why a test skips without the corpus.
QByteArray missing();

// Every .rtf file, as a path relative to folder(), sorted; none without the corpus.
QStringList files();

// The bytes of the file at this path, relative to folder(); empty when it cannot be read.
QByteArray contents(const QString& file);

} // namespace RtfCorpus

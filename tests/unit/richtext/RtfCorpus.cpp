#include "tests/unit/richtext/RtfCorpus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace RtfCorpus {

QString folder()
{
    return QStringLiteral(KAVREL_SOURCE_DIR "/../shared/corpora/rtf");
}

QStringList files()
{
    QStringList files;
    QDirIterator it(folder(), {u"*.rtf"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder()).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray contents(const QString& file)
{
    QFile in(folder() + u'/' + file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

} // namespace RtfCorpus

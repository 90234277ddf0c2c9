/*
 * Finds the shared RTF corpus through OutsideData, then lists and reads its files. Every function
 * builds on folder(), so without the corpus the list comes back empty.
 */
#include "tests/unit/richtext/RtfCorpus.h"
#include "tests/support/OutsideData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace RtfCorpus {

QString folder()
{
    return OutsideData::corpus(u"rtf"_qs);
}

QByteArray missing()
{
    return OutsideData::corpusMissing(u"rtf"_qs);
}

QStringList files()
{
    QStringList files;
    const QString root = folder();
    if (root.isEmpty())
        return files;
    QDirIterator it(root, {u"*.rtf"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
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

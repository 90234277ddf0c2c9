/*
 * Locates test data kept outside the project. Corpora are found by path from the build's source
 * directory, and the four FreeDict dictd files are looked for in a given folder. Each also has the
 * message a test gives when it is missing.
 */
#include "tests/support/OutsideData.h"

#include <QDir>
#include <QFileInfo>

namespace OutsideData {

namespace {

QString corpusPath(const QString& name)
{
    return QDir::cleanPath(QStringLiteral(KAVREL_SOURCE_DIR "/../shared/corpora/") + name);
}

} // namespace

QString corpus(const QString& name)
{
    const QString path = corpusPath(name);
    // A plain file of that name counts as missing, the same as no entry at all.
    return QFileInfo(path).isDir() ? path : QString();
}

QByteArray corpusMissing(const QString& name)
{
    return "Outside data missing: the corpus " + corpusPath(name).toUtf8() +
           " is not beside the project";
}

bool hasFreeDict(const QString& folder)
{
    for (const char* name : {"freedict-tur-eng.index", "freedict-tur-eng.dict.dz",
                             "freedict-eng-tur.index", "freedict-eng-tur.dict.dz"}) {
        // All four files must exist, and the first one missing ends the check.
        if (!QFileInfo::exists(folder + u'/' + QLatin1String(name)))
            return false;
    }
    return true;
}

const char FreeDictMissing[] =
    "Outside data missing: the FreeDict dictionaries of Debian's dict-freedict-tur-eng and "
    "dict-freedict-eng-tur; scripts/setup.sh --test installs them";

} // namespace OutsideData

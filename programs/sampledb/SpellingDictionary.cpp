/*
 * Wraps one Hunspell dictionary loaded from a path's .aff and .dic files. Both files are checked
 * before loading, and any dictionary not in UTF-8 is rejected. This matters because every lookup
 * sends the word as UTF-8.
 */
#include "programs/sampledb/SpellingDictionary.h"

#include "data/EngineError.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

namespace SampleDb {

SpellingDictionary::SpellingDictionary(const QString& path)
{
    const QString affix = path + QStringLiteral(".aff");
    const QString words = path + QStringLiteral(".dic");
    // Checking both files first means a missing file throws EngineError before Hunspell is
    // constructed.
    for (const QString& file : {affix, words}) {
        if (!QFileInfo(file).isFile())
            throw EngineError(QStringLiteral("Hunspell dictionary missing: %1").arg(file));
    }
    // encodeName turns each path into the local 8-bit file-name form that Hunspell's char*
    // constructor takes.
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affix).constData(),
                                            QFile::encodeName(words).constData());
    // Words go to Hunspell as UTF-8; a dictionary in another encoding would misread them.
    if (m_hunspell->get_dict_encoding() != "UTF-8")
        throw EngineError(QStringLiteral("Hunspell dictionary %1 is not in UTF-8").arg(affix));
}

SpellingDictionary::~SpellingDictionary() = default;

bool SpellingDictionary::knows(const QString& word) const
{
    // toStdString produces UTF-8, which is the encoding the constructor required of the
    // dictionary.
    return m_hunspell->spell(word.toStdString());
}

bool SpellingDictionary::knowsOnlyInflected(const QString& word) const
{
    std::string root;
    // Hunspell fills root only when it matched the word as a stem with affixes, so a non-empty
    // root means the word is not listed on its own.
    return m_hunspell->spell(word.toStdString(), nullptr, &root) && !root.empty();
}

} // namespace SampleDb

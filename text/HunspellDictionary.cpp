/*
 * Wraps one Hunspell object that loaded() builds on first use; each public method holds m_lock
 * while it calls loaded() and Hunspell, so the files are read at most once and Hunspell is never
 * called from two threads at a time. Words are encoded into, and stems decoded from, the encoding
 * that Hunspell reports for the dictionary. A dictionary whose encoding Qt cannot convert is
 * dropped and then acts as one whose files are missing.
 */
#include "text/HunspellDictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <utility>

HunspellDictionary::HunspellDictionary(QString path)
    : m_path(std::move(path))
{
}

HunspellDictionary::~HunspellDictionary() = default;

Hunspell* HunspellDictionary::loaded() const
{
    if (m_tried)
        return m_hunspell.get();
    // Set before any check, so a failed load is never retried: later calls return nullptr at once.
    m_tried = true;
    const QString aff = m_path + QStringLiteral(".aff");
    const QString dic = m_path + QStringLiteral(".dic");
    // Hunspell reports a missing file on the standard error and goes on empty: it is not asked.
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return nullptr;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
    m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    // Without a valid encoder no word could be converted, so the Hunspell object is released and
    // the dictionary knows no word.
    if (!QStringEncoder(m_encoding.constData()).isValid())
        m_hunspell.reset();
    return m_hunspell.get();
}

bool HunspellDictionary::isLoaded() const
{
    const std::lock_guard guard(m_lock);
    return loaded() != nullptr;
}

bool HunspellDictionary::knows(const QString& word) const
{
    const std::lock_guard guard(m_lock);
    Hunspell* hunspell = loaded();
    if (!hunspell)
        return false;
    QStringEncoder encode(m_encoding.constData());
    return hunspell->spell(QByteArray(encode(word)).toStdString());
}

bool HunspellDictionary::knowsOnlyInflected(const QString& word) const
{
    const std::lock_guard guard(m_lock);
    Hunspell* hunspell = loaded();
    if (!hunspell)
        return false;
    QStringEncoder encode(m_encoding.constData());
    std::string root;
    return hunspell->spell(QByteArray(encode(word)).toStdString(), nullptr, &root) && !root.empty();
}

QStringList HunspellDictionary::stems(const QString& word) const
{
    const std::lock_guard guard(m_lock);
    Hunspell* hunspell = loaded();
    if (!hunspell)
        return {};
    QStringEncoder encode(m_encoding.constData());
    QStringList stems;
    for (const std::string& stem : hunspell->stem(QByteArray(encode(word)).toStdString())) {
        // A fresh decoder for each stem, so no partial byte state carries over from one stem to
        // the next.
        QStringDecoder decode(m_encoding.constData());
        stems.append(decode(QByteArray::fromStdString(stem)));
    }
    return stems;
}

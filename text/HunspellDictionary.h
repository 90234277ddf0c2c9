#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class Hunspell;

// A Hunspell dictionary (its .aff and .dic files), loaded when first asked, which takes tens of
// milliseconds. Hunspell is not safe to share between threads: every call goes through one lock.
// A dictionary whose files are missing or unreadable knows no word.
class HunspellDictionary {
public:
    // The path of the two files without their suffixes, for example /usr/share/hunspell/en_US.
    explicit HunspellDictionary(QString path);
    ~HunspellDictionary();

    // Whether the files were found and read.
    bool isLoaded() const;
    // Whether the word is spelt as the dictionary has it.
    bool knows(const QString& word) const;
    // Whether the dictionary knows the word only as another word with affixes ("bolüm" as "bol"
    // with a suffix), not as a word of its own.
    bool knowsOnlyInflected(const QString& word) const;
    // The stems that the dictionary's affixes give for the word, as Hunspell orders them; the word
    // itself among them when it is also a word of its own.
    QStringList stems(const QString& word) const;

private:
    // The loaded dictionary, or nullptr; called with the lock held.
    Hunspell* loaded() const;

    QString m_path;
    mutable std::mutex m_lock;
    mutable bool m_tried = false;
    mutable std::unique_ptr<Hunspell> m_hunspell;
    // The text encoding of the dictionary's files, in which Hunspell takes and gives words.
    mutable QByteArray m_encoding;
};

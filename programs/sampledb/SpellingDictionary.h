#pragma once

#include <QString>

#include <memory>

class Hunspell;

namespace SampleDb {

// One Hunspell dictionary, its .aff and .dic files read once.
class SpellingDictionary {
public:
    // The path of the two files without their suffixes, for example /usr/share/hunspell/tr_TR.
    // Throws EngineError when a file is missing or the dictionary is not in UTF-8.
    explicit SpellingDictionary(const QString& path);
    ~SpellingDictionary();
    SpellingDictionary(const SpellingDictionary&) = delete;
    SpellingDictionary& operator=(const SpellingDictionary&) = delete;

    // Whether the word is spelt as the dictionary has it, as a word of its own or inflected.
    bool knows(const QString& word) const;
    // Whether the dictionary knows the word only as another word with affixes ("bolüm" as
    // "bol" with a suffix), not as a word of its own.
    bool knowsOnlyInflected(const QString& word) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
};

} // namespace SampleDb

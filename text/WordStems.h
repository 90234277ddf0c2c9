#pragma once

#include <QString>
#include <QStringList>

// The dictionary forms that a word may be an inflection of, by the grammar of one language.
class WordStems {
public:
    virtual ~WordStems() = default;
    // The forms, likeliest first, each once, without the word itself; none when the grammar is not
    // at hand. May be called from any thread.
    virtual QStringList of(const QString& word) const = 0;
};

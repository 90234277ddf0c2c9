#include "text/WordCounts.h"

#include "text/TurkishLetters.h"

#include <QChar>
#include <QStringView>

void WordCounts::addText(std::u16string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && QChar(text[i]).isLetter())
            continue;
        if (i > start)
            addWord(text.substr(start, i - start));
        start = i + 1;
    }
}

void WordCounts::addWord(std::u16string_view word)
{
    ++m_counts[TurkishLetters::normalized(QStringView(word.data(), qsizetype(word.size())))];
}

std::uint32_t WordCounts::countOf(std::u16string_view normalized) const
{
    const auto found = m_counts.find(std::u16string(normalized));
    return found == m_counts.end() ? 0 : found->second;
}

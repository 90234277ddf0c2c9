#include "richtext/RtfFieldInstruction.h"

#include <QStringList>

namespace RichText {

namespace {

// Splits a field instruction into its words. A quoted word may hold spaces; within quotes a
// backslash takes the next character as it is (Word doubles the backslashes of paths).
QStringList fieldWords(QStringView instruction)
{
    QStringList words;
    qsizetype i = 0;
    while (i < instruction.size()) {
        while (i < instruction.size() && instruction[i].isSpace())
            ++i;
        if (i >= instruction.size())
            break;
        QString word;
        if (instruction[i] == u'"') {
            ++i;
            while (i < instruction.size() && instruction[i] != u'"') {
                if (instruction[i] == u'\\' && i + 1 < instruction.size())
                    ++i;
                word.append(instruction[i++]);
            }
            ++i;
        } else {
            while (i < instruction.size() && !instruction[i].isSpace())
                word.append(instruction[i++]);
        }
        words.append(word);
    }
    return words;
}

} // namespace

QString hyperlinkTarget(QStringView instruction)
{
    const QStringList words = fieldWords(instruction);
    if (words.isEmpty() || words.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString address;
    QString bookmark;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.size() == 2 && word[0] == u'\\') {
            const QChar option = word[1].toLower();
            if (option == u'l' && i + 1 < words.size())
                bookmark = words[++i];
            else if ((option == u'o' || option == u't' || option == u'm') && i + 1 < words.size())
                ++i; // tooltip, target frame, image map: not part of the address
            continue;
        }
        if (address.isEmpty())
            address = word;
    }
    if (!bookmark.isEmpty())
        address += u'#' + bookmark;
    return address;
}

} // namespace RichText

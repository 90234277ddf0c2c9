#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

namespace RichText {

struct LinkRange {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const LinkRange&) const = default;
};

// The link texts of a text, found as a rich edit control's automatic URL detection finds them: a
// word that begins with http://, https://, ftp://, www., mailto: or file: (in any case),
// after the start or a character that is neither a letter nor a digit. A link ends at a space
// or one of < > " and at the closing bracket or quote that matches one just before it;
// closing punctuation at its end (. , ; : ! ? ' and an unmatched ")" or "]") is not part of it.
QList<LinkRange> findLinks(QStringView text);

// The address to open for a link text, or an empty URL when the link must not be opened:
// only http, https and ftp addresses with a host, mailto addresses (with no header fields but
// the subject and body), and www. texts (taken as http://) are opened; file: links, paths and
// anything else stay inert.
QUrl openableLink(const QString& linkText);

} // namespace RichText

#include "programs/import/HtmlNesting.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace Import {
namespace {

// A tag from its "<" to its ">" (or the end of the text).
struct Tag {
    qsizetype end = 0;
    QString name;
    bool closing = false;
    // "<!-- -->", "<!DOCTYPE>" and the like, which open nothing.
    bool declaration = false;
    // Ended by "/>".
    bool empty = false;
};

bool isVoid(const QString& name)
{
    return name == u"br" || name == u"img" || name == u"hr" || name == u"meta";
}

// The elements that a text document's HTML reader shows inline: a <p> closes them.
bool isInline(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("a"),      QStringLiteral("b"),      QStringLiteral("big"),
        QStringLiteral("cite"),   QStringLiteral("code"),   QStringLiteral("dfn"),
        QStringLiteral("em"),     QStringLiteral("font"),   QStringLiteral("i"),
        QStringLiteral("kbd"),    QStringLiteral("nobr"),   QStringLiteral("s"),
        QStringLiteral("samp"),   QStringLiteral("small"),  QStringLiteral("span"),
        QStringLiteral("strike"), QStringLiteral("strong"), QStringLiteral("sub"),
        QStringLiteral("sup"),    QStringLiteral("tt"),     QStringLiteral("u"),
        QStringLiteral("var"),
    };
    return names.contains(name);
}

// The elements that an element may stand in, or none when it may stand anywhere.
const QStringList& parentsOf(const QString& name)
{
    static const QStringList anywhere;
    static const QStringList definition = {QStringLiteral("dt"), QStringLiteral("dl")};
    static const QStringList term = {QStringLiteral("dl")};
    static const QStringList row = {QStringLiteral("table"), QStringLiteral("thead"),
                                    QStringLiteral("tbody"), QStringLiteral("tfoot")};
    static const QStringList cell = {QStringLiteral("tr")};
    static const QStringList part = {QStringLiteral("table")};
    if (name == u"dd")
        return definition;
    if (name == u"dt")
        return term;
    if (name == u"tr")
        return row;
    if (name == u"td" || name == u"th")
        return cell;
    if (name == u"thead" || name == u"tbody" || name == u"tfoot" || name == u"caption")
        return part;
    return anywhere;
}

class TagReader {
public:
    explicit TagReader(const QString& html)
        : m_html(html)
    {
    }

    // The tag whose "<" stands at `at`.
    Tag read(qsizetype at)
    {
        Tag tag;
        m_at = at + 1;
        if (QStringView(m_html).mid(at).startsWith(u"<!--")) {
            const qsizetype end = m_html.indexOf(u"-->", at + 4);
            tag.end = end < 0 ? m_html.size() : end + 3;
            tag.declaration = true;
            return tag;
        }
        if (peek() == u'!') {
            tag.end = endOf(m_at);
            tag.declaration = true;
            return tag;
        }
        if (peek() == u'/') {
            tag.closing = true;
            ++m_at;
        }
        skipSpaces();
        tag.name = word().toLower();
        if (!tag.closing)
            skipAttributes();
        // What is left up to the ">" is passed over; a "/" in it makes the element empty.
        while (m_at < m_html.size() && m_html.at(m_at) != u'>') {
            if (m_html.at(m_at) == u'/')
                tag.empty = true;
            ++m_at;
        }
        tag.end = std::min(m_at + 1, m_html.size());
        return tag;
    }

private:
    QChar peek() const { return m_at < m_html.size() ? m_html.at(m_at) : QChar(); }

    qsizetype endOf(qsizetype from) const
    {
        const qsizetype end = m_html.indexOf(u'>', from);
        return end < 0 ? m_html.size() : end + 1;
    }

    void skipSpaces()
    {
        while (m_at < m_html.size() && m_html.at(m_at).isSpace())
            ++m_at;
    }

    // A name or value: quoted, or up to a space, "=", "<", ">" or "/>".
    QString word()
    {
        const QChar quote = peek();
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = m_html.indexOf(quote, m_at + 1);
            const QString quoted = m_html.mid(m_at + 1, end < 0 ? -1 : end - m_at - 1);
            m_at = end < 0 ? m_html.size() : end + 1;
            return quoted;
        }
        const qsizetype start = m_at;
        while (m_at < m_html.size()) {
            const QChar c = m_html.at(m_at);
            if (c.isSpace() || c == u'=' || c == u'<' || c == u'>' ||
                (c == u'/' && m_at + 1 < m_html.size() && m_html.at(m_at + 1) == u'>'))
                break;
            ++m_at;
        }
        return m_html.mid(start, m_at - start);
    }

    void skipAttributes()
    {
        while (m_at < m_html.size()) {
            skipSpaces();
            if (peek() == u'>' || peek() == u'/' || word().isEmpty())
                return;
            skipSpaces();
            if (peek() == u'=') {
                ++m_at;
                skipSpaces();
                word();
            }
        }
    }

    const QString& m_html;
    qsizetype m_at = 0;
};

// The elements open at a point of the HTML, outermost first, with what the rules of nesting ask
// of them in constant time: the latest of a name, the latest that is not inline.
class OpenElements {
public:
    qsizetype depth() const { return m_elements.size(); }

    void push(const QString& name, bool kept)
    {
        const qsizetype at = m_elements.size();
        const qsizetype block = isInline(name) ? (at > 0 ? m_elements.last().block : -1) : at;
        m_elements.append({name, kept, block});
        m_named[name].append(at);
    }

    // Closes the element at `at` and those inside it.
    void closeFrom(qsizetype at)
    {
        while (m_elements.size() > at) {
            QList<qsizetype>& named = m_named[m_elements.last().name];
            named.removeLast();
            m_elements.removeLast();
        }
    }

    // The latest open element of the name, or -1.
    qsizetype lastNamed(const QString& name) const
    {
        const auto found = m_named.constFind(name);
        return found == m_named.cend() || found->isEmpty() ? -1 : found->last();
    }

    bool isKept(qsizetype at) const { return m_elements[at].kept; }

    // The elements that a new one of the name closes before it opens.
    void closeBefore(const QString& name)
    {
        if (name == u"p") {
            const qsizetype block = m_elements.isEmpty() ? -1 : m_elements.last().block;
            if (block >= 0 && m_elements[block].name == u"p")
                closeFrom(block);
        } else if (name == u"li" && !m_elements.isEmpty() && m_elements.last().name == u"li") {
            closeFrom(m_elements.size() - 1);
        }
        const QStringList& parents = parentsOf(name);
        if (!parents.isEmpty()) {
            while (!m_elements.isEmpty() && !parents.contains(m_elements.last().name))
                closeFrom(m_elements.size() - 1);
        }
    }

private:
    struct Element {
        QString name;
        // Whether its tags are written: it lies no deeper than the bound.
        bool kept = false;
        // The latest element, this one or one outside it, that is not inline; -1 for none.
        qsizetype block = -1;
    };

    QList<Element> m_elements;
    QHash<QString, QList<qsizetype>> m_named;
};

} // namespace

QString boundedNesting(const QString& html, int maxDepth)
{
    QString out;
    OpenElements open;
    TagReader reader(html);
    qsizetype copied = 0;
    qsizetype at = html.indexOf(u'<');
    while (at >= 0) {
        const Tag tag = reader.read(at);
        bool kept = true;
        if (tag.closing) {
            // An end tag without its element is passed over by the reader, and kept here.
            if (const qsizetype match = open.lastNamed(tag.name); match >= 0) {
                kept = open.isKept(match);
                open.closeFrom(match);
            }
        } else if (!tag.declaration) {
            open.closeBefore(tag.name);
            if (!tag.empty && !isVoid(tag.name)) {
                kept = open.depth() < maxDepth;
                open.push(tag.name, kept);
            }
        }
        if (!kept) {
            out += QStringView(html).mid(copied, at - copied);
            copied = tag.end;
        }
        at = html.indexOf(u'<', tag.end);
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace Import

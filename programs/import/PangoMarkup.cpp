/*
 * Converts Pango markup into HTML for a text document. The markup is wrapped in a root element and
 * read with QXmlStreamReader. The simple formatting tags pass through by name, a <span>'s
 * attributes become CSS in a style attribute, and text is escaped with line breaks written as
 * <br>. A stack of closing tags, one per start element, keeps end tags paired with their starts.
 * Markup that is not well-formed XML gives no result.
 */
#include "programs/import/PangoMarkup.h"

#include <QColor>
#include <QStringList>
#include <QXmlStreamReader>

namespace Import {
namespace {

// Pango tags that are copied into the HTML under the same name.
const QStringList htmlTags = {
    QStringLiteral("b"),   QStringLiteral("i"),     QStringLiteral("u"),
    QStringLiteral("s"),   QStringLiteral("sub"),   QStringLiteral("sup"),
    QStringLiteral("big"), QStringLiteral("small"), QStringLiteral("tt"),
};

// Size keywords that are passed to CSS unchanged.
const QStringList sizeNames = {
    QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
    QStringLiteral("medium"),   QStringLiteral("large"),   QStringLiteral("x-large"),
    QStringLiteral("xx-large"),
};

std::optional<QString> cssColor(const QString& value)
{
    // Takes any colour that QColor can parse; name() then writes it as #rrggbb, so any alpha is
    // dropped.
    const QColor color = QColor::fromString(value);
    if (!color.isValid())
        return std::nullopt;
    return color.name();
}

// Pango sizes: a keyword, points ("12pt") or a number of 1024ths of a point.
std::optional<QString> cssSize(const QString& value)
{
    if (sizeNames.contains(value))
        return value;
    bool ok = false;
    if (value.endsWith(QLatin1String("pt"))) {
        // For example, "12.5pt" gives "12.5pt"; zero, negative or unparsable points give no size.
        const double points = value.chopped(2).toDouble(&ok);
        if (ok && points > 0)
            return QString::number(points) + QStringLiteral("pt");
        return std::nullopt;
    }
    const int units = value.toInt(&ok);
    if (ok && units > 0)
        return QString::number(units / 1024.0) + QStringLiteral("pt");
    return std::nullopt;
}

bool isBoldWeight(const QString& weight)
{
    bool numeric = false;
    // Numeric weights count as bold from 600 up, so 600 and 800 are bold and 400 is not; of the
    // keywords, only those listed count as bold.
    const int value = weight.toInt(&numeric);
    if (numeric)
        return value >= 600;
    return weight == QLatin1String("bold") || weight == QLatin1String("semibold") ||
           weight == QLatin1String("ultrabold") || weight == QLatin1String("heavy") ||
           weight == QLatin1String("ultraheavy");
}

// The CSS of a <span>'s attributes; attributes without a counterpart are left out.
QString spanStyle(const QXmlStreamAttributes& attributes)
{
    QStringList style;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.name().toString();
        const QString value = attribute.value().toString().trimmed();
        if (name == QLatin1String("weight") || name == QLatin1String("font_weight")) {
            // Weight maps to only two CSS values, so any weight that is not bold is written as
            // normal.
            style << (isBoldWeight(value) ? QStringLiteral("font-weight:bold")
                                          : QStringLiteral("font-weight:normal"));
        } else if (name == QLatin1String("style") || name == QLatin1String("font_style")) {
            // Any style other than "normal", such as "oblique", is written as italic.
            style << (value == QLatin1String("normal") ? QStringLiteral("font-style:normal")
                                                       : QStringLiteral("font-style:italic"));
        } else if (name == QLatin1String("foreground") || name == QLatin1String("fgcolor") ||
                   name == QLatin1String("color")) {
            if (const auto color = cssColor(value))
                style << QStringLiteral("color:") + *color;
        } else if (name == QLatin1String("background") || name == QLatin1String("bgcolor")) {
            if (const auto color = cssColor(value))
                style << QStringLiteral("background-color:") + *color;
        } else if (name == QLatin1String("underline")) {
            // Any underline value other than "none" becomes a single underline.
            style << (value == QLatin1String("none") ? QStringLiteral("text-decoration:none")
                                                     : QStringLiteral("text-decoration:underline"));
        } else if (name == QLatin1String("strikethrough")) {
            if (value == QLatin1String("true"))
                style << QStringLiteral("text-decoration:line-through");
        } else if (name == QLatin1String("font_family") || name == QLatin1String("face")) {
            QString family = value;
            // Quotes and semicolons are removed so the family cannot end the quoted value or the
            // declaration inside the style attribute.
            style << QStringLiteral("font-family:'%1'")
                         .arg(family.remove(u'\'').remove(u'"').remove(u';'));
        } else if (name == QLatin1String("size") || name == QLatin1String("font_size")) {
            if (const auto size = cssSize(value))
                style << QStringLiteral("font-size:") + *size;
        } else if (name == QLatin1String("variant") || name == QLatin1String("font_variant")) {
            if (value == QLatin1String("smallcaps"))
                style << QStringLiteral("font-variant:small-caps");
        }
    }
    // A span with no attribute that maps to CSS gets an empty style.
    return style.join(u';');
}

// Escapes &, < and > so the text cannot open markup or an entity, and writes each newline as <br>.
void appendText(QStringView text, QString& html)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            html += QLatin1String("&amp;");
            break;
        case u'<':
            html += QLatin1String("&lt;");
            break;
        case u'>':
            html += QLatin1String("&gt;");
            break;
        case u'\n':
            html += QLatin1String("<br>");
            break;
        default:
            html += c;
        }
    }
}

} // namespace

std::optional<QString> pangoToHtml(const QString& markup)
{
    // The <markup> root gives the fragment a single top element, so text before, between or after
    // top-level tags parses as XML.
    QXmlStreamReader reader(QStringLiteral("<markup>") + markup + QStringLiteral("</markup>"));
    // Spaces and line breaks of Pango text are shown as they are written.
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    // Holds one entry per open element: pushed at its start and popped at its end. An empty entry
    // lets the root and unknown elements close without writing anything.
    QStringList closing;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            if (htmlTags.contains(name)) {
                html += u'<' + name + u'>';
                closing << QStringLiteral("</") + name + u'>';
            } else if (name == QLatin1String("span")) {
                html += QStringLiteral("<span style=\"%1\">").arg(spanStyle(reader.attributes()));
                closing << QStringLiteral("</span>");
            } else {
                closing << QString(); // <markup> and unknown elements: their text only
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!closing.isEmpty())
                html += closing.takeLast();
            break;
        case QXmlStreamReader::Characters:
            // The reader has already decoded entities such as &amp;, so appendText escapes them
            // again.
            appendText(reader.text(), html);
            break;
        default:
            break;
        }
    }
    // On any XML error, the HTML built so far is dropped and the caller gets no result.
    if (reader.hasError())
        return std::nullopt;
    html += QStringLiteral("</div>");
    return html;
}

} // namespace Import

#pragma once

#include "richtext/RtfReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QVariant;

// How a description value is read, without building a document: what the description pane
// shows as one line of text. Needs only Qt Core and ICU.

namespace RichText {

// A description value: Unicode text, or bytes that are not UTF-8.
struct DescriptionValue {
    bool unicode = true;
    QString text;
    QByteArray bytes;
};

// A TEXT value (a string) is Unicode; a BLOB value (bytes) is Unicode when it is valid UTF-8.
// Either ends at its first zero character or byte.
DescriptionValue descriptionValue(const QVariant& value);

// Stored data up to its first zero byte, where a description's text ends.
std::string_view beforeZero(std::string_view data);

// The bytes for the RTF reader and how it reads bytes above 127, when the value begins as RTF
// ("{\rtf", after a byte order mark in text).
std::optional<std::pair<QByteArray, RtfReader::RawBytes>> rtfBytes(const DescriptionValue& value);

// The value as plain text: bytes in code page 1254.
QString plainTextOf(const DescriptionValue& value);

// The lines of plain text (LF, CR, CR LF and the Unicode line and paragraph separators break
// them), with only characters that a text document holds as such.
QStringList plainTextLines(QStringView text);
// The same, stopping once the lines hold more than `limit` characters (each break counting one):
// what a bound on the shown text needs, without reading the rest into lines.
QStringList plainTextLines(QStringView text, qsizetype limit);

// What the pane shows for a value that is neither RTF nor plain text.
QString failedToLoadText();

// True for text that cannot be a description: before its first zero character, where the text
// ends, it holds a control character other than tab, line feed and carriage return.
bool isEvidentlyBinary(QStringView text);

// The text that loadDescription shows for the value without a bound (ShownBound::none()), as one
// line (documentPlainText of the document it builds): the RTF reader's text when the value is RTF
// that it accepts, else the plain text's lines joined by spaces, or failedToLoadText() for binary
// data.
QString descriptionPlainText(const QVariant& value);

inline std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace RichText

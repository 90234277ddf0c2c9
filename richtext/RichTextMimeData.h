#pragma once

#include <QString>

class QMimeData;
class QTextCursor;

namespace RichText {

inline const QString RtfMimeType = QStringLiteral("text/rtf");

// The clipboard content for a selection: RTF ("text/rtf") beside HTML and plain text, so that
// a copy keeps its formatting. The plain text breaks lines with "\n" and leaves pictures out.
// The caller owns the result.
QMimeData* createMimeData(const QTextCursor& selection);

} // namespace RichText

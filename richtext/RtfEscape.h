#pragma once

#include <QByteArray>
#include <QStringView>

namespace RichText {

// Appends text to an RTF body in code page 1254: \ { } get a backslash; a tab becomes \tab, a
// line separator \line and a no-break space \~; other control characters and object replacement
// characters are dropped; characters of the code page above ASCII become \'hh and every other
// character \uN? (N a signed 16-bit number, one for each half of a surrogate pair). The output is
// ASCII.
void appendRtfEscaped(QStringView text, QByteArray& out);

} // namespace RichText

/*
 * Builds and reads stored document streams, each a little-endian length prefix followed by
 * zero-terminated RTF.
 */
#include "view/description/RichEditSettings.h"

#include <QtEndian>

QByteArray initialDocumentStream()
{
    // One empty paragraph in Tahoma at 8 points, Turkish character set and code page.
    const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055"
                                             "{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\r\n"
                                             "\\viewkind4\\uc1\\pard\\f0\\fs16\\par\r\n"
                                             "}\r\n") +
                           QByteArray(1, '\0');
    // The length counts the ending zero byte too.
    QByteArray stream(4, '\0');
    qToLittleEndian<quint32>(quint32(rtf.size()), stream.data());
    return stream + rtf;
}

QByteArray documentOfStream(const QByteArray& stream)
{
    if (stream.size() < 4)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(stream.constData());
    // Compared with the bytes left after the 4-byte prefix, so a length that overruns the stream
    // gives empty instead of a read past its end.
    if (length > quint32(stream.size() - 4))
        return {};
    QByteArray rtf = stream.mid(4, qsizetype(length));
    // Cuts at the first zero byte, dropping the terminator and anything after it.
    const qsizetype end = rtf.indexOf('\0');
    if (end >= 0)
        rtf.truncate(end);
    return rtf;
}

/*
 * Builds the 8-byte little-endian count, type and length header and returns it followed by the
 * BMP's bytes.
 */
#include "programs/sampledb/GraphicHeader.h"

#include <QtEndian>

QByteArray withGraphicHeader(const QByteArray& bmp)
{
    QByteArray out(8, Qt::Uninitialized);
    qToLittleEndian<quint16>(1, out.data());
    qToLittleEndian<quint16>(0x0100, out.data() + 2);
    qToLittleEndian<qint32>(static_cast<qint32>(bmp.size()), out.data() + 4);
    return out + bmp;
}

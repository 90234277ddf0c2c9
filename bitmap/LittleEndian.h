#pragma once

#include <QByteArrayView>
#include <QtEndian>

// A little-endian field at `offset` in a header; 0 when the header ends before the field does,
// so the fields that a short header leaves out read as zero.
template <typename T>
T fieldAt(QByteArrayView bytes, qsizetype offset)
{
    if (offset < 0 || bytes.size() - offset < qsizetype(sizeof(T)))
        return 0;
    return qFromLittleEndian<T>(bytes.data() + offset);
}

#pragma once

#include <QByteArrayView>
#include <optional>

// Hands out a byte sequence from front to back without copying it.
class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qint64 remaining() const { return m_bytes.size() - m_position; }

    // The next `count` bytes; nothing, and no move, when fewer remain.
    std::optional<QByteArrayView> take(qint64 count)
    {
        if (count < 0 || count > remaining())
            return std::nullopt;
        return takeAtMost(count);
    }

    // The next `count` bytes, or all that remain when fewer do.
    QByteArrayView takeAtMost(qint64 count)
    {
        const qsizetype length = qsizetype(qBound<qint64>(0, count, remaining()));
        const QByteArrayView part = m_bytes.sliced(m_position, length);
        m_position += length;
        return part;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};

#pragma once

#include <QtGlobal>

// One colour channel of a 16- or 32-bit pixel, given by its bit mask. Its value widens to 8 bits
// by repeating its bits (5-bit 10011 becomes 10011100), so 0 stays 0 and all ones become 255;
// wider values keep their top 8 bits.
class ColourChannel {
public:
    explicit ColourChannel(quint32 mask);

    int valueOf(quint32 pixel) const
    {
        if (m_bits == 0)
            return 0;
        const quint32 value = (pixel & m_mask) >> m_shift;
        if (m_bits >= 8)
            return int(value >> (m_bits - 8));
        quint32 widened = value << (8 - m_bits);
        for (int filled = m_bits; filled < 8; filled *= 2)
            widened |= widened >> filled;
        return int(widened);
    }

private:
    quint32 m_mask;
    int m_shift = 0;
    int m_bits = 0;
};

/*
 * Sets up a channel from its mask: 0x03E0 gives shift 5 and 5 bits, and mask 0 gives none.
 */
#include "bitmap/ColourChannel.h"

#include <bit>

ColourChannel::ColourChannel(quint32 mask)
    : m_mask(mask)
{
    if (mask == 0)
        return;
    m_shift = std::countr_zero(mask);
    m_bits = std::bit_width(mask >> m_shift);
}

/*
 * Slices a strip into square pictures and hands them out by index.
 */
#include "widgets/ImageList.h"

void ImageList::loadStrip(const QPixmap& strip)
{
    m_images.clear();
    m_size = strip.height();
    // A strip of no height leaves the list empty, with size 0.
    if (m_size <= 0)
        return;
    // A strip 40 pixels wide and 16 high gives two pictures; the 8 pixels left over are dropped.
    for (int x = 0; x + m_size <= strip.width(); x += m_size)
        m_images.append(strip.copy(x, 0, m_size, m_size));
}

QPixmap ImageList::image(int index) const
{
    return index >= 0 && index < count() ? m_images.at(index) : QPixmap();
}

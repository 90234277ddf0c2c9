#pragma once

#include <QList>
#include <QPixmap>

// Pictures of one size, addressed by index.
class ImageList {
public:
    // Cuts a horizontal strip into square pictures of its height.
    void loadStrip(const QPixmap& strip);

    int count() const { return int(m_images.size()); }
    int size() const { return m_size; }
    // The picture at an index; a null pixmap for an index outside the list.
    QPixmap image(int index) const;

private:
    QList<QPixmap> m_images;
    int m_size = 16;
};

#pragma once

#include <QImage>
#include <QSize>

namespace RichText {

struct RtfPicture;

// A picture of an RTF document made ready to show: its image and the size it is shown at.
// Pictures that cannot be drawn (metafiles, damaged data, pictures beyond the pixel budget)
// get an empty box of their size.
struct ShownPicture {
    QImage image;
    QSize size; // pixels at 96 dots per inch
    bool drawn = false;
};

// Pixels that the pictures of one document may decode to, all together.
class PixelBudget {
public:
    static constexpr qint64 DocumentPixels = 32 * 1024 * 1024;

    bool take(qint64 pixels);

private:
    qint64 m_left = DocumentPixels;
};

ShownPicture showPicture(const RtfPicture& picture, PixelBudget& budget);

// The longest side a picture is shown with; larger pictures are scaled down to it.
inline constexpr int MaxShownSide = 4096;

} // namespace RichText

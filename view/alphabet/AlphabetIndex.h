#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The arithmetic of the alphabet bar, without a widget: which buttons a bar of a given size
// holds, which letters each one carries, where its caption stands, and which button a point
// hits.
namespace AlphabetIndex {

// What the layout depends on.
struct Settings {
    // The letters handed out to the buttons, in order.
    QString alphabet;
    // Margin around the buttons; half of it lies above and left of them.
    int borderWidth = 0;
    int buttonGap = 0;
    int buttonSize = 0;
};

struct Button {
    QRect rect;
    // The run of the alphabet that the button stands for; empty for the number button.
    QString letters;
    QString caption;
    // Counted from 1, top to bottom.
    int index = 0;
};

// Caption of the first button, which carries no letters.
inline constexpr QStringView NumberCaption = u"123";

// The buttons of a bar of the given size, top to bottom. Every button is counted with a gap
// after it; the number button comes first and the last letter button takes what the others
// leave of the alphabet.
std::vector<Button> layout(const Settings& settings, QSize barSize);

// Rounds to the nearest integer, a half to the even neighbour.
int roundHalfEven(double value);

// Position in buttons of the button that contains the point, or -1.
int buttonAt(const std::vector<Button>& buttons, QPoint point);

// Where a caption of the given width and line height is drawn: centred in the button's rectangle
// shrunk by the inset on every side. A line higher than that area is still centred on it.
QRect captionRect(const QRect& button, int inset, int textWidth, int lineHeight);

// The ten digits: the prefixes that the number button looks for, since its caption promises the
// headwords that begin with one.
QStringList digitKeys();

} // namespace AlphabetIndex
